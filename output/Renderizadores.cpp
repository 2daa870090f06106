#include "Renderizadores.h"

#include "Arquivos.h"
#include "Cp1252.h"
#include "FontesQt.h"
#include "GravacaoArquivo.h"
#include "Planilha.h"
#include "Value.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace zandoval {

namespace {

// The texts of a page by line (baseline), top to bottom, each line left to right.
std::vector<std::vector<const TextoPosicionado*>> linhasDaPagina(const Pagina& pagina)
{
    std::vector<const TextoPosicionado*> textos;
    for (const auto& t : pagina.textos) {
        textos.push_back(&t);
    }
    std::stable_sort(textos.begin(), textos.end(), [](const auto* a, const auto* b) {
        if (std::fabs(a->y - b->y) > 1e-6) {
            return a->y < b->y;
        }
        return a->x < b->x;
    });
    std::vector<std::vector<const TextoPosicionado*>> linhas;
    for (const auto* t : textos) {
        if (linhas.empty() || std::fabs(linhas.back().front()->y - t->y) > 1e-6) {
            linhas.emplace_back();
        }
        linhas.back().push_back(t);
    }
    return linhas;
}

// The width of one character of a fixed-pitch font, in report units.
double larguraCaractere(const Fonte& f)
{
    return pontosParaUnidades(0.6 * f.tamanho);
}

double margemDaPagina(const Pagina& p)
{
    double m = 1e9;
    for (const auto& t : p.textos) {
        m = std::min(m, t.x);
    }
    return p.textos.empty() ? 0 : m;
}

std::string espacos(double unidades, const Fonte& f)
{
    const long n = std::lround(unidades / larguraCaractere(f));
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

std::string html(const std::string& s)
{
    std::string r;
    for (const char c : s) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        default:
            r += c;
        }
    }
    return r;
}

std::string numero(double v)
{
    return numeroEmTexto(v, std::chars_format::fixed, 3);
}

// Text for an RTF file, in code page 1252. In a run of blanks every blank
// after the first is set apart by an empty group: LibreOffice reads a run of
// blanks as blanks and six-per-em spaces, which doubles its width.
std::string rtf(const std::string& utf8)
{
    std::string r;
    char anterior = 0;
    for (const char ch : paraCp1252(utf8)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' && anterior == ' ') {
            r += "{} ";
        } else if (c == '\\' || c == '{' || c == '}') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c >= 0x80) {
            char b[8];
            std::snprintf(b, sizeof b, "\\'%02x", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
        anterior = ch;
    }
    return r;
}

// The paper's size as a standard page size where it is one (A4, A5, Letter).
QPageSize tamanhoPagina(const DocumentoRelatorio& d)
{
    return QPageSize(QSizeF(d.larguraPolegadas, d.alturaPolegadas), QPageSize::Inch, QString(),
                     QPageSize::FuzzyMatch);
}

// The listing's paper for CSS: the @page size and the sheet's width and height.
struct PapelCss
{
    std::string nome;
    std::string largura;
    std::string altura;
};

PapelCss papelCss(const DocumentoRelatorio& d)
{
    if (const Papel* p = papelDaLista(d.papel)) {
        return {p->tamanhoCss, p->larguraCss, p->alturaCss};
    }
    const std::string l = numero(d.larguraPolegadas) + "in";
    const std::string a = numero(d.alturaPolegadas) + "in";
    return {l + " " + a, l, a};
}

void gravar(const std::string& caminho, const std::string& conteudo)
{
    gravarArquivo(caminhoUtf8(caminho), conteudo);
}

// The numbers of all the report's pages, from 1.
std::vector<int> todasAsFolhas(const DocumentoRelatorio& d)
{
    std::vector<int> numeros(d.paginas.size());
    std::iota(numeros.begin(), numeros.end(), 1);
    return numeros;
}

// Draws the pages with a painter whose start and end are checked: false when
// the device refused them.
bool pintar(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
            const std::vector<int>& folhas = {}, const std::function<void(int)>& folha = {});

