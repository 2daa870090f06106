#pragma once

#include "ErroNoSlot.h"

#include <QApplication>
#include <QDialogButtonBox>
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

// The engine's own dialogs keep their English texts whatever language Qt's
// standard buttons take from the user's locale.
inline void textosDoMotor(QDialogButtonBox* botoes)
{
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
}

} // namespace zandoval::motor
