/*
 * A modal preview dialog that replays a report's page description in a QPrintPreviewWidget drawing
 * on the caller's printer. Each updatePreview() raises paintRequested, which redraws every page
 * with the current find mark. Every change of page, zoom or page count ends in atualizar(), which
 * keeps the page spin box, the total and the zoom label in step. The find state (m_procurado,
 * m_achados, m_atual, m_destaque) is shared by buscarSeguinte(), abrir() and the paint slot.
 * Painting, printing, opening and saving run through executarNoSlot(), so their errors reach the
 * window's report and do not unwind into Qt.
 */
#pragma once

#include "Arquivos.h"
#include "BuscaNasPaginas.h"
#include "ComumMotor.h"
#include "DialogoSaida.h"
#include "ForaDaJanela.h"
#include "GravacaoArquivo.h"
#include "Impressao.h"
#include "JanelaStatus.h"
#include "Renderizadores.h"
#include "ResultadoRelatorio.h"

#include <QAbstractPrintDialog>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QString>
#include <QStringLiteral>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zandoval::motor {

// "Report Preview": modal, maximized, at 100 %, with page navigation (a page
// number can be typed; the counter follows the page on screen; Ctrl+Home and
// Ctrl+End go to the first and last page), zoom (its percentage shown),
// printing, saving in the registered formats and a find across the pages
// (Ctrl+F; Enter or F3 for the next place). It replays the generated page
// description; nothing is generated again.
class JanelaPreview : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(JanelaPreview)

