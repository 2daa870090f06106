#pragma once

#include "MetricasFonte.h"

#include <QFont>

#include <memory>
#include <string>

class QPdfWriter;

namespace zandoval {

// The Qt font for a listing font. The listing lays its columns out in
// characters, so the fixed-pitch families it offers ("Lucida Console",
// "Courrier New", "Courrier") fall back to a monospace family (DejaVu Sans
// Mono) where the system lacks them, instead of the proportional font the
// system would substitute. Other families are left to the system.
QFont fonteQt(const Fonte& fonte);

// The family a listing font is drawn with on this machine: its own name where
// the family is installed, otherwise the family that fonteQt() falls back to
// (DejaVu Sans Mono for "Lucida Console" on most Linux machines). Files that
// name their fonts for another program to resolve (RTF) name this one, so the
// reader lays the columns out as the PDF does.
struct FamiliaUsada
{
    std::string familia;
    bool larguraFixa = false;
};
FamiliaUsada familiaUsada(const Fonte& fonte);

// Metrics measured as the PDF and the printer lay text out (not the screen's),
// on a device of its own at the PDF's resolution. Needs the application object
// for its whole life.
class MetricasQt : public MetricasFonte
{
public:
    MetricasQt();
    ~MetricasQt() override;
    MetricasQt(const MetricasQt&) = delete;
    MetricasQt& operator=(const MetricasQt&) = delete;

    double largura(const std::string& texto, const Fonte& fonte) override;
    double descendente(const Fonte& fonte) override;

private:
    std::unique_ptr<QPdfWriter> m_dispositivo;
};

} // namespace zandoval
