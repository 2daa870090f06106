#include "Pizza.h"

#include <QPainter>
#include <QPainterPath>

namespace zandoval {

Pizza::Pizza(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(120, 120);
}

void Pizza::setMinimum(int v)
{
    m_minimo = v;
    update();
}

void Pizza::setMaximum(int v)
{
    m_maximo = v;
    update();
}

void Pizza::setProgress(int v)
{
    m_progresso = v;
    update();
}

int Pizza::percent() const
{
    if (m_maximo <= m_minimo) {
        return 0;
    }
    const int p = (m_progresso - m_minimo) * 100 / (m_maximo - m_minimo);
    return std::clamp(p, 0, 100);
}

void Pizza::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int lado = std::min(width(), height()) - 8;
    const QRectF r((width() - lado) / 2.0, (height() - lado) / 2.0, lado, lado);
    const QColor marinho(0, 0, 128);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    // Angles in 1/16 degree, counter-clockwise from three o'clock: start at
    // twelve and go clockwise.
    QPainterPath fatia(r.center());
    fatia.arcTo(r, 90, -percent() * 360.0 / 100);
    fatia.closeSubpath();
    p.setBrush(marinho);
    p.drawPie(r, 90 * 16, -percent() * 360 * 16 / 100);

    // The percentage sits across the edge of the slice for most values: each
    // part of it takes the colour that stands out where it lies, white over the
    // slice and navy over the rest.
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QString texto = QString::number(percent()) + QStringLiteral(" %");
    QPainterPath resto;
    resto.addRect(rect());
    resto = resto.subtracted(fatia);
    p.setClipPath(resto);
    p.setPen(marinho);
    p.drawText(r, Qt::AlignCenter, texto);
    p.setClipPath(fatia);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, texto);
}

} // namespace zandoval
