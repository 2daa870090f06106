#pragma once

#include "Value.h"

#include <functional>
#include <optional>
#include <string>

namespace zandoval {

// The quantity and unit rules that turn one ingredient line of a compounded
// formula into consumption figures.

// One ingredient line and its formula, as the loader reads them.
struct Ingrediente
{
    double qde = 0;               // COMPEDID.QDE
    std::string unid;             // COMPEDID.UNID
    Decimal fatorDiluicao;        // COMPEDID.FATORDILUICAO; 0 stands for 1
    std::string formaFarma;       // PEDIFORM.FORMAFARMA
    std::string unidadeFormula;   // PEDIFORM.UNIDADE
    std::int64_t qdeCapsulas = 0; // PEDIFORM.QDECAPSULAS: N
    std::int64_t qdeRotulos = 0;  // PEDIFORM.QDEROTULOS: R
    Decimal volumeTotal;          // PEDIFORM.VOLUMETOTAL
    // Identity of the formula, for the warning only.
    std::string estacao;
    std::string npedido;
    std::string nformula;
};

// The figures of one detail row. An empty optional is a column left NULL.
struct Consumo
{
    Decimal qdePorUnid{0, -6};                // QDEPORUNID, six places, never empty
    std::optional<std::string> unidadeMedida; // "g", "ml", "un" or a kept unit ("UI")
    std::optional<std::string> unidFarmac;    // "cap", "comp", "ml", "g"
    std::optional<Decimal> qdeUnidFarmac;     // six places
    Decimal qdeTotal{0, -6};                  // QDEPORUNID × QDEUNIDFARMAC, six places
};

// Steps A to D for one ingredient. The ingredient's unit, as compared (blanks
// around it and letter case do not count), decides its figures' unit: a mass
// (MCG, MG, G, KG) is counted in grams and a volume (ML, L) in millilitres, by
// their fixed factors; UN is "un"; any other unit (UI, GTS, ...) keeps its
// quantity in its own unit, in capitals, cut to the column's five characters.
// A line without a unit keeps its quantity with no unit: no total adds it.
// `aviso` receives the warning of the rows
// that divide by the total volume when that volume rounds to 0 (or the
// quotient does not fit the column): QDEPORUNID then keeps its diluted value
// and the row is still written. A figure beyond what an exact decimal of six
// places holds (about 9.2e12) throws DecimalForaDoAlcance; whether a figure
// fits its column is the caller's check.
Consumo calcularConsumo(const Ingrediente& ing,
                        const std::function<void(const std::string&)>& aviso);

// The unit a detail row gets for an ingredient unit as typed: "g", "ml", "un",
// the unit itself as compared (at most five characters), or none.
std::optional<std::string> unidadeDoConsumo(const std::string& unidadeDigitada);

namespace regras {
// Six decimal places, halves away from zero.
Decimal seisCasas(double v);
// The total volume rounded to a whole number, halves to the even neighbour.
std::int64_t volumeArredondado(const Decimal& volume);
// The formula as the messages name it: ESTACAO.NPEDIDO.NFORMULA.
std::string formulaDoPedido(const Ingrediente& ing);
// "Favor verificar o pedido nº ESTACAO.NPEDIDO.NFORMULA": how every message
// about one ingredient's figures begins.
std::string pedidoAVerificar(const Ingrediente& ing);
std::string mensagemVolume(const Ingrediente& ing, double q, std::int64_t v,
                           const std::string& classe, const std::string& erro);
} // namespace regras

} // namespace zandoval
