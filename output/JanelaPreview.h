#pragma once

#include "Arquivos.h"
#include "ComumMotor.h"
#include "DialogoSaida.h"
#include "GravacaoArquivo.h"
#include "Impressao.h"
#include "Renderizadores.h"
#include "ResultadoRelatorio.h"

#include <QAbstractPrintDialog>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QString>
#include <QStringLiteral>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <string>

namespace zandoval::motor {

// "Report Preview": modal, maximized, at 100 %, with page navigation, zoom,
// printing and saving in the registered formats. It replays the generated
// page description; nothing is generated again.
class JanelaPreview : public QDialog
{
public:
    JanelaPreview(QWidget* pai, QPrinter& impressora, ResultadoRelatorio resultado,
                  double zoom = 1.0)
        : QDialog(pai)
        , m_impressora(impressora)
        , m_resultado(std::move(resultado))
    {
        setWindowTitle(QStringLiteral("Report Preview"));
        auto* c = new QVBoxLayout(this);
        auto* barra = new QToolBar(this);
        m_widget = new QPrintPreviewWidget(&m_impressora, this);
        m_pagina = new QLabel(this);
        c->addWidget(barra);
        c->addWidget(m_widget, 1);
        connect(m_widget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
            executarNoSlot(relatorNaJanela(this),
                           [&] { desenharPaginas(*p, m_resultado.documento); });
        });
        connect(m_widget, &QPrintPreviewWidget::previewChanged, this, [this] { atualizar(); });
        barra->addAction(QStringLiteral("|<"), this, [this] { ir(1); });
        barra->addAction(QStringLiteral("<"), this, [this] { ir(m_widget->currentPage() - 1); });
        barra->addWidget(m_pagina);
        barra->addAction(QStringLiteral(">"), this, [this] { ir(m_widget->currentPage() + 1); });
        barra->addAction(QStringLiteral(">|"), this, [this] { ir(m_widget->pageCount()); });
        barra->addSeparator();
        barra->addAction(QStringLiteral("Zoom +"), this, [this] { m_widget->zoomIn(); });
        barra->addAction(QStringLiteral("Zoom -"), this, [this] { m_widget->zoomOut(); });
        barra->addAction(QStringLiteral("100 %"), this, [this] { m_widget->setZoomFactor(1.0); });
        barra->addAction(QStringLiteral("Page Width"), this, [this] { m_widget->fitToWidth(); });
        barra->addSeparator();
        auto* imprimirAcao = barra->addAction(QStringLiteral("Print"), this, [this] {
            executarNoSlot(relatorNaJanela(this), [&] {
                QPrintDialog dialogo(&m_impressora, this);
                dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
                dialogo.setMinMax(1, std::max(1, m_widget->pageCount()));
                if (dialogo.exec() == QDialog::Accepted) {
                    // What the dialog chose: page range, copies, collate, duplex.
                    imprimir(m_impressora, m_resultado.documento,
                             opcoesDaImpressora(m_impressora, m_widget->currentPage()));
                }
            });
        });
        imprimirAcao->setObjectName(QStringLiteral("imprimir"));
        // A report saved as a snapshot opens again in the same window.
        barra->addAction(QStringLiteral("Open"), this, [this] {
            const QString nome = QFileDialog::getOpenFileName(
                this, QStringLiteral("Open"), {}, DialogoSaida::filtro(*formatoPorExtensao("ndr")));
            if (!nome.isEmpty()) {
                executarNoSlot(relatorNaJanela(this), [&] { abrir(nome.toStdString()); });
            }
        });
        barra->addAction(QStringLiteral("Save"), this, [this] {
            const bool comDados = m_resultado.temDados();
            QString filtro = DialogoSaida::filtro(formatosArquivo()[formatoPreselecionado()]);
            const QString nome = QFileDialog::getSaveFileName(
                this, QStringLiteral("Save"), {}, DialogoSaida::filtros(comDados), &filtro);
            if (!nome.isEmpty()) {
                executarNoSlot(relatorNaJanela(this), [&] {
                    // The format of the filter chosen, by the output dialog's rule.
                    const auto& f = DialogoSaida::formatoDoFiltro(filtro);
                    salvarNoFormato(m_resultado, nome.toStdString(), f);
                });
            }
        });
        m_widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_widget->setZoomFactor(zoom);
        m_widget->updatePreview();
        atualizar();
    }
    QPrintPreviewWidget* widget() const { return m_widget; }

    void abrir(const std::string& caminho)
    {
        const std::string conteudo = lerArquivo(caminhoUtf8(caminho));
        // A listing opened from a file is its pages only.
        m_resultado = ResultadoRelatorio{};
        m_resultado.documento = DocumentoRelatorio::desserializar(conteudo);
        m_widget->updatePreview();
        ir(1);
    }

private:
    void ir(int pagina)
    {
        m_widget->setCurrentPage(std::clamp(pagina, 1, std::max(1, m_widget->pageCount())));
        atualizar();
    }
    void atualizar()
    {
        m_pagina->setText(
            QStringLiteral(" %1 / %2 ").arg(m_widget->currentPage()).arg(m_widget->pageCount()));
    }

    QPrinter& m_impressora;
    ResultadoRelatorio m_resultado;
    QPrintPreviewWidget* m_widget;
    QLabel* m_pagina;
};

} // namespace zandoval::motor
