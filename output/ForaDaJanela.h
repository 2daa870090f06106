#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>

namespace zandoval::motor {

// Runs `trabalho` on a thread of Qt's pool while the window's thread turns its
// event loop, and returns when it is done, with what it threw. The caller
// shows a modal window meanwhile (the status window), so that nothing else of
// the program takes input under it.
inline void foraDaJanela(const std::function<void()>& trabalho)
{
    std::exception_ptr falha;
    QFutureWatcher<void> vigia;
    QEventLoop espera;
    QObject::connect(&vigia, &QFutureWatcher<void>::finished, &espera, &QEventLoop::quit);
    vigia.setFuture(QtConcurrent::run([&] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
    }));
    if (!vigia.isFinished()) {
        espera.exec();
    }
    vigia.waitForFinished();
    if (falha) {
        std::rethrow_exception(falha);
    }
}

} // namespace zandoval::motor
