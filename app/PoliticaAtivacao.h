#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zandoval {

// When the main window's activation checks run: when the window becomes
// active at first display and when it comes back from a non-modal window of
// the program, and never when a modal dialog or message box of the program
// closes or the user comes back from another program (noted as the window is
// deactivated, by where the focus went). Where the platform brings no
// activation at first display (no window manager), the first display runs
// them itself, 300 ms after it; a platform's first activation that comes
// after that belongs to the same display and runs nothing.
//
// It watches the window's events (an event filter) and the application's
// focus window; `ativar` runs the checks, `jaAtivada` says whether they have
// run since the window was built.
class PoliticaAtivacao : public QObject
{
public:
    PoliticaAtivacao(QWidget& janela, std::function<void()> ativar,
                     std::function<bool()> jaAtivada);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    QWidget& m_janela;
    std::function<void()> m_ativar;
    std::function<bool()> m_jaAtivada;
    bool m_ignorarAtivacao = false;
    // The first display's checks ran without an activation: the platform's
    // first activation, when a slow window manager brings it late, belongs to
    // the same display and runs nothing.
    bool m_primeiraSemAtivacao = false;
};

} // namespace zandoval
