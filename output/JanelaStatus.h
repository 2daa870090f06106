#pragma once

#include "ComumMotor.h"

#include <QApplication>
#include <QCoreApplication>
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
    Q_DECLARE_TR_FUNCTIONS(JanelaStatus)

public:
    explicit JanelaStatus(QWidget* pai)
        : QDialog(pai)
    {
        setWindowTitle(tr("Report Status"));
        setObjectName(QStringLiteral("ReportStatus"));
        // The engine turns the event loop as each page starts: the program's
        // other windows take no input meanwhile, so nothing starts another
        // report, or closes the window, under the one being generated.
        setWindowModality(Qt::ApplicationModal);
        auto* c = new QVBoxLayout(this);
        m_texto = new QLabel(this);
        m_texto->setMinimumWidth(240);
        m_botaoCancelar = new QPushButton(tr("Cancel"), this);
        c->addWidget(m_texto);
        c->addWidget(m_botaoCancelar, 0, Qt::AlignCenter);
        connect(m_botaoCancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    }
    // What the engine makes, shown as it starts: a page generated, a page
    // printed, or the workbook written (which has no pages). Each lets the
    // window take the user's click, and stops the work when Cancel was
    // pressed.
    void gerando(int pagina) { mostrar(tr("Generating page %p"), pagina); }
    void imprimindo(int pagina) { mostrar(tr("Printing page %p"), pagina); }
    // A workbook is written in one piece, off the window's thread: nothing
    // stops it halfway, and Cancel is shown disabled meanwhile.
    void gravandoPlanilha()
    {
        m_botaoCancelar->setEnabled(false);
        mostrar(tr("Writing the workbook"), 0);
    }
    QString texto() const { return m_texto->text(); }

private:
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

    QLabel* m_texto;
    QPushButton* m_botaoCancelar;
    bool m_cancelado = false;
};

} // namespace zandoval::motor
