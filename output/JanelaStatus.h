#pragma once

#include "ComumMotor.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringLiteral>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace zandoval::motor {

// "Report Status": what the engine is doing, with a way to stop it.
class JanelaStatus : public QDialog
{
public:
    explicit JanelaStatus(QWidget* pai)
        : QDialog(pai)
    {
        setWindowTitle(QStringLiteral("Report Status"));
        setObjectName(QStringLiteral("ReportStatus"));
        auto* c = new QVBoxLayout(this);
        m_texto = new QLabel(this);
        m_texto->setMinimumWidth(240);
        auto* cancelar = new QPushButton(QStringLiteral("Cancel"), this);
        c->addWidget(m_texto);
        c->addWidget(cancelar, 0, Qt::AlignCenter);
        connect(cancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    }
    // Shows the text of the page that starts, lets the window take the
    // user's click, and stops the work when Cancel was pressed.
    void mostrar(const QString& modelo, int pagina)
    {
        QString t = modelo;
        m_texto->setText(t.replace(QStringLiteral("%p"), QString::number(pagina)));
        if (!isVisible()) {
            show();
        }
        QApplication::processEvents();
        if (m_cancelado) {
            throw CancelarGeracao();
        }
    }

private:
    QLabel* m_texto;
    bool m_cancelado = false;
};

} // namespace zandoval::motor
