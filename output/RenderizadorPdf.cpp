#include "Renderizadores.h"

#include "Arquivos.h"
#include "Brancos.h"
#include "FontesQt.h"
#include "GravacaoArquivo.h"
#include "NomePrograma.h"

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace zandoval {

namespace {

// The paper's size as a standard page size where it is one (A4, A5, Letter).
QPageSize tamanhoPagina(const DocumentoRelatorio& d)
{
    return QPageSize(QSizeF(d.larguraPolegadas, d.alturaPolegadas), QPageSize::Inch, QString(),
                     QPageSize::FuzzyMatch);
}

// The numbers of all the report's pages, from 1.
std::vector<int> todasAsPaginas(const DocumentoRelatorio& d)
{
    std::vector<int> numeros(d.paginas.size());
    std::iota(numeros.begin(), numeros.end(), 1);
    return numeros;
}

// Draws the pages with a painter whose start and end are checked: false when
// the device refused them.
bool pintar(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
            const std::vector<int>& paginas = {},
            const std::function<void(int)>& aoIniciarPagina = {},
            const std::optional<Trecho>& destaque = std::nullopt);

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
    const std::string_view v = semEspacosEQuebrasFinais(pdf);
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

} // namespace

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
            pdf.setCreator(QString::fromUtf8(kNomePrograma));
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
namespace {

// The pages `paginas` that the report has (all when empty). Throws
// std::runtime_error when it has none of them.
std::vector<int> paginasExistentes(const DocumentoRelatorio& d, const std::vector<int>& paginas)
{
    if (paginas.empty()) {
        return todasAsPaginas(d);
    }
    std::vector<int> numeros;
    const int total = static_cast<int>(d.paginas.size());
    for (const int n : paginas) {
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
                       const std::vector<int>& paginas,
                       const std::function<void(int)>& aoIniciarPagina)
{
    const std::vector<int> numeros = paginasExistentes(d, paginas);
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
        const bool impresso = pintar(impressora, d, numeros, aoIniciarPagina) &&
                              impressora.printerState() != QPrinter::Error;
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

void desenharPaginas(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
                     const std::vector<int>& paginas,
                     const std::function<void(int)>& aoIniciarPagina,
                     const std::optional<Trecho>& destaque)
{
    if (!pintar(dispositivo, d, paginasExistentes(d, paginas), aoIniciarPagina, destaque)) {
        throw std::runtime_error("não foi possível desenhar o relatório na impressora");
    }
}

namespace {

bool pintar(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& d,
            const std::vector<int>& paginas, const std::function<void(int)>& aoIniciarPagina,
            const std::optional<Trecho>& destaque)
{
    const std::vector<int> numeros = paginas.empty() ? todasAsPaginas(d) : paginas;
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
        if (aoIniciarPagina) {
            aoIniciarPagina(n);
        }
        const auto& textos = d.paginas[static_cast<std::size_t>(n - 1)].textos;
        if (destaque && destaque->pagina == n && destaque->texto < textos.size()) {
            // Under the text: the stretch's box, from its font's measures.
            const TextoPosicionado& t = textos[destaque->texto];
            const std::string_view texto = t.texto;
            const QFontMetricsF medidas(fonteQt(t.fonte), &dispositivo);
            const auto largura = [&](std::size_t ate) {
                const std::string_view antes = texto.substr(0, std::min(ate, texto.size()));
                return medidas.horizontalAdvance(
                    QString::fromUtf8(antes.data(), static_cast<qsizetype>(antes.size())));
            };
            const double x = t.x * escala - util.left();
            const double base = t.y * escala - util.top();
            p.fillRect(QRectF(x + largura(destaque->inicio), base - medidas.ascent(),
                              largura(destaque->fim) - largura(destaque->inicio),
                              medidas.ascent() + medidas.descent()),
                       QColor(255, 230, 0));
        }
        for (const auto& t : textos) {
            p.setFont(fonteQt(t.fonte));
            p.drawText(QPointF(t.x * escala - util.left(), t.y * escala - util.top()),
                       QString::fromStdString(t.texto));
        }
    }
    return p.end();
}

} // namespace

std::optional<std::vector<int>> lerPaginas(const std::string& lista)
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

DocumentoRelatorio selecionarPaginas(const DocumentoRelatorio& d, const std::vector<int>& paginas)
{
    if (paginas.empty()) {
        return d;
    }
    DocumentoRelatorio r = d;
    r.paginas.clear();
    for (const int n : paginasExistentes(d, paginas)) {
        r.paginas.push_back(d.paginas[static_cast<std::size_t>(n - 1)]);
    }
    return r;
}

} // namespace zandoval
