#pragma once

#include "DestinoRelatorio.h"
#include "Impressao.h"
#include "PaginaRelatorio.h"
#include "ResultadoRelatorio.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace zandoval {

// The modal, maximized "Report Preview" of a report (a saved snapshot opened
// again, for instance).
void abrirPreview(QWidget* janela, const DocumentoRelatorio& documento);

// One run of the report engine: sets the printer's paper by `papel`, asks for
// the destination ("Output Options"), has the result generated (with the
// "Report Status" window showing "Generating page %p" as each page starts, the
// `aoIniciarPagina` that `gerar` is given) and shows its pages in the modal, maximized
// "Report Preview", prints them or saves them in the chosen format, every one
// on the printer's paper (as chosen by name or in the printer setup). Returns
// when the engine is done; a cancelled dialog, or the status window's Cancel
// during the generation, ends it quietly with no output. Errors (a layout
// option that is no number, a file that cannot be written) go to the caller;
// those of the preview's own commands go to the error report.
void ExecuteReport(
    QWidget* janela, const std::string& papel,
    const std::function<ResultadoRelatorio(const AoIniciarPagina& aoIniciarPagina)>& gerar);
// The same for a report that is only its pages.
void ExecuteReport(
    QWidget* janela, const std::string& papel,
    const std::function<DocumentoRelatorio(const AoIniciarPagina& aoIniciarPagina)>& gerar);
// The output of a run's result, on the paper of its request; its pages are
// generated again under the status window (gerarPaginas).
void ExecuteReport(QWidget* janela, const ResultadoRelatorio& resultado);

// ExecuteReport in its two steps, for a caller that asks for the destination
// before the figures exist (it depends on nothing of them): `escolher` sets up
// the printer's paper and shows "Output Options"; `executar`, later, generates
// the result and outputs it where chosen, as ExecuteReport does (a file that
// cannot be written opens the dialog again). The window's destination of a
// run (`entregar`, once chosen). Built and used on the window's thread.
class SaidaDoRelatorio : public DestinoRelatorio
{
public:
    SaidaDoRelatorio(QWidget* janela, const std::string& papel);
    ~SaidaDoRelatorio() override;
    SaidaDoRelatorio(const SaidaDoRelatorio&) = delete;
    SaidaDoRelatorio& operator=(const SaidaDoRelatorio&) = delete;

    // The name the dialog's file chooser proposes (nomeArquivoProposto).
    void proporNome(const std::string& nome);
    // False when the dialog was cancelled: there is nothing to output.
    bool escolher();
    // Closes the dialog of `escolher` as cancelled, and the windows it has
    // opened over it.
    void cancelar();
    void executar(const std::function<ResultadoRelatorio(const AoIniciarPagina&)>& gerar);
    // The same for a run's result (its pages generated again, gerarPaginas).
    void executar(const ResultadoRelatorio& resultado);
    void entregar(const ResultadoRelatorio& resultado) override { executar(resultado); }
    // Whether the report went where it was chosen to (shown, printed or
    // written); false after a cancel or a file that could not be written.
    bool saiu() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

} // namespace zandoval
