#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace zandoval::teste {

// Runs `f` on the modal dialog of type T once it is up (the system's print
// dialog takes a while to list the printers). After 20 s the modal on top is
// rejected, so that a test fails instead of hanging.
template <class T, class F> void quandoModal(F f, const QString& titulo = {})
{
    auto* espera = new QTimer;
    auto inicio = std::chrono::steady_clock::now();
    QObject::connect(espera, &QTimer::timeout, [espera, inicio, f, titulo] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (d && (titulo.isEmpty() || d->windowTitle() == titulo)) {
            espera->deleteLater();
            espera->stop();
            f(d);
        } else if (std::chrono::steady_clock::now() - inicio > std::chrono::seconds(20)) {
            espera->deleteLater();
            espera->stop();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
            if (auto* outro = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                outro->reject();
            }
        }
    });
    espera->start(50);
}

} // namespace zandoval::teste
