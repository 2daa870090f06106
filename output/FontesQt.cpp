/*
 * Turns the listing's fonts into Qt fonts and measures text in points on a 1200-dpi PDF device, so
 * that measured widths match the written PDF. fonteQt() builds the QFont, giving a missing
 * fixed-pitch family two monospace fallbacks. familiaUsada() reports which family that font really
 * resolves to. MetricasQt converts Qt's device-unit advances and descents to points.
 */
#include "FontesQt.h"

#include "ParamRelatorio.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>

#include <algorithm>

namespace zandoval {

namespace {

bool familiaDeLarguraFixa(const std::string& familia)
{
    // The families the listing offers as fixed-pitch, together with the two Courier names, count
    // as fixed-pitch here.
    const auto& oferecidas = fontesDeLarguraFixa();
    return familia == "Courier New" || familia == "Courier" ||
           std::find(oferecidas.begin(), oferecidas.end(), familia) != oferecidas.end();
}

} // namespace

QFont fonteQt(const Fonte& fonte)
{
    const QString familia = QString::fromStdString(fonte.familia);
    QFont f(familia);
    f.setPointSizeF(fonte.tamanho);
    f.setBold(fonte.negrito);
    f.setUnderline(fonte.sublinhado);
    // Fallbacks are added only when the family is missing. The TypeWriter hint still asks the
    // system for a monospace face if neither fallback is installed either.
    if (familiaDeLarguraFixa(fonte.familia) && !QFontDatabase::families().contains(familia)) {
        f.setFamilies(
            {familia, QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

FamiliaUsada familiaUsada(const Fonte& fonte)
{
    const QFont f = fonteQt(fonte);
    const QFontInfo info(f);
    // When the family is installed, its own name is reported; otherwise QFontInfo gives the family
    // Qt actually matched.
    if (QFontDatabase::families().contains(QString::fromStdString(fonte.familia))) {
        return {fonte.familia, info.fixedPitch()};
    }
    return {info.family().toStdString(), info.fixedPitch()};
}

MetricasQt::MetricasQt()
    : m_dispositivo(std::make_unique<QPdfWriter>(QString()))
{
    // The metrics are taken at the device's resolution, so this fixes the precision of every
    // measurement.
    m_dispositivo->setResolution(1200);
}

MetricasQt::~MetricasQt() = default;

double MetricasQt::largura(const std::string& texto, const Fonte& fonte)
{
    const QFontMetricsF m(fonteQt(fonte), m_dispositivo.get());
    // Device units are converted to points at 72 per inch: an advance of 100 units at 1200 dpi is
    // 100 * 72 / 1200 = 6 points.
    return m.horizontalAdvance(QString::fromStdString(texto)) * 72.0 / m_dispositivo->resolution();
}

double MetricasQt::descendente(const Fonte& fonte)
{
    const QFontMetricsF m(fonteQt(fonte), m_dispositivo.get());
    return m.descent() * 72.0 / m_dispositivo->resolution();
}

} // namespace zandoval
