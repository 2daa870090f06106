#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace zandoval::teste {

// Closes every modal window that is up, the one on top first, so that the
// nested event loops they run return and the test goes on to its end.
inline void fecharModais()
{
    // (bounded: a window that refuses to close is left, not looped on)
    for (int i = 0; i < 16; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
        } else {
            w->close();
        }
        if (QApplication::activeModalWidget() == w) {
            return;
        }
    }
}

// Runs `f` on the modal dialog of type T once it is up (the system's print
// dialog takes a while to list the printers). After 20 s the test fails and
// every modal window up is closed, so that it ends instead of hanging.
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
            fecharModais();
        }
    });
    espera->start(50);
}

// Chooses `caminho` in Qt's own file dialog and accepts it, as typing the
// name and pressing Save does. QFileDialog::selectFile writes the name into
// the file-name box only while that box does not have the keyboard focus,
// and the box takes the focus when the dialog is activated, some time in the
// dialog's first passes of its event loop: depending on that timing the name
// was written, or the box stayed empty and accept() only went into the
// current folder, leaving the dialog up. The focus is taken off first, and a
// name the dialog did not take fails the test and closes the dialog.
inline void escolherArquivo(QFileDialog* d, const QString& caminho)
{
    if (QWidget* foco = d->focusWidget()) {
        foco->clearFocus();
    }
    const QString nome = QDir::cleanPath(caminho);
    d->selectFile(nome);
    const QStringList escolhidos = d->selectedFiles();
    if (escolhidos.size() != 1 || QDir::cleanPath(escolhidos.front()) != nome) {
        ADD_FAILURE() << "the file dialog took " << escolhidos.join('|').toStdString()
                      << " instead of " << caminho.toStdString();
        d->reject();
        return;
    }
    // QFileDialog's own accept is protected; through QDialog it is the same
    // virtual call a click on Save makes.
    static_cast<QDialog*>(d)->accept();
}

} // namespace zandoval::teste
