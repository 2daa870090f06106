/*
 * Computes an ingredient's consumption in four steps. Its quantity is brought to a base unit and
 * divided by the dilution factor. The pharmaceutical form then gives a quantity per pharmaceutical
 * unit and a count of those units, and their product is the total. Intermediate figures are held
 * at six decimal places. A division by the total volume that cannot be done is not thrown; it is
 * reported through the optional aviso callback with a message naming the order, and the diluted
 * quantity is kept.
 */
#include "RegrasQuantidade.h"

#include "TamanhosColunas.h"

#include "ComparacaoTexto.h"
#include "InteiroExato.h"
#include "NumerosEmTexto.h"
#include "Unidades.h"
#include "Utf8.h"

#include <cmath>

namespace zandoval {

namespace regras {

Decimal seisCasas(double v)
{
    // Converted at scale -6, six decimal places, by Decimal::fromDouble.
    return Decimal::fromDouble(v, -6);
}

std::int64_t volumeArredondado(const Decimal& volume)
{
    // A positive scale is expanded to scale 0, and a fraction is rounded half to even: 2.5 gives
    // 2, 3.5 gives 4, 2.6 gives 3, and -2.5 gives -2.
    const Decimal d = volume.rescaled(std::min(volume.scale, 0));
    if (d.scale == 0) {
        return d.units;
    }
    std::int64_t p = 1;
    for (int i = 0; i < -d.scale; ++i) {
        p *= 10;
    }
    // Division and remainder truncate toward zero, so r takes the sign of the units and the
    // rounding step moves q away from zero.
    std::int64_t q = d.units / p;
    const std::int64_t r = d.units % p;
    const std::int64_t dobro = 2 * (r < 0 ? -r : r);
    if (dobro > p || (dobro == p && q % 2 != 0)) {
        q += d.units < 0 ? -1 : 1;
    }
    return q;
}

std::string formulaDoPedido(const Ingrediente& ing)
{
    return ing.estacao + "." + ing.npedido + "." + ing.nformula;
}

std::string pedidoAVerificar(const Ingrediente& ing)
{
    return "Favor verificar o pedido nº " + formulaDoPedido(ing);
}

std::string mensagemVolume(const Ingrediente& ing, double q, std::int64_t v,
                           const std::string& classe, const std::string& erro)
{
    // The lines of the message are separated by a bare carriage return.
    const char cr = '\r';
    return pedidoAVerificar(ing) + cr + "( Qde * QdeCapsulas) / Volume Total : " + cr +
           "Qde: " + formatarReal(q) + cr + "Qde. Cápsulas: " + std::to_string(ing.qdeCapsulas) +
           cr + "Volume Total: " + std::to_string(v) + cr + cr + "Classe: " + classe + cr +
           "Erro: " + erro;
}

} // namespace regras

namespace {

// a × b units at `scale`, then at six places; refuses (DecimalForaDoAlcance)
// what 64 bits cannot hold instead of wrapping around.
Decimal produto(std::int64_t a, std::int64_t b, int scale = 0)
{
    const std::optional<std::int64_t> p = produtoExato(a, b);
    if (!p) {
        throw DecimalForaDoAlcance("O produto " + std::to_string(a) + " × " + std::to_string(b) +
                                   " não cabe em um número decimal.");
    }
    // The product is taken at `scale` and then set to six places, so whole counts and scaled
    // volumes come out at the same scale.
    return Decimal{*p, scale}.rescaled(-6);
}

} // namespace

std::optional<std::string> unidadeDoConsumo(const std::string& unidadeDigitada)
{
    // A blank or empty unit gives none. Mass and volume units give their base unit, "UN" gives
    // "un", and any other unit is kept in its compared form, cut to kUnidadeMedida.
    const std::string u = unidadeComparada(unidadeDigitada);
    if (u.empty()) {
        return std::nullopt;
    }
    if (const UnidadeMedida* m = unidadeMedida(u)) {
        return m->base;
    }
    if (u == "UN") {
        return "un";
    }
    return prefixoUtf8(u, tamanhos::kUnidadeMedida);
}

Consumo calcularConsumo(const Ingrediente& ing,
                        const std::function<void(const std::string&)>& aviso)
{
    Consumo c;
    // A: the ingredient's unit. Mass and volume by their fixed factors; any
    // other unit, or none, keeps the quantity as typed.
    c.unidadeMedida = unidadeDoConsumo(ing.unid);
    const UnidadeMedida* medida = unidadeMedida(unidadeComparada(ing.unid));
    // A known mass or volume is converted to its base unit before being set to six places.
    const Decimal passoA = regras::seisCasas(medida ? paraUnidadeBase(ing.qde, *medida) : ing.qde);

    // B: dilution.
    double d = ing.fatorDiluicao.toDouble();
    // A zero dilution factor counts as 1, so the quantity stays undiluted instead of being divided
    // by zero.
    if (d == 0) {
        d = 1;
    }
    const double q = passoA.toDouble() / d;
    c.qdePorUnid = regras::seisCasas(q);

    // C: the pharmaceutical form.
    const std::string f = maiusculasAscii(ing.formaFarma);
    // The formula's unit, as the ingredient's: blanks around it and case do not count.
    const std::string unidadeFormula = unidadeComparada(ing.unidadeFormula);
    const std::int64_t n = ing.qdeCapsulas;
    const std::int64_t r = ing.qdeRotulos;
    const std::int64_t v = regras::volumeArredondado(ing.volumeTotal);

    // The rows that divide by V. When V is 0 or the quotient does not fit the
    // column, QDEPORUNID keeps its diluted value and the user is told.
    const auto dividir = [&](double numerador) {
        const double vd = static_cast<double>(v);
        std::string classe;
        std::string erro;
        // The class and text follow the floating-point exceptions: 0/0 gives EInvalidOp, any other
        // x/0 gives EZeroDivide, and a quotient beyond kMaiorQuantidade gives EOverflow. Only the
        // success branch changes qdePorUnid.
        if (v == 0) {
            if (numerador == 0) {
                classe = "EInvalidOp";
                erro = "Invalid floating point operation";
            } else {
                classe = "EZeroDivide";
                erro = "Floating point division by zero";
            }
        } else if (std::fabs(numerador / vd) > tamanhos::kMaiorQuantidade) {
            classe = "EOverflow";
            erro = "Floating point overflow";
        } else {
            c.qdePorUnid = regras::seisCasas(numerador / vd);
            return;
        }
        if (aviso) {
            aviso(regras::mensagemVolume(ing, q, v, classe, erro));
        }
    };

    // The form is matched by slices of its uppercased text, and the first test that matches wins.
    // A form matching none of the tests, with a formula unit other than ML, MG or G, leaves
    // qdeUnidFarmac unset, so the total is 0.
    if (trechoUtf8(f, 3, 6) == "PSUL") {
        c.unidFarmac = "cap";
        c.qdeUnidFarmac = produto(n, r);
    } else if (trechoUtf8(f, 1, 4) == "COMP") {
        c.unidFarmac = "comp";
        c.qdeUnidFarmac = produto(n, r);
    } else if (trechoUtf8(f, 1, 4) == "XARO" || trechoUtf8(f, 1, 4) == "DOSE") {
        c.unidFarmac = "ml";
        // For syrups and doses, q for all N capsules is spread over V, and the count of units is V
        // × R.
        dividir(static_cast<double>(n) * q);
        c.qdeUnidFarmac = produto(v, r);
    } else if (unidadeFormula == "ML" || unidadeFormula == "MG") {
        c.unidFarmac = unidadeFormula == "ML" ? "ml" : "g";
        c.qdeUnidFarmac = produto(v, r);
        dividir(q);
    } else if (unidadeFormula == "G") {
        c.unidFarmac = "g";
        // The volume is kept at six or more places, so a fractional volume keeps its digits in the
        // count, unlike the rounded V used by the other branches.
        const Decimal vol = ing.volumeTotal.rescaled(std::min(ing.volumeTotal.scale, -6));
        c.qdeUnidFarmac = produto(vol.units, r, vol.scale);
        dividir(q);
    }

    // D: the total.
    const double unidades = c.qdeUnidFarmac ? c.qdeUnidFarmac->toDouble() : 0.0;
    c.qdeTotal = regras::seisCasas(c.qdePorUnid.toDouble() * unidades);
    return c;
}

} // namespace zandoval
