/*
 * Keeps the save formats in one static table and sends a report to the writer of the format that
 * fits. salvarRelatorio picks the format by the file name's extension, taking the first one in
 * table order whose patterns accept it. salvarNoFormato refuses a format that needs the run's data
 * when the result has only pages, then writes under a name carrying the format's extension.
 * ArquivoDoRelatorio::entregar generates the pages before saving, so every writer gets a filled
 * document.
 */
#include "Renderizadores.h"

#include "Arquivos.h"
#include "DestinoRelatorio.h"
#include "GravacaoArquivo.h"
#include "Planilha.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace zandoval {

namespace {

void gravar(const std::string& caminho, const std::string& conteudo)
{
    gravarArquivo(caminhoUtf8(caminho), conteudo);
}

} // namespace

// Splits padrao at each ';' and keeps the pieces that start with "*.", less those two characters:
// "*.html;*.htm" gives "html" and "htm"; a piece without "*." is dropped.
std::vector<std::string> FormatoArquivo::extensoes() const
{
    std::vector<std::string> r;
    std::size_t ini = 0;
    for (;;) {
        const auto fim = padrao.find(';', ini);
        // On the last piece fim is npos, so the length npos - ini still runs past the end and
        // substr takes the rest.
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
    // Built once, on the first call. The trailing booleans are preselecionado, precisaDados and
    // levaCobertura, in that order: PDF is preselected, XLSX needs the data and takes the days of
    // cover, CSV needs the data only. QT_TRANSLATE_NOOP only marks the name for the catalogue.
    static const std::vector<FormatoArquivo> formatos = {
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Rave Snapshot File (NDR)"),
         "instantâneo da listagem, para abrir de novo na visualização do Zandoval", "*.ndr", "ndr",
         [](const R& r, const std::string& c) { gravar(c, r.documento.serializar()); }},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Native Printer Output (PRN)"),
         "a impressão gravada em arquivo (um PDF)", "*.prn", "prn",
         [](const R& r, const std::string& c) { gravarPrn(r.documento, c); }},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Adobe Acrobat (PDF)"), "documento PDF", "*.pdf",
         "pdf", [](const R& r, const std::string& c) { gravarPdf(r.documento, c); }, true},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Web Page (HTML)"),
         "página da web, para abrir no navegador", "*.html;*.htm", "html",
         [](const R& r, const std::string& c) { gravar(c, renderizarHtml(r.documento)); }},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Plain Text (TXT)"),
         "texto simples, as páginas separadas por avanço de página", "*.txt", "txt",
         [](const R& r, const std::string& c) { gravar(c, renderizarTexto(r.documento)); }},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Rich Text Format (RTF)"),
         "documento RTF, para abrir no Word ou no LibreOffice Writer", "*.rtf", "rtf",
         [](const R& r, const std::string& c) { gravar(c, renderizarRtf(r.documento)); }},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "Planilha Excel (XLSX)"),
         "planilha Excel: consumo, detalhe, gráficos e estoque, com o que comprar", "*.xlsx",
         "xlsx",
         [](const R& r, const std::string& c) { gravarXlsx(dadosPlanilha(r), caminhoUtf8(c)); },
         false, true, true},
        {QT_TRANSLATE_NOOP("FormatoArquivo", "CSV (Excel)"),
         "planilha CSV (separada por ;) com os totais", "*.csv", "csv",
         [](const R& r, const std::string& c) { gravarCsv(dadosPlanilha(r), caminhoUtf8(c)); },
         false, true},
    };
    return formatos;
}

QString nomeMostrado(const FormatoArquivo& formato)
{
    // The context must be the one the names were marked with in formatosArquivo, or the lookup
    // finds no translation.
    return QCoreApplication::translate("FormatoArquivo", formato.nome.c_str());
}

std::size_t formatoPreselecionado()
{
    const auto& f = formatosArquivo();
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i].preselecionado) {
            return i;
        }
    }
    // With no format marked, the first one is chosen.
    return 0;
}

bool FormatoArquivo::aceita(const std::string& caminho) const
{
    // The extension is what follows the last dot, and only when that dot comes after the last
    // folder separator: "dados.v2/marco" has none, "marco.PDF" gives "PDF".
    const auto ponto = caminho.rfind('.');
    const auto barra = caminho.find_last_of("/\\");
    if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra)) {
        return false;
    }
    std::string ext = caminho.substr(ponto + 1);
    // Lowercased before the compare, so the table's patterns must be written in lower case to
    // match.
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

const FormatoArquivo* formatoPorExtensao(const std::string& extensao)
{
    const auto& f = formatosArquivo();
    const auto i = std::find_if(f.begin(), f.end(),
                                [&](const FormatoArquivo& x) { return x.extensao == extensao; });
    return i == f.end() ? nullptr : &*i;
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
    // temDados is true only when lerDetalhe is set, which a listing opened from a file lacks.
    if (f.precisaDados && !resultado.temDados()) {
        throw std::runtime_error("Uma listagem aberta de um arquivo não pode ser gravada como " +
                                 nomeMostrado(f).toStdString() +
                                 ": a planilha precisa dos dados do relatório. Monte o "
                                 "relatório de novo.");
    }
    f.gravar(resultado, nomeComExtensao(caminho, f));
}

void ArquivoDoRelatorio::entregar(const ResultadoRelatorio& resultado)
{
    // The pages are generated here with no page callback, and the days of cover set by this
    // destination replace the result's own before the file is written.
    ResultadoRelatorio r = resultado.comPaginas({});
    r.diasCobertura = m_diasCobertura;
    salvarRelatorio(r, m_caminho);
}

void salvarRelatorio(const DocumentoRelatorio& documento, const std::string& caminho)
{
    // A default result has no lerDetalhe, so a spreadsheet extension here ends in the
    // runtime_error of salvarNoFormato.
    ResultadoRelatorio r;
    r.documento = documento;
    salvarRelatorio(r, caminho);
}

} // namespace zandoval