// A failure of a file's device (the PDF writer or the printer's file) tells
// no reason of its own; a disk with almost no room left is the usual one.
std::error_code erroDoDispositivo(const std::filesystem::path& arquivo)
{
    std::error_code ec;
    const auto espaco = std::filesystem::space(arquivo.parent_path(), ec);
    return std::make_error_code(!ec && espaco.available < 256 * 1024 ? std::errc::no_space_on_device
                                                                     : std::errc::io_error);
}

// Whether a PDF file is whole: it ends with its trailer, and the trailer's
// offset points at the cross-reference table. A write that the disk refused
// leaves the file shorter or its offsets wrong.
bool pdfInteiro(const std::string& pdf)
{
    std::string_view v = pdf;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r' || v.back() == ' ')) {
        v.remove_suffix(1);
    }
    if (!v.ends_with("%%EOF")) {
        return false;
    }
    const auto inicio = v.rfind("startxref");
    if (inicio == std::string_view::npos) {
        return false;
    }
    std::size_t i = inicio + 9;
    while (i < v.size() && (v[i] == '\n' || v[i] == '\r' || v[i] == ' ')) {
        ++i;
    }
    std::size_t posicao = 0;
    bool algarismo = false;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
        posicao = posicao * 10 + static_cast<std::size_t>(v[i] - '0');
        algarismo = true;
        ++i;
    }
    return algarismo && posicao < inicio && v.substr(posicao, 4) == "xref";
}

// The PDF of the pages, made in memory and written with the others' care.
void gravarPdf(const DocumentoRelatorio& d, const std::string& caminho)
{
    gravarAtomico(caminhoUtf8(caminho), [&](const std::filesystem::path& novo) {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setResolution(1200);
            pdf.setTitle(QString::fromStdString(d.titulo));
            pdf.setCreator(QStringLiteral("Zandoval"));
            pdf.setPageSize(tamanhoPagina(d));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            if (!pintar(pdf, d) || !pdfInteiro(bytes.toStdString())) {
                throw std::system_error(std::make_error_code(std::errc::io_error));
            }
        }
        escreverBytes(novo,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

// The pages `folhas` that the report has (all when empty). Throws
// std::runtime_error when it has none of them.
std::vector<int> folhasExistentes(const DocumentoRelatorio& d, const std::vector<int>& folhas)
{
    if (folhas.empty()) {
        return todasAsFolhas(d);
    }
    std::vector<int> numeros;
    const int total = static_cast<int>(d.paginas.size());
    for (const int n : folhas) {
        if (n >= 1 && n <= total) {
            numeros.push_back(n);
        }
    }
    if (numeros.empty()) {
        throw std::runtime_error("nenhuma das páginas escolhidas existe no relatório, que tem " +
                                 std::to_string(total) + " página(s)");
    }
    return numeros;
}

} // namespace

void imprimirNoArquivo(QPrinter& impressora, const DocumentoRelatorio& d,
                       const std::vector<int>& folhas, const std::function<void(int)>& folha)
{
    const std::vector<int> numeros = folhasExistentes(d, folhas);
    const QString destino = impressora.outputFileName();
    // The printer goes back to the file the user chose, whatever happens.
    struct Restaurar
    {
        QPrinter& impressora;
        QString nome;
        ~Restaurar() { impressora.setOutputFileName(nome); }
    } restaurar{impressora, destino};
    gravarAtomico(caminhoUtf8(destino.toStdString()), [&](const std::filesystem::path& novo) {
        // (A name that does not end in ".pdf" keeps the printer's output format.)
        impressora.setOutputFileName(QString::fromStdString(utf8(novo)));
        const bool impresso =
            pintar(impressora, d, numeros, folha) && impressora.printerState() != QPrinter::Error;
        if (!impresso ||
            (impressora.outputFormat() == QPrinter::PdfFormat && !pdfInteiro(lerArquivo(novo)))) {
            throw std::system_error(erroDoDispositivo(novo));
        }
    });
}

bool gravaEmArquivo(const QString& nomeDaSaida)
{
    const bool porta = nomeDaSaida.endsWith(QLatin1Char(':')) &&
                       !nomeDaSaida.contains(QLatin1Char('/')) &&
                       !nomeDaSaida.contains(QLatin1Char('\\'));
    return !nomeDaSaida.isEmpty() && !porta;
}

namespace {

// What the print path writes to a file on this platform: a PDF.
void gravarPrn(const DocumentoRelatorio& d, const std::string& caminho)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFileName(QString::fromStdString(caminho));
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setDocName(QString::fromStdString(d.titulo));
    impressora.setPageSize(tamanhoPagina(d));
    impressora.setPageMargins(QMarginsF(0, 0, 0, 0));
    imprimirNoArquivo(impressora, d);
}

} // namespace

void desenharPaginas(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
                     const std::vector<int>& folhas, const std::function<void(int)>& folha)
{
    if (!pintar(dispositivo, d, folhasExistentes(d, folhas), folha)) {
        throw std::runtime_error("não foi possível desenhar o relatório na impressora");
    }
}

namespace {

bool pintar(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
            const std::vector<int>& folhas, const std::function<void(int)>& folha)
{
    const std::vector<int> numeros = folhas.empty() ? todasAsFolhas(d) : folhas;
    QPainter p;
    if (!p.begin(&dispositivo)) {
        return false;
    }
    const double escala = dispositivo.logicalDpiX() / DocumentoRelatorio::kUnidadesPorPolegada;
    // The painter's origin is the printable area's corner; positions are from
    // the paper's edges.
    const QRectF util = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        const int n = numeros[i];
        if (i > 0) {
            dispositivo.newPage();
        }
        if (folha) {
            folha(n);
        }
        for (const auto& t : d.paginas[static_cast<std::size_t>(n - 1)].textos) {
            p.setFont(fonteQt(t.fonte));
            p.drawText(QPointF(t.x * escala - util.left(), t.y * escala - util.top()),
                       QString::fromStdString(t.texto));
        }
    }
    return p.end();
}

} // namespace

