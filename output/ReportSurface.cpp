/*
 * Records a listing's drawing calls as positioned texts in the document's last page, moving a
 * cursor whose y is a baseline. The constructor and NewPage both append a page, tell the callback
 * its number, and put the baseline one line height less the font's descent below the top margin.
 * The line metrics kept in m_linhaAltura and m_linhaDescendente let RefreshLineMetrics move the
 * baseline when the font changes without moving the line's top.
 */
#include "ReportSurface.h"

#include <utility>

namespace zandoval {

ReportSurface::ReportSurface(DocumentoRelatorio& documento, MetricasFonte& metricas,
                             Margens margens, std::function<void(int)> aoIniciarPagina)
    : m_doc(documento)
    , m_metricas(metricas)
    , m_margens(margens)
    , m_aoIniciarPagina(std::move(aoIniciarPagina))
{
    // The page is appended before the callback runs, so the number it gets is the count of pages;
    // if it throws, that page stays in the document.
    m_doc.paginas.emplace_back();
    if (m_aoIniciarPagina) {
        m_aoIniciarPagina(static_cast<int>(m_doc.paginas.size()));
    }
    m_linhaAltura = alturaLinha();
    m_linhaDescendente = descendente();
    m_x = margemEsquerda();
    m_y = margemSuperior() + m_linhaAltura - m_linhaDescendente;
}

double ReportSurface::alturaLinha() const
{
    return pontosParaUnidades(kAlturaDaLinha * m_fonte.tamanho);
}

double ReportSurface::descendente() const
{
    return pontosParaUnidades(m_metricas.descendente(m_fonte));
}

double ReportSurface::margemEsquerda() const
{
    return m_margens.esquerda * DocumentoRelatorio::kUnidadesPorPolegada;
}

double ReportSurface::limiteInferior() const
{
    return (m_doc.alturaPolegadas - m_margens.inferior) * DocumentoRelatorio::kUnidadesPorPolegada;
}

double ReportSurface::margemSuperior() const
{
    return m_margens.superior * DocumentoRelatorio::kUnidadesPorPolegada;
}

void ReportSurface::SelectFont(const std::string& name, double size)
{
    if (size <= 0) {
        return;
    }
    m_fonte = Fonte{name, size, false, false};
}

void ReportSurface::PrintAt(const std::string& text, double x)
{
    m_x = x;
    PrintAtCursor(text);
}

void ReportSurface::PrintAtCursor(const std::string& text)
{
    m_doc.paginas.back().textos.push_back({m_x, m_y, text, m_fonte});
    // The cursor moves by the text's measured width, taken in points and turned into report units.
    m_x += pontosParaUnidades(m_metricas.largura(text, m_fonte));
}

void ReportSurface::MoveTo(double x, double y)
{
    m_x = x;
    m_y = y;
}

void ReportSurface::NewLine()
{
    m_x = margemEsquerda();
    m_linhaAltura = alturaLinha();
    m_linhaDescendente = descendente();
    // The step uses the height of the font in force now, read just above, not the height the
    // previous line had.
    m_y += m_linhaAltura;
}

void ReportSurface::NewPage()
{
    m_doc.paginas.emplace_back();
    if (m_aoIniciarPagina) {
        m_aoIniciarPagina(static_cast<int>(m_doc.paginas.size()));
    }
    m_linhaAltura = alturaLinha();
    m_linhaDescendente = descendente();
    m_x = margemEsquerda();
    m_y = margemSuperior() + m_linhaAltura - m_linhaDescendente;
}

void ReportSurface::RefreshLineMetrics()
{
    // The top comes from the old metrics: a baseline of 100 with height 12 and descent 3 has its
    // top at 91; with a new height of 16 and descent 4 the baseline becomes 103.
    const double topo = m_y - (m_linhaAltura - m_linhaDescendente);
    m_linhaAltura = alturaLinha();
    m_linhaDescendente = descendente();
    m_y = topo + m_linhaAltura - m_linhaDescendente;
}

} // namespace zandoval