public:
    // The printer is held by reference and must outlive the dialog. `zoom` is a factor, where 1.0
    // is 100 %.
    JanelaPreview(QWidget* pai, QPrinter& impressora, ResultadoRelatorio resultado,
                  double zoom = 1.0)
        : QDialog(pai)
        , m_impressora(impressora)
        , m_resultado(std::move(resultado))
    {
        setWindowTitle(tr("Report Preview"));
        auto* c = new QVBoxLayout(this);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        auto* barra = new QToolBar(this);
        // The preview draws on the same printer it prints with, so the preview's paper is the
        // printer's paper.
        m_widget = new QPrintPreviewWidget(&m_impressora, this);
        c->addWidget(barra);
        c->addWidget(criarBarraBusca());
        c->addWidget(m_widget, 1);
        m_status = new QStatusBar(this);
        m_status->setObjectName(QStringLiteral("statusPreview"));
        c->addWidget(m_status);
        // An empty page list draws every page. m_destaque is read at paint time, so any later
        // repaint shows the current mark.
        connect(m_widget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
            executarNoSlot(relatorNaJanela(this),
                           [&] { desenharPaginas(*p, m_resultado.documento, {}, {}, m_destaque); });
        });
        // Raised after the preview is regenerated, when the page count may have changed.
        connect(m_widget, &QPrintPreviewWidget::previewChanged, this, [this] { atualizar(); });

        auto* primeira = barra->addAction(QStringLiteral("|<"), this, [this] { ir(1); });
        primeira->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
        // ir() clamps the page, so "<" on page 1 and ">" on the last page stay where they are.
        barra->addAction(QStringLiteral("<"), this, [this] { ir(m_widget->currentPage() - 1); });
        m_numeroPagina = new QSpinBox(this);
        m_numeroPagina->setObjectName(QStringLiteral("numeroPagina"));
        // Without keyboard tracking, valueChanged fires on Enter or loss of focus only. Typing
        // "12" therefore does not jump to page 1 first.
        m_numeroPagina->setKeyboardTracking(false);
        m_numeroPagina->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_numeroPagina->setAlignment(Qt::AlignRight);
        m_numeroPagina->setMinimumWidth(
            m_numeroPagina->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        // atualizar() blocks this signal, so setting the value from code never loops back into
        // ir().
        connect(m_numeroPagina, &QSpinBox::valueChanged, this, [this](int n) { ir(n); });
        m_totalPaginas = new QLabel(this);
        barra->addWidget(m_numeroPagina);
        barra->addWidget(m_totalPaginas);
        barra->addAction(QStringLiteral(">"), this, [this] { ir(m_widget->currentPage() + 1); });
        auto* ultima =
            barra->addAction(QStringLiteral(">|"), this, [this] { ir(m_widget->pageCount()); });
        ultima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
        barra->addSeparator();
        // Each zoom change goes through mudarZoom(), so the percentage label follows it.
        barra->addAction(tr("Zoom +"), this, [this] { mudarZoom([this] { m_widget->zoomIn(); }); });
        barra->addAction(tr("Zoom -"), this,
                         [this] { mudarZoom([this] { m_widget->zoomOut(); }); });
        m_zoom = new QLabel(this);
        m_zoom->setObjectName(QStringLiteral("zoom"));
        m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral(" 000 % ")));
        m_zoom->setAlignment(Qt::AlignCenter);
        barra->addWidget(m_zoom);
        barra->addAction(tr("Actual Size"), this,
                         [this] { mudarZoom([this] { m_widget->setZoomFactor(1.0); }); });
        barra->addAction(tr("Page Width"), this,
                         [this] { mudarZoom([this] { m_widget->fitToWidth(); }); });
        barra->addSeparator();
        auto* imprimirAcao = barra->addAction(tr("Print"), this, [this] {
            executarNoSlot(relatorNaJanela(this), [&] {
                QPrintDialog dialogo(&m_impressora, this);
                dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
                // The maximum is kept at least 1 so the dialog's range stays valid when there are
                // no pages.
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
        barra->addAction(tr("Open"), this, [this] {
            const QString nome =
                QFileDialog::getOpenFileName(this, tr("Open a report"), pastaDeSaida(),
                                             DialogoSaida::filtro(*formatoPorExtensao("ndr")));
            if (!nome.isEmpty()) {
                executarNoSlot(relatorNaJanela(this), [&] { abrir(nome.toStdString()); });
            }
        });
        barra->addAction(tr("Save"), this, [this] {
            // Formats that need the report's data are replaced by the preselected one when the
            // report has no data. This is the case for a report opened from a file.
            const bool comDados = m_resultado.temDados();
            // The format chosen last, where this report has it; in the last
            // folder used, under the request's name when there is a request.
            const FormatoArquivo* lembrado = &formatosArquivo()[formatoLembrado()];
            if (lembrado->precisaDados && !comDados) {
                lembrado = &formatosArquivo()[formatoPreselecionado()];
            }
            QString filtro = DialogoSaida::filtro(*lembrado);
            QString inicial = pastaDeSaida();
            // Without data no file name is proposed, only the folder.
            if (comDados) {
                inicial += QLatin1Char('/') +
                           QString::fromStdString(nomeArquivoProposto(m_resultado.solicitacao)) +
                           QLatin1Char('.') + QString::fromStdString(lembrado->extensao);
            }
            const QString nome = QFileDialog::getSaveFileName(
                this, tr("Save the report as"), inicial, DialogoSaida::filtros(comDados), &filtro);
            if (!nome.isEmpty()) {
                // The folder is remembered before the save runs, so it is kept even if the save
                // then fails.
                lembrarPastaDeSaida(nome);
                executarNoSlot(relatorNaJanela(this), [&] {
                    // The format of the filter chosen, by the output dialog's rule.
                    const auto& f = DialogoSaida::formatoDoFiltro(filtro);
                    if (f.precisaDados) {
                        // The workbook reads every detail row: off the
                        // window's thread, under the modal status window.
                        JanelaStatus status(this);
                        status.gravandoPlanilha();
                        // foraDaJanela() rethrows on this thread, so executarNoSlot() still
                        // reports a failure. The status window stays up until this scope ends.
                        foraDaJanela([&] { salvarNoFormato(m_resultado, nome.toStdString(), f); });
                    } else {
                        salvarNoFormato(m_resultado, nome.toStdString(), f);
                    }
                    // Reached only when the save did not throw, so the message reports a file that
                    // was written.
                    m_status->showMessage(arquivoGravado(nomeComExtensao(nome.toStdString(), f)));
                });
            }
        });
        barra->addSeparator();
        auto* localizar = barra->addAction(tr("Find"), this, [this] { abrirBusca(); });
        localizar->setObjectName(QStringLiteral("localizar"));
        localizar->setShortcut(QKeySequence::Find);
        // The shortcut belongs to the dialog, so "find next" works from anywhere in the window.
        auto* seguinte = new QAction(this);
        seguinte->setShortcut(QKeySequence::FindNext);
        connect(seguinte, &QAction::triggered, this, [this] { buscarSeguinte(); });
        addAction(seguinte);

        // The custom mode is set first so that the given factor is kept instead of a fit mode.
        m_widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_widget->setZoomFactor(zoom);
        m_widget->updatePreview();
        // Fills the counter and the zoom label for the first time.
        atualizar();
    }
    QPrintPreviewWidget* widget() const { return m_widget; }
    QLineEdit* campoBusca() const { return m_busca; }
    QLabel* resultadoBusca() const { return m_resultadoBusca; }
    // The place found last, drawn on a yellow mark; none before a find.
    const std::optional<Trecho>& destaque() const { return m_destaque; }

    void abrir(const std::string& caminho)
    {
        // Reading comes first, so a file that cannot be read leaves the shown report as it was.
        const std::string conteudo = lerArquivo(caminhoUtf8(caminho));
        // A listing opened from a file is its pages only.
        m_resultado = ResultadoRelatorio{};
        m_resultado.documento = DocumentoRelatorio::desserializar(conteudo);
        // The old places and mark refer to the replaced pages.
        m_achados.clear();
        m_destaque.reset();
        m_widget->updatePreview();
        ir(1);
    }

    // Finds the text typed: the first place from the page on screen on (or,
    // past the last one, from the first page), and then each next one.
    void buscarSeguinte()
    {
        const QString procurado = m_busca->text();
        // New text searches anew from the page on screen. With places on pages 2, 5 and 9 and page
        // 6 shown, it starts at index 2 (page 9). With page 10 shown, no place is at or after it,
        // so it starts at index 0 (page 2).
        if (procurado != m_procurado) {
            m_procurado = procurado;
            m_achados = buscarNasPaginas(m_resultado.documento, procurado.toStdString());
            const int atual = m_widget->currentPage();
            const auto i = std::find_if(m_achados.begin(), m_achados.end(),
                                        [atual](const Trecho& t) { return t.pagina >= atual; });
            m_atual = i == m_achados.end() ? 0 : static_cast<std::size_t>(i - m_achados.begin());
        } else if (!m_achados.empty()) {
            // The same text steps on and wraps around: with 3 places, index 2 goes to 0.
            m_atual = (m_atual + 1) % m_achados.size();
        }
        if (m_achados.empty()) {
            // Empty text clears the label rather than saying "not found".
            m_resultadoBusca->setText(procurado.isEmpty() ? QString() : tr("not found"));
            // The preview is repainted only when a mark was shown.
            if (m_destaque) {
                m_destaque.reset();
                m_widget->updatePreview();
            }
            return;
        }
        // The count is shown from 1, as in "1 of 3".
        m_resultadoBusca->setText(tr("%1 of %2").arg(m_atual + 1).arg(m_achados.size()));
        // The mark is set before the repaint so that the paint slot draws it.
        m_destaque = m_achados[m_atual];
        m_widget->updatePreview();
        ir(m_destaque->pagina);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape closes the find first, then the window.
        if (e->key() == Qt::Key_Escape && m_barraBusca->isVisible()) {
            m_barraBusca->hide();
            m_widget->setFocus();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        // The page width follows the window: its percentage too.
        QTimer::singleShot(0, this, [this] { atualizar(); });
    }

private:
    QWidget* criarBarraBusca()
    {
        m_barraBusca = new QWidget(this);
        auto* l = new QHBoxLayout(m_barraBusca);
        l->setContentsMargins(6, 2, 6, 2);
        m_busca = new QLineEdit(m_barraBusca);
        m_busca->setObjectName(QStringLiteral("busca"));
        m_busca->setMaximumWidth(300);
        auto* proximo = new QToolButton(m_barraBusca);
        proximo->setText(tr("Next"));
        m_resultadoBusca = new QLabel(m_barraBusca);
        m_resultadoBusca->setObjectName(QStringLiteral("resultadoBusca"));
        l->addWidget(new QLabel(tr("Find:"), m_barraBusca));
        l->addWidget(m_busca);
        l->addWidget(proximo);
        l->addWidget(m_resultadoBusca);
        l->addStretch();
        connect(m_busca, &QLineEdit::returnPressed, this, [this] { buscarSeguinte(); });
        connect(proximo, &QToolButton::clicked, this, [this] { buscarSeguinte(); });
        // Editing clears the stale count. The next search runs anew because the text now differs
        // from m_procurado.
        connect(m_busca, &QLineEdit::textEdited, this, [this] { m_resultadoBusca->clear(); });
        // The bar stays hidden until Find opens it.
        m_barraBusca->hide();
        return m_barraBusca;
    }
    void abrirBusca()
    {
        m_barraBusca->show();
        m_busca->setFocus();
        // Selecting all lets new typing replace the previous text.
        m_busca->selectAll();
    }
    template <class Mudanca> void mudarZoom(Mudanca mudanca)
    {
        mudanca();
        atualizar();
    }
    void ir(int pagina)
    {
        // With 5 pages, ir(0) gives 1 and ir(6) gives 5. With no pages the upper bound is max(1,
        // 0) = 1.
        m_widget->setCurrentPage(std::clamp(pagina, 1, std::max(1, m_widget->pageCount())));
        atualizar();
    }
    void atualizar()
    {
        // Without the blocker, setRange() or setValue() could emit valueChanged and call ir(),
        // which calls atualizar() again.
        const QSignalBlocker bloqueio(m_numeroPagina);
        // The range is set before the value, so the value is not clamped to the old page count.
        m_numeroPagina->setRange(1, std::max(1, m_widget->pageCount()));
        m_numeroPagina->setValue(m_widget->currentPage());
        m_totalPaginas->setText(QStringLiteral(" / %1 ").arg(m_widget->pageCount()));
        // A zoom factor of 1.25 shows as "125 %".
        m_zoom->setText(QStringLiteral("%1 %").arg(qRound(m_widget->zoomFactor() * 100)));
    }

    // Shared with the preview widget and the print dialog.
    QPrinter& m_impressora;
    ResultadoRelatorio m_resultado;
    QPrintPreviewWidget* m_widget;
    QSpinBox* m_numeroPagina = nullptr;
    QLabel* m_totalPaginas = nullptr;
    QLabel* m_zoom = nullptr;
    QStatusBar* m_status = nullptr;
    QWidget* m_barraBusca = nullptr;
    QLineEdit* m_busca = nullptr;
    QLabel* m_resultadoBusca = nullptr;
    // The last find: its text, the places, the one shown.
    QString m_procurado;
    std::vector<Trecho> m_achados;
    // The index in m_achados of the place shown; it is meaningful only while m_achados is not
    // empty.
    std::size_t m_atual = 0;
    // A copy of the place shown, which paintRequested draws as the mark.
    std::optional<Trecho> m_destaque;
};

} // namespace zandoval::motor