std::optional<std::vector<int>> lerFolhas(const std::string& lista)
{
    std::vector<int> r;
    std::size_t i = 0;
    const auto brancos = [&] {
        while (i < lista.size() && (lista[i] == ' ' || lista[i] == '\t')) {
            ++i;
        }
    };
    const auto numero = [&]() -> int {
        brancos();
        int n = 0;
        const std::size_t ini = i;
        while (i < lista.size() && lista[i] >= '0' && lista[i] <= '9') {
            if (n > 99999) {
                return 0; // no report has that many pages
            }
            n = n * 10 + (lista[i] - '0');
            ++i;
        }
        brancos();
        return i == ini ? 0 : n;
    };
    for (;;) {
        const int de = numero();
        int ate = de;
        if (i < lista.size() && lista[i] == '-') {
            ++i;
            ate = numero();
        }
        if (de < 1 || ate < de) {
            return std::nullopt;
        }
        for (int n = de; n <= ate; ++n) {
            r.push_back(n);
        }
        if (i == lista.size()) {
            break;
        }
        if (lista[i] != ',') {
            return std::nullopt;
        }
        ++i;
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

DocumentoRelatorio selecionarFolhas(const DocumentoRelatorio& d, const std::vector<int>& folhas)
{
    if (folhas.empty()) {
        return d;
    }
    DocumentoRelatorio r = d;
    r.paginas.clear();
    for (const int n : folhasExistentes(d, folhas)) {
        r.paginas.push_back(d.paginas[static_cast<std::size_t>(n - 1)]);
    }
    return r;
}

std::vector<std::string> FormatoArquivo::extensoes() const
{
    std::vector<std::string> r;
    std::size_t ini = 0;
    for (;;) {
        const auto fim = padrao.find(';', ini);
        std::string p = padrao.substr(ini, fim - ini);
        if (p.rfind("*.", 0) == 0) {
            r.push_back(p.substr(2));
        }
        if (fim == std::string::npos) {
            return r;
        }
        ini = fim + 1;
    }
}

const std::vector<FormatoArquivo>& formatosArquivo()
{
    using R = ResultadoRelatorio;
    static const std::vector<FormatoArquivo> formatos = {
        {"Rave Snapshot File (NDR)", "*.ndr", "ndr",
         [](const R& r, const std::string& c) { gravar(c, r.documento.serializar()); }},
        {"Native Printer Output (PRN)", "*.prn", "prn",
         [](const R& r, const std::string& c) { gravarPrn(r.documento, c); }},
        {"Adobe Acrobat (PDF)", "*.pdf", "pdf",
         [](const R& r, const std::string& c) { gravarPdf(r.documento, c); }, true},
        {"Web Page (HTML)", "*.html;*.htm", "html",
         [](const R& r, const std::string& c) { gravar(c, renderizarHtml(r.documento)); }},
        {"Plain Text (TXT)", "*.txt", "txt",
         [](const R& r, const std::string& c) { gravar(c, renderizarTexto(r.documento)); }},
        {"Rich Text Format (RTF)", "*.rtf", "rtf",
         [](const R& r, const std::string& c) { gravar(c, renderizarRtf(r.documento)); }},
        {"Planilha Excel (XLSX)", "*.xlsx", "xlsx",
         [](const R& r, const std::string& c) { gravarXlsx(dadosPlanilha(r), caminhoUtf8(c)); },
         false, true},
        {"CSV (Excel)", "*.csv", "csv",
         [](const R& r, const std::string& c) { gravarCsv(dadosPlanilha(r), caminhoUtf8(c)); },
         false, true},
    };
    return formatos;
}

std::size_t formatoPreselecionado()
{
    const auto& f = formatosArquivo();
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i].preselecionado) {
            return i;
        }
    }
    return 0;
}

