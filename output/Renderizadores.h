#pragma once

#include "BuscaNasPaginas.h"
#include "PaginaRelatorio.h"
#include "ResultadoRelatorio.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QString;

namespace zandoval {

// The file formats a report can be saved in, in the order they are offered:
// the name shown, the file patterns, the extension added to a name without one,
// and the writer. A writer gets the whole result of the run (the request, the
// totals, the detail rows, the generated pages) and throws std::runtime_error
// when the file cannot be written. The first format marked `preselecionado` is
// the output dialog's choice until the user picks another. A format that
// `precisaDados` writes the run's data, not its pages (the spreadsheets), so a
// listing opened from a file cannot be saved in it.
struct FormatoArquivo
{
    std::string nome; // English, as the output dialog shows it through the catalogue
    // The format in a few Portuguese words, for the batch runner's help
    // ("documento PDF").
    std::string descricao;
    std::string padrao;   // "*.html;*.htm"
    std::string extensao; // without the dot
    std::function<void(const ResultadoRelatorio&, const std::string& caminho)> gravar;
    bool preselecionado = false;
    bool precisaDados = false;
    // The file says what to buy by the days of cover (the workbook's stock
    // sheet): the output dialog and the batch runner take them for it only.
    bool levaCobertura = false;

    // The extensions of the patterns, without the dot ("html", "htm").
    std::vector<std::string> extensoes() const;
    // Whether a file name ends in one of those extensions (case ignored).
    bool aceita(const std::string& caminho) const;
};
const std::vector<FormatoArquivo>& formatosArquivo();
// A format's name as the user reads it: `nome` in the user's language (the
// program's catalogue; the English name where it has none).
QString nomeMostrado(const FormatoArquivo& formato);
// The output dialog's preselected format, as an index into formatosArquivo().
std::size_t formatoPreselecionado();

// The format of a file name by its extension (any of a format's patterns, case
// ignored); nullptr when none fits.
const FormatoArquivo* formatoPorArquivo(const std::string& caminho);
// The format whose extension (FormatoArquivo::extensao, "ndr") is `extensao`;
// nullptr when none has it.
const FormatoArquivo* formatoPorExtensao(const std::string& extensao);

// The name a file of format `formato` is written under: the chosen format
// decides what the file holds, so a name that does not end in one of its
// extensions (case ignored) gets the format's extension added ("marco" and
// "marco.pdf" with Plain Text chosen become "marco.txt" and "marco.pdf.txt").
std::string nomeComExtensao(const std::string& caminho, const FormatoArquivo& formato);

// Writes the result in `formato` under nomeComExtensao(caminho, formato).
// Throws std::runtime_error for a spreadsheet of a result without the run's
// data, or a file that cannot be written.
void salvarNoFormato(const ResultadoRelatorio& resultado, const std::string& caminho,
                     const FormatoArquivo& formato);

// Writes the result in the format of the file's extension. Throws
// std::runtime_error for an unknown extension, a format that needs the run's
// data when the result has only pages, or a file that cannot be written.
void salvarRelatorio(const ResultadoRelatorio& resultado, const std::string& caminho);
// The same for a report without the run's data (a snapshot opened again).
void salvarRelatorio(const DocumentoRelatorio& documento, const std::string& caminho);

// Draws the pages `paginas` (counted from 1, ascending; empty for all; numbers
// past the last page are left out) on a paged device (a PDF file, a printer,
// the preview) at their positions from the paper's edges; `aoIniciarPagina` is told
// each page as it starts; `destaque` is drawn on a yellow mark (the preview's
// find). Throws std::runtime_error when none of the pages
// exists.
void desenharPaginas(QPagedPaintDevice& dispositivo, const DocumentoRelatorio& documento,
                     const std::vector<int>& paginas = {},
                     const std::function<void(int)>& aoIniciarPagina = {},
                     const std::optional<Trecho>& destaque = std::nullopt);

// Prints the pages `paginas` (as desenharPaginas) to the printer's output file
// as every file is written: into a new file beside it, checked (the painter's
// results, the printer's state, a PDF read back whole), then renamed over it.
// The printer keeps its output file name. Throws ErroGravacaoArquivo when the
// file cannot be written; the file that was there stays as it was.
void imprimirNoArquivo(QPrinter& impressora, const DocumentoRelatorio& documento,
                       const std::vector<int>& paginas = {},
                       const std::function<void(int)>& aoIniciarPagina = {});

// Whether a printer's output file name is a file the program writes (with
// imprimirNoArquivo): not empty, and not a port of the system's spooler
// ("FILE:", which Windows' print dialog sets for "Print to file" so that the
// spooler asks for the name; "LPT1:", "COM1:": a name ending in ':' with no
// folder in it), which is left to the printer.
bool gravaEmArquivo(const QString& nomeDaSaida);

// The pages of a page list such as "1,3-5" (blanks allowed around numbers and
// commas), ascending, each once; none when the text is not such a list (a
// zero, a range backwards, anything but digits, '-' and ',').
std::optional<std::vector<int>> lerPaginas(const std::string& lista);
// Only the pages `paginas` of a report (all when empty), in their order.
DocumentoRelatorio selecionarPaginas(const DocumentoRelatorio& documento,
                                     const std::vector<int>& paginas);

// The pages as a PDF file, written beside the target and renamed over it.
void gravarPdf(const DocumentoRelatorio& documento, const std::string& caminho);
// What the print path writes to a file on this platform: a PDF.
void gravarPrn(const DocumentoRelatorio& documento, const std::string& caminho);

// The text forms, for the writers and for tests.
// Plain text: the listing's lines as characters, pages separated by a form feed.
std::string renderizarTexto(const DocumentoRelatorio& documento);
// A page a person reads in a browser, in a monospace font, columns aligned.
std::string renderizarHtml(const DocumentoRelatorio& documento);
// Rich text: the same lines and fonts, a page break between pages.
std::string renderizarRtf(const DocumentoRelatorio& documento);

} // namespace zandoval
