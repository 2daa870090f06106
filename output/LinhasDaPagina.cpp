#include "LinhasDaPagina.h"

#include "MetricasFonte.h"
#include "NumerosEmTexto.h"
#include "Value.h"

#include <algorithm>
#include <cmath>

namespace zandoval::renderizacao {

// The texts of a page by line (baseline), top to bottom, each line left to right.
std::vector<std::vector<const TextoPosicionado*>> linhasDaPagina(const Pagina& pagina)
{
    std::vector<const TextoPosicionado*> textos;
    for (const auto& t : pagina.textos) {
        textos.push_back(&t);
    }
    std::stable_sort(textos.begin(), textos.end(), [](const auto* a, const auto* b) {
        if (std::fabs(a->y - b->y) > 1e-6) {
            return a->y < b->y;
        }
        return a->x < b->x;
    });
    std::vector<std::vector<const TextoPosicionado*>> linhas;
    for (const auto* t : textos) {
        if (linhas.empty() || std::fabs(linhas.back().front()->y - t->y) > 1e-6) {
            linhas.emplace_back();
        }
        linhas.back().push_back(t);
    }
    return linhas;
}

// The width of one character of a fixed-pitch font, in report units.
double larguraCaractere(const Fonte& f)
{
    return pontosParaUnidades(0.6 * f.tamanho);
}

double margemDaPagina(const Pagina& p)
{
    double m = 1e9;
    for (const auto& t : p.textos) {
        m = std::min(m, t.x);
    }
    return p.textos.empty() ? 0 : m;
}

std::string espacos(double unidades, const Fonte& f)
{
    const long n = std::lround(unidades / larguraCaractere(f));
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

std::string numero(double v)
{
    return numeroEmTexto(v, std::chars_format::fixed, 3);
}

} // namespace zandoval::renderizacao
