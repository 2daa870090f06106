// The stock cover: each total of a run beside its material's stock (read by
// LeituraEstoque.h), its days of cover and what to buy.
#pragma once

#include "ConsolidarConsumo.h"
#include "LeituraEstoque.h"
#include "ParamRelatorio.h"
#include "Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandoval {

// A material whose stock lasts fewer days than this is to be bought, unless
// where the report goes says otherwise (zandoval-batch --cobertura, the
// window's output options).
inline constexpr int kDiasCoberturaPadrao = 30;

// The days of cover as typed: a positive whole number of days, in digits
// only; none for anything else (the caller says kDiasCoberturaComoUsar).
std::optional<int> lerDiasCobertura(const std::string& texto);
inline constexpr const char* kDiasCoberturaComoUsar =
    "use um número inteiro de dias maior que zero";

// Decimal places of the days of cover, as the sheet shows them.
inline constexpr int kCasasCobertura = 1;

// One total of the run beside the stock of its material, every quantity in
// the total's unit. An empty figure is one that cannot be worked out; the
// note says why.
struct LinhaEstoque
{
    std::string materia;
    std::optional<std::string> unidade; // the total's
    Decimal consumo;
    std::optional<std::int64_t> dias;  // the days the averages divide by (diasDaMedia)
    std::optional<double> mediaPorDia; // consumo / dias
    std::optional<Decimal> estoque;
    std::optional<Decimal> critico;
    std::optional<Decimal> maximo;
    // The stock's days at the average a day of every total of its register
    // row: the exact quotient rounded (halves away from zero) to
    // kCasasCobertura places; 0 for a stock at or below zero. Whether it is
    // under the days asked is decided on this figure, so the sheet never
    // shows one side and decides the other.
    std::optional<Decimal> cobertura;
    // Its register row is to be bought (this row, or the row of the same
    // register that carries the purchase).
    bool aComprar = false;
    // What to buy, in the register's unit `unidadeCompra` ("g", "mg", "UI"),
    // rounded to that unit's places `casasCompra`.
    std::optional<Decimal> comprar;
    std::string unidadeCompra;
    int casasCompra = 0;
    // Why it is to be bought, with the figures ("Acaba em 12 dias; abaixo do
    // mínimo de 80 g"), on the row that carries the purchase.
    std::string motivo;
    std::string lista; // the controlled-substance list, for a controlled material
    std::string observacao;
};

// The totals beside their materials' stock: first those to buy, fewest days
// of cover first (ties in the totals' order), then those to buy without days
// of cover (nothing consumed, or a period without days, bought for the
// critical level); then the others the same way; then those without stock
// figures.
//
// A total finds its material by code (CODIGOINSUMO = CODIGO); where the code
// is empty or not in the register, by name exactly as stored; of several
// rows with that name, the one of the smallest code (and the note says so).
// The register's quantities are converted to the total's unit between units
// of mass (MCG, MG, G, KG) or of volume (ML, L), exactly; any other unit
// compares equal to the same text (the consumption's units are cut to five
// characters, so the register's are too). Units are compared without regard
// to case or surrounding blanks; anything else leaves the stock figures
// empty, with a note.
//
// The totals that find one register row (a material under two names with one
// code, or in two units such as mg and g) share its stock: their consumption,
// converted exactly to the register's unit, is added up, and each of them
// shows the days of cover of that sum. Whether the days are fewer than
// `diasCobertura` is decided on the figure shown (so 29,96 days show 30,0
// and are not to be bought).
//
// "Comprar" is the register's maximum less its stock (never below zero), in
// the register's unit, for a material at or below its critical level or
// whose stock covers fewer than `diasCobertura` days; 0 otherwise. Of the
// totals sharing a register row, only the first in the sheet's order carries
// it and its reason, and its note names the others; the others leave it
// empty and their note names that row (and whether it tells what to buy or
// only why not).
std::vector<LinhaEstoque> coberturaDoEstoque(const std::vector<TotalConsumo>& totais,
                                             const EstoqueLido& estoque,
                                             const std::optional<Date>& inicio,
                                             const std::optional<Date>& fim, int diasCobertura);

// Days from `inicio` to `fim`, both included; none without both dates or
// when the period ends before it starts.
std::optional<std::int64_t> diasNoPeriodo(const std::optional<Date>& inicio,
                                          const std::optional<Date>& fim);

// The days the averages a day divide by: those of the period, up to the day
// the stock was read where the period ends later (the days still to come
// have no orders yet); diasNoPeriodo otherwise.
std::optional<std::int64_t> diasDaMedia(const std::optional<Date>& inicio,
                                        const std::optional<Date>& fim, const Timestamp& lidoEm);

// Whether CONTROLADA marks a controlled substance ("S", "SIM", any case).
bool materiaControlada(const std::string& controlada);

} // namespace zandoval
