#include "MotorRelatorio.h"

#include "DialogoSaida.h"
#include "ForaDaJanela.h"
#include "JanelaPreview.h"
#include "JanelaStatus.h"
#include "Renderizadores.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>

namespace zandoval {

using namespace motor;

void abrirPreview(QWidget* janela, const DocumentoRelatorio& documento)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    ResultadoRelatorio resultado;
    resultado.documento = documento;
    JanelaPreview preview(janela, impressora, std::move(resultado));
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void ExecuteReport(QWidget* janela, const std::string& papel,
                   const std::function<DocumentoRelatorio(const AoIniciarPagina&)>& gerar)
{
    ExecuteReport(janela, papel, [&](const AoIniciarPagina& aoIniciarPagina) {
        ResultadoRelatorio r;
        r.documento = gerar(aoIniciarPagina);
        return r;
    });
}

namespace {

std::function<ResultadoRelatorio(const AoIniciarPagina&)>
geracaoDoResultado(const ResultadoRelatorio& resultado)
{
    return [&resultado](const AoIniciarPagina& aoIniciarPagina) {
        return resultado.comPaginas(aoIniciarPagina);
    };
}

} // namespace

void ExecuteReport(QWidget* janela, const ResultadoRelatorio& resultado)
{
    ExecuteReport(janela, resultado.solicitacao.layout.papel, geracaoDoResultado(resultado));
}

void ExecuteReport(QWidget* janela, const std::string& papel,
                   const std::function<ResultadoRelatorio(const AoIniciarPagina&)>& gerar)
{
    SaidaDoRelatorio saida(janela, papel);
    if (saida.escolher()) {
        saida.executar(gerar);
    }
}

struct SaidaDoRelatorio::Estado
{
    Estado(QWidget* j)
        : janela(j)
        , impressora(QPrinter::HighResolution)
    {
    }
    QWidget* janela;
    QPrinter impressora;
    std::unique_ptr<DialogoSaida> dialogo;
    bool saiu = false;
};

SaidaDoRelatorio::SaidaDoRelatorio(QWidget* janela, const std::string& papel)
    : m_estado(std::make_unique<Estado>(janela))
{
    QPrinter& impressora = m_estado->impressora;
    // Margins 0.5 inch left and top and 0.25 bottom are laid out in the page
    // description; the printer draws from the paper's corner.
    impressora.setFullPage(true);
    // The paper by name, on the current printer's list (on the program's
    // papers where there is no printer).
    const QPrinterInfo atual = QPrinterInfo::printerInfo(impressora.printerName());
    std::vector<std::string> nomes;
    std::vector<QPageSize> tamanhos;
    if (!atual.isNull()) {
        const QList<QPageSize> suportados = atual.supportedPageSizes();
        tamanhos.assign(suportados.begin(), suportados.end());
    }
    if (tamanhos.empty()) {
        for (const auto& p : papeis()) {
            tamanhos.emplace_back(QSizeF(p.larguraPolegadas, p.alturaPolegadas), QPageSize::Inch,
                                  QString::fromStdString(p.nome), QPageSize::FuzzyMatch);
        }
    }
    for (const auto& t : tamanhos) {
        nomes.push_back(t.name().toStdString());
    }
    if (const auto i = escolherPapel(nomes, papel)) {
        impressora.setPageSize(tamanhos[*i]);
    }
    impressora.setCopyCount(1);
    m_estado->dialogo = std::make_unique<DialogoSaida>(janela, impressora);
}

SaidaDoRelatorio::~SaidaDoRelatorio() = default;

void SaidaDoRelatorio::proporNome(const std::string& nome)
{
    m_estado->dialogo->proporNome(QString::fromStdString(nome));
}

bool SaidaDoRelatorio::saiu() const
{
    return m_estado->saiu;
}

bool SaidaDoRelatorio::escolher()
{
    return m_estado->dialogo->exec() == QDialog::Accepted;
}

void SaidaDoRelatorio::cancelar()
{
    // The windows opened from the dialog first (printer or preview setup, the
    // file chooser): their event loops run inside the dialog's, which cannot
    // return before theirs. (A system dialog of the platform is no widget of
    // the program's and closes only with the user.)
    QDialog* dialogo = m_estado->dialogo.get();
    const auto aberta = [dialogo](const QWidget* w) {
        while (w && w != dialogo) {
            w = w->parentWidget(); // (a window's parent, unlike isAncestorOf)
        }
        return w != nullptr;
    };
    for (int i = 0; i < 8; ++i) {
        QWidget* acima = QApplication::activeModalWidget();
        if (!acima || acima == dialogo || !aberta(acima)) {
            break;
        }
        if (auto* d = qobject_cast<QDialog*>(acima)) {
            d->reject();
        } else {
            acima->close();
        }
        if (QApplication::activeModalWidget() == acima) {
            break; // it would not close
        }
    }
    dialogo->reject();
}

void SaidaDoRelatorio::executar(const ResultadoRelatorio& resultado)
{
    executar(geracaoDoResultado(resultado));
}

void SaidaDoRelatorio::executar(
    const std::function<ResultadoRelatorio(const AoIniciarPagina&)>& gerar)
{
    QWidget* janela = m_estado->janela;
    QPrinter& impressora = m_estado->impressora;
    DialogoSaida& dialogo = *m_estado->dialogo;
    // A file that cannot be written is a message, and the dialog opens again
    // with the choices as they were: the report is not lost.
    for (bool deNovo = true; deNovo;) {
        deNovo = false;
        const OpcoesSaida o = dialogo.opcoes();

        JanelaStatus status(janela);
        // A workbook is written from the run's data: its status says so
        // rather than count pages it does not have.
        const bool planilha =
            o.destino == OpcoesSaida::Destino::Arquivo && formatosArquivo()[o.formato].precisaDados;
        try {
            ResultadoRelatorio resultado = gerar([&](int n) {
                if (planilha) {
                    status.gravandoPlanilha();
                } else {
                    status.gerando(n);
                }
            });
            // A workbook saved now or from the preview buys by the days chosen.
            resultado.diasCobertura = o.diasCobertura;
            // Every output on the printer's paper: the one taken by name, or the
            // one chosen in the printer setup.
            const Papel papelEscolhido = papelDaImpressora(impressora);
            DocumentoRelatorio& documento = resultado.documento;
            documento.papel = papelEscolhido.nome;
            documento.larguraPolegadas = papelEscolhido.larguraPolegadas;
            documento.alturaPolegadas = papelEscolhido.alturaPolegadas;
            // Generated whole: it goes where chosen (the preview, shown, is
            // the output; an error while printing or writing still throws).
            m_estado->saiu = true;
            switch (o.destino) {
            case OpcoesSaida::Destino::Preview: {
                status.hide();
                JanelaPreview preview(janela, impressora, resultado, o.zoomPreview / 100.0);
                if (o.previewMaximizado) {
                    preview.setWindowState(Qt::WindowMaximized);
                }
                preview.exec();
                break;
            }
            case OpcoesSaida::Destino::Impressora:
                imprimir(impressora, documento, o, [&](int n) { status.imprimindo(n); });
                break;
            case OpcoesSaida::Destino::Arquivo: {
                const auto& f = formatosArquivo()[o.formato];
                if (planilha) {
                    status.gravandoPlanilha();
                } else {
                    status.hide();
                }
                documento = selecionarPaginas(documento, o.paginas);
                if (planilha) {
                    // Every detail row and the register are read for it: off
                    // the window's thread, under the status window, modal,
                    // which keeps the window painted and closed to input.
                    foraDaJanela([&] { salvarNoFormato(resultado, o.arquivo, f); });
                } else {
                    salvarNoFormato(resultado, o.arquivo, f);
                }
                status.hide();
                // Said where the user looks, without a box to close.
                if (auto* principal = qobject_cast<QMainWindow*>(janela)) {
                    principal->statusBar()->showMessage(
                        arquivoGravado(nomeComExtensao(o.arquivo, f)));
                }
                break;
            }
            }
        } catch (const CancelarGeracao&) {
            // The status window's cancel: nothing is output.
            m_estado->saiu = false;
        } catch (const ErroGravacaoArquivo& e) {
            // A file, or the printer's "print to file", that could not be written.
            m_estado->saiu = false;
            status.hide();
            QMessageBox::warning(janela, QApplication::applicationName(),
                                 QString::fromStdString(e.what()));
            deNovo = dialogo.exec() == QDialog::Accepted;
        }
    }
}

} // namespace zandoval
