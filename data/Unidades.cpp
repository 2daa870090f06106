#include "Unidades.h"

#include "Brancos.h"
#include "ComparacaoTexto.h"
#include "Utf8.h"

#include <cstdlib>

namespace zandoval {

namespace {

constexpr UnidadeMedida kUnidadesMedida[] = {
    {"MCG", "g", -6}, {"MG", "g", -3}, {"G", "g", 0},
    {"KG", "g", 3},   {"ML", "ml", 0}, {"L", "ml", 3},
};

} // namespace

std::string unidadeComparada(std::string_view u)
{
    return prefixoUtf8(maiusculasAscii(semBrancos(u)), 5);
}

const UnidadeMedida* unidadeMedida(std::string_view comparada)
{
    for (const auto& u : kUnidadesMedida) {
        if (comparada == u.nome) {
            return &u;
        }
    }
    return nullptr;
}

std::optional<int> deslocamento(std::string_view de, std::string_view para)
{
    if (de == para) {
        return 0;
    }
    const UnidadeMedida* a = unidadeMedida(de);
    const UnidadeMedida* b = unidadeMedida(para);
    if (!a || !b || std::string_view(a->base) != b->base) {
        return std::nullopt;
    }
    return a->expoente - b->expoente;
}

double potenciaDeDez(int n)
{
    // Literals, not pow: exact whatever the C library's rounding.
    static constexpr double kPotencias[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1,
                                            1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9};
    return kPotencias[n + 9];
}

double paraUnidadeBase(double quantidade, const UnidadeMedida& unidade)
{
    // Dividing by an exact power of ten rounds once; multiplying by 0.001,
    // which a double does not hold, would round twice.
    const double potencia = potenciaDeDez(std::abs(unidade.expoente));
    return unidade.expoente < 0 ? quantidade / potencia : quantidade * potencia;
}

} // namespace zandoval
