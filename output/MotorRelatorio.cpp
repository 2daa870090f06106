#include "MotorRelatorio.h"

#include "DialogoSaida.h"
#include "JanelaPreview.h"
#include "JanelaStatus.h"
#include "Renderizadores.h"

#include <QApplication>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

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

void ExecuteReport(QWidget* janela, const ResultadoRelatorio& resultado)
{
    ExecuteReport(janela, resultado.solicitacao.layout.papel,
                  [&](const AoIniciarPagina& aoIniciarPagina) {
                      ResultadoRelatorio r = resultado;
                      if (r.gerarPaginas) {
                          r.documento = r.gerarPaginas(aoIniciarPagina);
                      }
                      return r;
                  });
}

void ExecuteReport(QWidget* janela, const std::string& papel,
                   const std::function<ResultadoRelatorio(const AoIniciarPagina&)>& gerar)
{
    QPrinter impressora(QPrinter::HighResolution);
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

    DialogoSaida dialogo(janela, impressora);
    // A file that cannot be written is a message, and the dialog opens again
    // with the choices as they were: the report is not lost.
    for (bool deNovo = true; deNovo;) {
        deNovo = false;
        if (dialogo.exec() != QDialog::Accepted) {
            return;
        }
        const OpcoesSaida o = dialogo.opcoes();

        JanelaStatus status(janela);
        try {
            ResultadoRelatorio resultado =
                gerar([&](int n) { status.mostrar(QStringLiteral("Generating page %p"), n); });
            // A workbook saved now or from the preview buys by the days chosen.
            resultado.diasCobertura = o.diasCobertura;
            // Every output on the printer's paper: the one taken by name, or the
            // one chosen in the printer setup.
            const Papel papelEscolhido = papelDaImpressora(impressora);
            DocumentoRelatorio& documento = resultado.documento;
            documento.papel = papelEscolhido.nome;
            documento.larguraPolegadas = papelEscolhido.larguraPolegadas;
            documento.alturaPolegadas = papelEscolhido.alturaPolegadas;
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
                imprimir(impressora, documento, o,
                         [&](int n) { status.mostrar(QStringLiteral("Printing page %p"), n); });
                break;
            case OpcoesSaida::Destino::Arquivo: {
                status.hide();
                const auto& f = formatosArquivo()[o.formato];
                documento = selecionarPaginas(documento, o.paginas);
                salvarNoFormato(resultado, o.arquivo, f);
                break;
            }
            }
        } catch (const CancelarGeracao&) {
            // The status window's cancel: nothing is output.
        } catch (const ErroGravacaoArquivo& e) {
            // A file, or the printer's "print to file", that could not be written.
            status.hide();
            QMessageBox::warning(janela, QApplication::applicationName(),
                                 QString::fromStdString(e.what()));
            deNovo = true;
        }
    }
}

} // namespace zandoval
