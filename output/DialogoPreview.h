/*
 * A modal dialog preset with the caller's zoom and maximized choice. The caller reads zoom() and
 * maximizado() once exec() returns Accepted, as DialogoSaida does, and otherwise keeps its own
 * values.
 */
#pragma once

#include "ComumMotor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QStringLiteral>
#include <QWidget>

namespace zandoval::motor {

// "Preview Setup": how the preview opens.
class DialogoPreview : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(DialogoPreview)

public:
    DialogoPreview(QWidget* pai, int zoom, bool maximizado)
        : QDialog(pai)
    {
        setWindowTitle(tr("Preview Setup"));
        auto* f = new QFormLayout(this);
        m_zoom = new QSpinBox(this);
        m_zoom->setObjectName(QStringLiteral("zoomPreview"));
        // The zoom is a percentage from 10 to 400, and setValue clamps a caller's value outside
        // that range.
        m_zoom->setRange(10, 400);
        m_zoom->setSuffix(QStringLiteral(" %"));
        m_zoom->setValue(zoom);
        m_maximizado = new QCheckBox(tr("Maximized"), this);
        m_maximizado->setObjectName(QStringLiteral("previewMaximizado"));
        m_maximizado->setChecked(maximizado);
        f->addRow(tr("Zoom"), m_zoom);
        f->addRow(m_maximizado);
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        textosDoMotor(botoes);
        f->addRow(botoes);
        // OK and Cancel only close the dialog. Nothing is checked here, so the values the dialog
        // shows are the ones it answers.
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    int zoom() const { return m_zoom->value(); }
    bool maximizado() const { return m_maximizado->isChecked(); }

private:
    // Both widgets are parented to the dialog, which deletes them. The pointers are valid only
    // while the dialog lives.
    QSpinBox* m_zoom;
    QCheckBox* m_maximizado;
};

} // namespace zandoval::motor