bool FormatoArquivo::aceita(const std::string& caminho) const
{
    const auto ponto = caminho.rfind('.');
    const auto barra = caminho.find_last_of("/\\");
    if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra)) {
        return false;
    }
    std::string ext = caminho.substr(ponto + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto e = extensoes();
    return std::find(e.begin(), e.end(), ext) != e.end();
}

const FormatoArquivo* formatoPorArquivo(const std::string& caminho)
{
    for (const auto& f : formatosArquivo()) {
        if (f.aceita(caminho)) {
            return &f;
        }
    }
    return nullptr;
}

std::string renderizarTexto(const DocumentoRelatorio& d)
{
    std::string s;
    for (std::size_t i = 0; i < d.paginas.size(); ++i) {
        if (i > 0) {
            s += '\f';
        }
        const double margem = margemDaPagina(d.paginas[i]);
        for (const auto& linha : linhasDaPagina(d.paginas[i])) {
            std::string texto = espacos(linha.front()->x - margem, linha.front()->fonte);
            double fim = linha.front()->x;
            for (const auto* t : linha) {
                texto += espacos(t->x - fim, t->fonte) + t->texto;
                fim =
                    t->x + static_cast<double>(tamanhoUtf8(t->texto)) * larguraCaractere(t->fonte);
            }
            while (!texto.empty() && texto.back() == ' ') {
                texto.pop_back();
            }
            s += texto + '\n';
        }
    }
    return s;
}

