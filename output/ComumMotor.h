#pragma once

#include "ErroNoSlot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringLiteral>
#include <QWidget>

#include <exception>
#include <string>

namespace zandoval::motor {

// What the report engine's dialogs share.

// Thrown by the status window's Cancel while the listing is generated.
class CancelarGeracao : public std::exception
{
};

// The error report of the engine's own windows: a box over them.
inline RelatorErro relatorNaJanela(QWidget* janela)
{
    return [janela](const std::string& texto) {
        QMessageBox::critical(janela, QApplication::applicationName(),
                              QString::fromStdString(texto));
    };
}

// The engine's dialogs' buttons, in the engine's own words (translated with
// the rest of its texts, not left to Qt's standard buttons).
inline void textosDoMotor(QDialogButtonBox* botoes)
{
    botoes->button(QDialogButtonBox::Ok)
        ->setText(QCoreApplication::translate("MotorRelatorio", "OK"));
    botoes->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("MotorRelatorio", "Cancel"));
}

// What the status bar says after a report was saved: "File saved to" and the
// whole path of the file, as the system writes paths.
inline QString arquivoGravado(const std::string& caminho)
{
    return QCoreApplication::translate("MotorRelatorio", "File saved to %1")
        .arg(QDir::toNativeSeparators(
            QFileInfo(QString::fromStdString(caminho)).absoluteFilePath()));
}

} // namespace zandoval::motor
