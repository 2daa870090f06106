#include "PoliticaAtivacao.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zandoval {

PoliticaAtivacao::PoliticaAtivacao(QWidget& janela, std::function<void()> ativar,
                                   std::function<bool()> jaAtivada)
    : QObject(&janela)
    , m_janela(janela)
    , m_ativar(std::move(ativar))
    , m_jaAtivada(std::move(jaAtivada))
{
    janela.installEventFilter(this);
    // A non-modal window of ours with the focus: coming back from it is an activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (w && w != m_janela.windowHandle() && !QApplication::activeModalWidget()) {
            m_ignorarAtivacao = false;
            m_primeiraSemAtivacao = false;
        }
    });
}

bool PoliticaAtivacao::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo != &m_janela) {
        return false;
    }
    if (e->type() == QEvent::WindowDeactivate) {
        // A modal dialog or message box of ours took the focus, or another
        // program did: the focus coming back from there is no activation. (A
        // non-modal window of ours taking the focus clears this again.)
        m_ignorarAtivacao =
            QApplication::activeModalWidget() != nullptr || QApplication::activeWindow() == nullptr;
    } else if (e->type() == QEvent::WindowActivate) {
        if (m_ignorarAtivacao) {
            m_ignorarAtivacao = false;
        } else {
            QTimer::singleShot(0, this, [this] {
                // Checked when the work would run: the first display's own
                // work may have run in between.
                if (m_primeiraSemAtivacao) {
                    m_primeiraSemAtivacao = false;
                    return;
                }
                m_ativar();
            });
        }
    } else if (e->type() == QEvent::Show) {
        // Without a window manager the first display brings no activation;
        // with a slow one it comes late, and then runs nothing.
        QTimer::singleShot(300, this, [this] {
            if (!m_jaAtivada() && m_janela.isVisible()) {
                m_primeiraSemAtivacao = true;
                m_ativar();
            }
        });
    }
    return false;
}

} // namespace zandoval