std::string renderizarHtml(const DocumentoRelatorio& d)
{
    const PapelCss papel = papelCss(d);
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        html(d.titulo) +
        "</title>\n<style>\n"
        "@page { size: " +
        papel.nome +
        "; margin: 0; }\n"
        "body { background: #ddd; margin: 0; padding: 1em 0; }\n"
        ".pagina { position: relative; background: #fff; margin: 0 auto 1em auto; "
        "box-shadow: 0 1px 4px #888; width: " +
        numero(d.larguraPolegadas) + "in; height: " + numero(d.alturaPolegadas) +
        "in; overflow: hidden; }\n"
        ".linha { position: absolute; white-space: pre; line-height: 1; "
        "font-family: 'Lucida Console', 'DejaVu Sans Mono', 'Courier New', monospace; }\n"
        "b { font-weight: bold; } u { text-decoration: underline; }\n"
        // Printed, each page of the listing is one sheet of its paper, without
        // the screen's grey band, shadow and gaps.
        "@media print {\n"
        "  body { background: none; padding: 0; }\n"
        "  .pagina { margin: 0; box-shadow: none; width: " +
        papel.largura + "; height: " + papel.altura +
        "; break-after: page; page-break-after: always; }\n"
        "  .pagina:last-child { break-after: auto; page-break-after: auto; }\n"
        "}\n"
        "</style>\n</head>\n<body>\n";
    for (const auto& p : d.paginas) {
        s += "<div class=\"pagina\">\n";
        for (const auto& linha : linhasDaPagina(p)) {
            const auto* primeiro = linha.front();
            // The line's box starts at its ascent above the baseline. It has
            // the size of its text, or the page's default size would set a
            // taller line and push the baseline down.
            s += "<div class=\"linha\" style=\"left: " +
                 numero(primeiro->x / DocumentoRelatorio::kUnidadesPorPolegada) + "in; top: calc(" +
                 numero(primeiro->y / DocumentoRelatorio::kUnidadesPorPolegada) + "in - " +
                 numero(primeiro->fonte.tamanho * 0.8) +
                 "pt); font-size: " + numero(primeiro->fonte.tamanho) + "pt;\">";
            for (const auto* t : linha) {
                std::string trecho = html(t->texto);
                if (t->fonte.sublinhado) {
                    trecho = "<u>" + trecho + "</u>";
                }
                if (t->fonte.negrito) {
                    trecho = "<b>" + trecho + "</b>";
                }
                s += "<span style=\"font-size: " + numero(t->fonte.tamanho) + "pt\">" + trecho +
                     "</span>";
            }
            s += "</div>\n";
        }
        s += "</div>\n";
    }
    return s + "</body>\n</html>\n";
}

std::string renderizarRtf(const DocumentoRelatorio& d)
{
    // The font table names the families the listing was laid out with here.
    std::map<std::string, FamiliaUsada> usadas;
    std::map<std::string, int> indices;
    std::string tabela;
    for (const auto& p : d.paginas) {
        for (const auto& t : p.textos) {
            if (usadas.count(t.fonte.familia)) {
                continue;
            }
            const FamiliaUsada u = familiaUsada(t.fonte);
            usadas.emplace(t.fonte.familia, u);
            if (indices.emplace(u.familia, static_cast<int>(indices.size())).second) {
                // \fmodern\fprq1: a fixed-pitch family, which a word processor
                // substitutes with another fixed-pitch font where it lacks it.
                tabela += "{\\f" + std::to_string(indices[u.familia]) +
                          (u.larguraFixa ? "\\fmodern\\fprq1" : "\\fnil\\fprq2") + "\\fcharset0 " +
                          rtf(u.familia) + ";}";
            }
        }
    }
    const auto indice = [&](const Fonte& f) { return indices[usadas.at(f.familia).familia]; };

    // Positions in twips. A line of exact height h has its baseline h less
    // the font's descent below its top, as the engine lays its lines out.
    MetricasQt metricas;
    const auto twips = [](double pontos) { return std::lround(pontos * 20); };
    const auto baseline = [&](const TextoPosicionado& t) { return twips(unidadesParaPontos(t.y)); };
    const auto descendente = [&](const Fonte& f) { return twips(metricas.descendente(f)); };
    const auto alturaLinha = [&](const Fonte& f) { return twips(1.2 * f.tamanho); };

    // The page margins carry the listing's: the left one is where its leftmost
    // text starts, the top one is the top of each page's first line. Word
    // processors drop the space before a paragraph after a page break, so
    // the first line of a page is placed by the margin alone.
    long esquerda = -1;
    long topo = -1;
    for (const auto& p : d.paginas) {
        if (p.textos.empty()) {
            continue;
        }
        const long x = twips(unidadesParaPontos(margemDaPagina(p)));
        const auto& primeiro = *linhasDaPagina(p).front().front();
        const long t =
            baseline(primeiro) + descendente(primeiro.fonte) - alturaLinha(primeiro.fonte);
        esquerda = esquerda < 0 ? x : std::min(esquerda, x);
        topo = topo < 0 ? t : std::min(topo, t);
    }
    esquerda = std::max(0L, esquerda);
    topo = std::max(0L, topo);

    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl" + tabela + "}\n";
    s += "\\paperw" + std::to_string(std::lround(d.larguraPolegadas * 1440)) + "\\paperh" +
         std::to_string(std::lround(d.alturaPolegadas * 1440)) + "\\margl" +
         std::to_string(esquerda) + "\\margr0\\margt" + std::to_string(topo) + "\\margb0\n";
    for (std::size_t i = 0; i < d.paginas.size(); ++i) {
        long fim = topo; // the bottom of the previous line
        bool primeira = true;
        for (const auto& linha : linhasDaPagina(d.paginas[i])) {
            const auto& t = *linha.front();
            // The line's height and the space before it put its baseline where
            // the listing has it, whatever the previous line's font.
            const long total = baseline(t) + descendente(t.fonte) - fim;
            long altura = primeira ? total : std::min(total, alturaLinha(t.fonte));
            altura = std::max(altura, 20L);
            const long antes = std::max(0L, total - altura);
            fim += antes + altura;
            s += std::string("\\pard\\plain") + (i > 0 && primeira ? "\\pagebb" : "") + "\\sb" +
                 std::to_string(antes) + "\\sa0\\sl-" + std::to_string(altura) + "\\slmult0\\li" +
                 std::to_string(twips(unidadesParaPontos(t.x)) - esquerda) + " ";
            primeira = false;
            for (const auto* r : linha) {
                s += "{\\f" + std::to_string(indice(r->fonte)) + "\\fs" +
                     std::to_string(std::lround(r->fonte.tamanho * 2)) +
                     (r->fonte.negrito ? "\\b" : "") + (r->fonte.sublinhado ? "\\ul" : "") + " " +
                     rtf(r->texto) + "}";
            }
            s += "\\par\n";
        }
    }
    return s + "}\n";
}

std::string nomeComExtensao(const std::string& caminho, const FormatoArquivo& formato)
{
    return formato.aceita(caminho) ? caminho : caminho + "." + formato.extensao;
}

void salvarRelatorio(const ResultadoRelatorio& resultado, const std::string& caminho)
{
    const FormatoArquivo* f = formatoPorArquivo(caminho);
    if (!f) {
        throw std::runtime_error("formato de arquivo desconhecido: \"" + caminho + "\"");
    }
    salvarNoFormato(resultado, caminho, *f);
}

void salvarNoFormato(const ResultadoRelatorio& resultado, const std::string& caminho,
                     const FormatoArquivo& f)
{
    if (f.precisaDados && !resultado.temDados()) {
        throw std::runtime_error("Uma listagem aberta de um arquivo não pode ser gravada como " +
                                 f.nome +
                                 ": a planilha precisa dos dados do relatório. Monte o "
                                 "relatório de novo.");
    }
    f.gravar(resultado, nomeComExtensao(caminho, f));
}

void salvarRelatorio(const DocumentoRelatorio& documento, const std::string& caminho)
{
    ResultadoRelatorio r;
    r.documento = documento;
    salvarRelatorio(r, caminho);
}

} // namespace zandoval
