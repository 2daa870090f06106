/*
 * Fills a suite database with a generated month of compounding-pharmacy orders and a material
 * register whose stock is sized by those orders. A seeded Sorteio makes every random choice, so
 * the same seed and options reproduce the same sequence of draws. gerarAmostra works inside one
 * Transaction: it empties eight tables, writes the stores, stations, suppliers and unit
 * conversions, then draws orders, their formulas and component lines while summing what the
 * month's in-scope orders use of each material. Only after that does it write COMPONEN, with stock
 * derived from those sums, and commit. The static tables of materials, recipes, forms and weights
 * supply the drawn values, and materials are found by exact name.
 */
#include "GeradorAmostra.h"

#include "BulkInsert.h"
#include "Connection.h"
#include "Transaction.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandoval {

namespace {

using namespace std::chrono;

// A small deterministic generator; its numbers do not depend on the standard
// library's distributions.
class Sorteio
{
public:
    // Seeds a std::mt19937_64, whose output sequence the standard fixes, so a given seed yields
    // the same numbers on any conforming library.
    explicit Sorteio(std::uint64_t semente)
        : m_motor(semente)
    {
    }
    // Whole number in [a, b].
    int entre(int a, int b)
    {
        // Reduces one 64-bit draw modulo the range size b - a + 1 and offsets it by a. Requires a
        // <= b. For example, entre(1, 5) takes draw % 5, which is 0 to 4, and adds 1.
        return a + static_cast<int>(m_motor() % static_cast<std::uint64_t>(b - a + 1));
    }
    double real(double a, double b)
    {
        // Keeps the top 53 bits of one draw and scales them by 2^-53, giving a uniform value in
        // [0, 1) that is then mapped to [a, b). The upper bound b itself is not reached.
        return a + (b - a) * static_cast<double>(m_motor() >> 11) * 0x1.0p-53;
    }
    // Because real(0, 1) is below 1, p >= 1 is always true and p <= 0 is never true.
    bool chance(double p) { return real(0, 1) < p; }
    // Picks an index by weight.
    template <class Pesos> std::size_t peso(const Pesos& pesos)
    {
        // Draws r uniformly below the weight total, then walks the weights, subtracting each until
        // r falls inside one. A zero weight is never picked, and the total must be at least 1. For
        // example, with {45, 30, 17, 8} and r = 50, index 0 fails, r becomes 5, and 5 < 30 returns
        // index 1.
        int total = 0;
        for (int p : pesos) {
            total += p;
        }
        int r = entre(0, total - 1);
        for (std::size_t i = 0; i < pesos.size(); ++i) {
            if (r < pesos[i]) {
                return i;
            }
            r -= pesos[i];
        }
        // With non-negative weights and a positive total, the loop returns before reaching here.
        return pesos.size() - 1;
    }
    // One of the values of a list that ends at its first 0.
    double umDe(const std::array<double, 4>& valores)
    {
        // Counts the leading non-zero entries, which are the usable choices, then picks one
        // uniformly. An initializer such as {0.5, 1, 2} leaves the fourth entry 0, so n = 3 and
        // entre(0, 2) chooses among them. The first entry must be non-zero, or entre gets an empty
        // range.
        int n = 0;
        while (n < 4 && valores[static_cast<std::size_t>(n)] != 0) {
            ++n;
        }
        return valores[static_cast<std::size_t>(entre(0, n - 1))];
    }

private:
    // The single source of randomness. The order in which callers draw from it is part of the
    // output: moving or adding a draw shifts every value after it.
    std::mt19937_64 m_motor;
};

// One register entry. Its index in materiais() becomes its code "MP" + (1000 + index), both in
// COMPEDID and in COMPONEN.
struct Material
{
    // Lookup key for gerarAmostra's name index. When two entries share a name, emplace keeps only
    // the first.
    const char* nome;
    const char* unidade;  // the unit formulas write it in
    const char* cadastro; // the register's unit (COMPONEN.UNID): how it is bought and stocked
    const char* grupo;    // nullptr: no group
    const char* dcb;      // nullptr: none
    // An empty string counts as not controlled: gerarAmostra tests the first character for
    // CONTROLADA, and tipoReceita returns "".
    const char* lista;    // controlled-substance list; "" for none
};

// The material register: names as the suite stores them, accents included.
const std::vector<Material>& materiais()
{
    // The order of entries is significant: inserting or removing one renumbers the MP codes of
    // every material after it. The vector is built once, on first call.
    static const std::vector<Material> lista = {
        {"Ácido Fólico", "MG", "G", "MP", "00215", ""},
        {"Ácido Ascórbico (Vitamina C)", "MG", "KG", "MP", "00198", ""},
        {"Ácido Hialurônico", "G", "G", "MP", "00231", ""},
        {"Ácido Glicólico", "ML", "ML", "MP", "00224", ""},
        {"Ácido Salicílico", "G", "G", "MP", "00243", ""},
        {"Ácido Retinoico", "G", "G", "MP", "00240", ""},
        {"Ácido Kójico", "G", "G", "MP", nullptr, ""},
        {"Alendronato de Sódio", "MG", "G", "MP", "00412", ""},
        {"Alopurinol", "MG", "G", "MP", "00438", ""},
        {"Alprazolam", "MG", "G", "MP", "00445", "B1"},
        {"Amitriptilina Cloridrato", "MG", "G", "MP", "00561", "C1"},
        {"Anastrozol", "MG", "G", "MP", "00640", ""},
        {"Arginina", "MG", "KG", "MP", nullptr, ""},
        {"Base Creme Não Iônico", "G", "KG", "BASE", nullptr, ""},
        {"Base Gel de Natrosol", "G", "KG", "BASE", nullptr, ""},
        {"Base Shampoo Neutro", "ML", "L", "BASE", nullptr, ""},
        {"Biotina", "MCG", "G", "MP", "01362", ""},
        {"Bupropiona Cloridrato", "MG", "G", "MP", "01468", "C1"},
        {"Cafeína Anidra", "MG", "G", "MP", "01553", ""},
        {"Cálcio Quelato", "MG", "KG", "MP", nullptr, ""},
        {"Cápsula Gelatinosa Incolor", "UN", "UN", "EMB", nullptr, ""},
        {"Carbonato de Cálcio", "MG", "KG", "MP", "01719", ""},
        {"Cetoconazol", "G", "G", "MP", "02011", ""},
        {"Cianocobalamina (Vitamina B12)", "MCG", "MG", "MP", "02125", ""},
        {"Citalopram Bromidrato", "MG", "G", "MP", "02169", "C1"},
        {"Clonazepam", "MG", "G", "MP", "02250", "B1"},
        {"Coenzima Q10", "MG", "G", "MP", nullptr, ""},
        {"Colágeno Hidrolisado", "G", "KG", "MP", nullptr, ""},
        {"Creatina Monoidratada", "G", "KG", "MP", nullptr, ""},
        {"Cromo Picolinato", "MCG", "G", "MP", nullptr, ""},
        {"Dexametasona", "MG", "G", "MP", "02876", ""},
        {"Diazepam", "MG", "G", "MP", "02934", "B1"},
        {"Espironolactona", "MG", "G", "MP", "03599", ""},
        {"Excipiente para Cápsulas", "G", "KG", "EXC", nullptr, ""},
        {"Extrato Seco de Ginkgo Biloba", "MG", "G", "MP", nullptr, ""},
        {"Extrato Seco de Castanha da Índia", "MG", "G", "MP", nullptr, ""},
        {"Finasterida", "MG", "G", "MP", "04086", ""},
        {"Fluoxetina Cloridrato", "MG", "G", "MP", "04165", "C1"},
        {"Glicerina", "ML", "L", "MP", "04473", ""},
        {"Glucosamina Sulfato", "MG", "KG", "MP", nullptr, ""},
        {"Hidroquinona", "G", "G", "MP", "04709", ""},
        {"Ibuprofeno", "MG", "G", "MP", "04766", ""},
        {"Levotiroxina Sódica", "MCG", "MG", "MP", "05362", ""},
        {"Magnésio Quelato", "MG", "KG", "MP", nullptr, ""},
        {"Melatonina", "MG", "G", "MP", nullptr, ""},
        {"Metformina Cloridrato", "MG", "KG", "MP", "05792", ""},
        {"Metilfenidato Cloridrato", "MG", "G", "MP", "05866", "A3"},
        {"Metilparabeno", "MG", "G", "MP", "05877", ""},
        {"Minoxidil", "G", "G", "MP", "06077", ""},
        {"Nistatina", "UI", "UI", "MP", "06430", ""},
        {"Ômega 3", "MG", "KG", "MP", nullptr, ""},
        {"Óleo de Amêndoas Doces", "ML", "L", "MP", nullptr, ""},
        {"Óleo Mineral", "ML", "L", "MP", "06646", ""},
        {"Omeprazol", "MG", "G", "MP", "06686", ""},
        {"Pantenol", "G", "G", "MP", "06882", ""},
        {"Paracetamol", "MG", "KG", "MP", "06827", ""},
        {"Picolinato de Zinco", "MG", "G", "MP", nullptr, ""},
        {"Piridoxina Cloridrato (Vitamina B6)", "MG", "G", "MP", "07219", ""},
        {"Progesterona", "MG", "G", "MP", "07399", ""},
        {"Propranolol Cloridrato", "MG", "G", "MP", "07427", ""},
        {"Resveratrol", "MG", "G", "MP", nullptr, ""},
        {"Sacarina Sódica", "MG", "G", "MP", "07725", ""},
        {"Sertralina Cloridrato", "MG", "G", "MP", "07943", "C1"},
        {"Sibutramina Cloridrato", "MG", "G", "MP", "07981", "B2"},
        {"Sinvastatina", "MG", "G", "MP", "07987", ""},
        {"Sulfato Ferroso", "MG", "KG", "MP", "08101", ""},
        {"Tiamina Cloridrato (Vitamina B1)", "MG", "G", "MP", "08465", ""},
        {"Ureia", "G", "KG", "MP", "08867", ""},
        {"Vaselina Sólida", "G", "KG", "BASE", nullptr, ""},
        {"Vitamina A Palmitato", "UI", "UI", "MP", "09070", ""},
        {"Vitamina D3 (Colecalciferol)", "UI", "UI", "MP", "09072", ""},
        {"Vitamina E (Acetato de Tocoferol)", "MG", "G", "MP", "09074", ""},
        {"Xarope Simples", "ML", "L", "BASE", "08989", ""},
        {"Zinco Quelato", "MG", "G", "MP", nullptr, ""},
        {"Água Purificada", "ML", "L", "", nullptr, ""},
        {"Essência de Morango", "ML", "ML", "", nullptr, ""},
        // Two materials that share a DCB: the second is refused by INSUMOS.
        {"Cafeína Citrato", "MG", "G", "MP", "01553", ""},
        // Resale and homeopathic items never reach the material list.
        {"Protetor Solar FPS 50 (Revenda)", "UN", "UN", "REV", "99001", ""},
        {"Arnica Montana CH6", "ML", "ML", "HOM", "99002", ""},
        {"Material Sem Grupo", "MG", "G", nullptr, "99003", ""},
        // A name longer than INSUMOS.DESCRICAO's 60 characters.
        {"Extrato Glicólico de Camomila, Calêndula e Hamamélis (Associação Padronizada)", "ML",
         "ML", "MP", "99004", ""},
    };
    return lista;
}

// The prescription a controlled list asks for.
const char* tipoReceita(const std::string& lista)
{
    // Maps the lists the register uses to a prescription type. Any other list, including "", gives
    // "".
    if (lista == "A3") {
        return "A";
    }
    if (lista == "B1") {
        return "B";
    }
    if (lista == "B2") {
        return "B2";
    }
    if (lista == "C1") {
        return "C";
    }
    return "";
}

// One material of a formula and the amounts it is prescribed in, in the
// material's own unit: per capsule or tablet, per gram or millilitre of a
// cream or lotion, per dose of a syrup or of drops. The list ends at its
// first 0.
struct Item
{
    // Must match a Material::nome exactly, or gerarAmostra's lookup throws std::logic_error while
    // generating.
    const char* materia;
    // Up to four alternatives. Unused slots are zero, and umDe stops at the first zero.
    std::array<double, 4> quantidades;
};

// peso is a draw weight relative to the other entries of the same list, not a probability.
struct Receita
{
    int peso;
    std::vector<Item> itens;
};

// Capsules as prescribed, the dose per capsule.
const std::vector<Receita>& capsulas()
{
    // Amounts are per capsule in the material's formula unit: Finasterida {1} in MG is 1 mg per
    // capsule. Multi-item entries are drawn as one recipe, with each item's dose chosen
    // independently.
    static const std::vector<Receita> lista = {
        {8, {{"Finasterida", {1}}}},
        {5, {{"Clonazepam", {0.5, 1, 2}}}},
        {3, {{"Diazepam", {5, 10}}}},
        {4, {{"Alprazolam", {0.25, 0.5, 1}}}},
        {8, {{"Fluoxetina Cloridrato", {10, 20, 40}}}},
        {6, {{"Sertralina Cloridrato", {25, 50, 100}}}},
        {3, {{"Citalopram Bromidrato", {20}}}},
        {3, {{"Amitriptilina Cloridrato", {10, 25}}}},
        {2, {{"Bupropiona Cloridrato", {150}}}},
        {3, {{"Sibutramina Cloridrato", {10, 15}}}},
        {2, {{"Cafeína Anidra", {100, 200}}, {"Arginina", {300, 500}}}},
        {3, {{"Metformina Cloridrato", {500}}}},
        {3, {{"Sinvastatina", {10, 20, 40}}}},
        {4, {{"Omeprazol", {20, 40}}}},
        {5, {{"Levotiroxina Sódica", {25, 50, 75, 100}}}},
        {2, {{"Anastrozol", {1}}}},
        {3, {{"Espironolactona", {25, 50, 100}}}},
        {2, {{"Propranolol Cloridrato", {10, 40}}}},
        {2, {{"Alopurinol", {100, 300}}}},
        {1, {{"Alendronato de Sódio", {10}}}},
        {1, {{"Metilfenidato Cloridrato", {10, 20}}}},
        {4, {{"Melatonina", {0.5, 3, 5}}}},
        {1, {{"Dexametasona", {0.5, 4}}}},
        {2, {{"Progesterona", {100, 200}}}},
        {1, {{"Ibuprofeno", {200, 400}}}},
        {1, {{"Paracetamol", {500}}}},
        {3,
         {{"Coenzima Q10", {100}},
          {"Resveratrol", {50, 100}},
          {"Vitamina E (Acetato de Tocoferol)", {100, 200}}}},
        {3, {{"Extrato Seco de Ginkgo Biloba", {80, 120}}, {"Extrato Seco de Castanha da Índia", {250}}}},
        {2, {{"Glucosamina Sulfato", {500}}}},
        {4,
         {{"Biotina", {300, 2500, 5000}},
          {"Zinco Quelato", {15, 30}},
          {"Cianocobalamina (Vitamina B12)", {500, 1000}},
          {"Piridoxina Cloridrato (Vitamina B6)", {25}}}},
        {3,
         {{"Tiamina Cloridrato (Vitamina B1)", {50, 100}},
          {"Piridoxina Cloridrato (Vitamina B6)", {25, 50}},
          {"Cianocobalamina (Vitamina B12)", {500, 1000}},
          {"Ácido Fólico", {0.4, 1}}}},
        {2, {{"Ácido Fólico", {1, 5}}}},
        {8, {{"Vitamina D3 (Colecalciferol)", {1000, 2000, 5000, 10000}}}},
        {2, {{"Vitamina A Palmitato", {5000, 10000}}, {"Vitamina E (Acetato de Tocoferol)", {100, 200}}}},
        {3, {{"Ácido Ascórbico (Vitamina C)", {250, 500}}, {"Zinco Quelato", {15, 30}}}},
        {2, {{"Cálcio Quelato", {250, 400}}, {"Vitamina D3 (Colecalciferol)", {400, 1000}}}},
        {2, {{"Carbonato de Cálcio", {500}}, {"Vitamina D3 (Colecalciferol)", {400}}}},
        {2, {{"Magnésio Quelato", {200, 300}}}},
        {1, {{"Cromo Picolinato", {100, 200}}}},
        {1, {{"Picolinato de Zinco", {25, 50}}}},
        {2, {{"Sulfato Ferroso", {200}}, {"Ácido Fólico", {0.4, 1}}}},
        {1, {{"Creatina Monoidratada", {0.5}}}},
        {1, {{"Colágeno Hidrolisado", {0.5}}}},
        {2, {{"Ômega 3", {500}}}},
        {1, {{"Cafeína Citrato", {60}}}},
    };
    return lista;
}

// Creams, gels, ointments, lotions and shampoos, the amount per gram or
// millilitre; `formas` names the forms it is made in (C creme, P pomada,
// G gel, L loção, S shampoo).
struct Topico
{
    // Relative draw weight among the topical recipes that allow the chosen form.
    int peso;
    // A recipe whose string lacks the form's letter gets weight 0 for that form.
    const char* formas;
    std::vector<Item> itens;
};

const std::vector<Topico>& topicos()
{
    // Amounts are per gram or millilitre and are multiplied by the container size when drawn. For
    // example, Hidroquinona 0.02 G in a 30 g cream becomes 0.6 g. Nistatina is counted in UI, so
    // it adds nothing to the mass that the base makes up.
    static const std::vector<Topico> lista = {
        {4, "CG", {{"Hidroquinona", {0.02, 0.04}}, {"Ácido Retinoico", {0.00025, 0.0005}}}},
        {2, "CG", {{"Ácido Kójico", {0.01, 0.02}}, {"Ácido Glicólico", {0.05, 0.08}}}},
        {4,
         "CL",
         {{"Ureia", {0.05, 0.1, 0.2}},
          {"Pantenol", {0.02}},
          {"Óleo de Amêndoas Doces", {0.03, 0.05}}}},
        {2, "CG", {{"Ácido Hialurônico", {0.005, 0.01}}, {"Vitamina E (Acetato de Tocoferol)", {10, 20}}}},
        {3, "CS", {{"Cetoconazol", {0.02}}}},
        {2, "CP", {{"Nistatina", {100000}}}},
        {2, "PS", {{"Ácido Salicílico", {0.02, 0.03, 0.05}}}},
        {3,
         "L",
         {{"Minoxidil", {0.03, 0.05}},
          {"Extrato Glicólico de Camomila, Calêndula e Hamamélis (Associação Padronizada)",
           {0.02, 0.05}}}},
        {2, "L", {{"Glicerina", {0.03, 0.05}}, {"Óleo Mineral", {0.05, 0.1}}}},
    };
    return lista;
}

// Syrups (X, the amount per dose of 5 ml) and drops or suspensions taken by
// the millilitre (D), made up to volume with `veiculo`.
struct Liquido
{
    int peso;
    // 'X' for syrups or 'D' for drops; gerarAmostra zeroes the weight of entries whose letter does
    // not match the drawn form.
    char forma;
    // Looked up by name in the register to fill the dose up to volume.
    const char* veiculo;
    // When true, saccharin and strawberry essence are added per dose.
    bool adocado;
    std::vector<Item> itens;
};

const std::vector<Liquido>& liquidos()
{
    // Amounts are per dose (5 ml for a syrup, 1 ml for drops), because these items are drawn with
    // a multiplier of 1.
    static const std::vector<Liquido> lista = {
        {3, 'X', "Água Purificada", true, {{"Sulfato Ferroso", {40, 125}}}},
        {2, 'X', "Água Purificada", true, {{"Ácido Ascórbico (Vitamina C)", {100, 200}}}},
        {2,
         'X',
         "Água Purificada",
         true,
         {{"Tiamina Cloridrato (Vitamina B1)", {5}},
          {"Piridoxina Cloridrato (Vitamina B6)", {2}},
          {"Cianocobalamina (Vitamina B12)", {10}}}},
        {3, 'D', "Água Purificada", false, {{"Nistatina", {100000}}, {"Glicerina", {0.1, 0.2}}}},
        {3, 'D', "Óleo Mineral", false, {{"Vitamina D3 (Colecalciferol)", {2000, 4000}}}},
        {2, 'D', "Água Purificada", true, {{"Paracetamol", {100, 200}}}},
    };
    return lista;
}

// Selects the branch that builds a formula's lines and its counts.
enum class Tipo
{
    Capsula,
    Comprimido,
    Topico,
    Xarope,
    Dose
};

struct Forma
{
    // Written as PEDIFORM.FORMAFARMA. Capsules appear under two spellings, both of which produce
    // capsule formulas.
    const char* nome;
    // Written as PEDIFORM.UNIDADE as it stands, so the case differs between forms ("ML" against
    // "ml").
    const char* unidade;
    Tipo tipo;
    char letra; // the topical form's letter in Topico::formas
};

// Parallel to kPesoFormas, index for index.
const std::array<Forma, 10> kFormas = {{
    {"Cápsula", "", Tipo::Capsula, 0},
    {"CAPSULA", "", Tipo::Capsula, 0},
    {"Comprimido", "", Tipo::Comprimido, 0},
    {"Creme", "G", Tipo::Topico, 'C'},
    {"Pomada", "G", Tipo::Topico, 'P'},
    {"Gel", "G", Tipo::Topico, 'G'},
    {"Loção", "ML", Tipo::Topico, 'L'},
    {"Shampoo", "ml", Tipo::Topico, 'S'},
    {"Xarope", "ML", Tipo::Xarope, 0},
    {"Dose", "ML", Tipo::Dose, 0},
}};
// The weights total 100, so the two capsule spellings together take 60 in 100 formulas.
const std::array<int, 10> kPesoFormas = {48, 12, 3, 12, 3, 6, 5, 3, 5, 3};

// The base each topical form is made up to weight or volume with.
const char* baseDoTopico(char letra)
{
    // The lotion letter 'L' falls to the default and is made up with Água Purificada. Each
    // returned name must exist in the register.
    switch (letra) {
    case 'C':
        return "Base Creme Não Iônico";
    case 'P':
        return "Vaselina Sólida";
    case 'G':
        return "Base Gel de Natrosol";
    case 'S':
        return "Base Shampoo Neutro";
    default:
        return "Água Purificada";
    }
}

// What a quantity in a unit is in grams, millilitres, units or its own unit:
// the factor, and the unit it gives.
struct Medida
{
    double fator;
    const char* base;
};

// Converts a formula or register unit into g, ml, units or UI. For example, MCG gives factor 1e-6,
// so 500 MCG is 0.0005 g. UN maps to "un"; UI and any unrecognised spelling map to "UI" with
// factor 1.
Medida medida(const std::string& unidade)
{
    if (unidade == "MCG") {
        return {1e-6, "g"};
    }
    if (unidade == "MG") {
        return {1e-3, "g"};
    }
    if (unidade == "G") {
        return {1, "g"};
    }
    if (unidade == "KG") {
        return {1e3, "g"};
    }
    if (unidade == "ML") {
        return {1, "ml"};
    }
    if (unidade == "L") {
        return {1e3, "ml"};
    }
    return {1, unidade == "UN" ? "un" : "UI"};
}

// A quantity as the order line writes it: mostly in the material's own unit,
// now and then in another spelling or another unit of the same kind, and very
// rarely without a unit at all (the unit empty or missing).
struct Escrita
{
    // Holds a null Value, an empty string or a spelling, which lets the order line carry no unit
    // in two distinct ways.
    Value unidade;
    double quantidade;
};

// One draw r chooses the spelling through cumulative thresholds. For MG: below 0.001 no unit (a
// null below 0.0005, otherwise empty); up to 0.05 "mg"; up to 0.07 "Mg"; up to 0.08 MCG with the
// quantity times 1000; up to 0.085 "MG " with a trailing space; otherwise "MG".
Escrita escrever(Sorteio& s, const std::string& unidade, double q)
{
    const double r = s.real(0, 1);
    if (r < 0.001) {
        return {r < 0.0005 ? Value() : Value(std::string()), q};
    }
    if (unidade == "MG") {
        if (r < 0.05) {
            return {std::string("mg"), q};
        }
        if (r < 0.07) {
            return {std::string("Mg"), q};
        }
        if (r < 0.08) {
            return {std::string("MCG"), q * 1000};
        }
        if (r < 0.085) {
            return {std::string("MG "), q};
        }
    } else if (unidade == "G") {
        if (r < 0.04) {
            return {std::string("g"), q};
        }
        if (r < 0.05) {
            return {std::string("KG"), q / 1000};
        }
    } else if (unidade == "ML") {
        if (r < 0.04) {
            return {std::string("ml"), q};
        }
        if (r < 0.05) {
            return {std::string("L"), q / 1000};
        }
    } else if (r < 0.03) {
        std::string minusculas = unidade;
        std::transform(minusculas.begin(), minusculas.end(), minusculas.begin(),
                       [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        return {minusculas, q};
    }
    return {unidade, q};
}

double arredondar(double v, double passo)
{
    // Rounds to the nearest multiple of passo. For example, 0.1234 with a step of 0.001 gives
    // 0.123, subject to binary floating-point representation.
    return std::round(v / passo) * passo;
}


// Parallel to kPesoTipos, whose weights total 100. Only "Pedido" orders count toward the
// register's consumption.
const std::array<const char*, 5> kTipos = {"Pedido", "Orçam", "Repos", "Cancel", "Próprio"};
const std::array<int, 5> kPesoTipos = {80, 12, 4, 3, 1};

struct Fornecedor
{
    const char* codigo;
    // COMPEDID.FORNECEDOR receives this short name, while FORNECED.NOME receives it with " Ltda."
    // appended.
    const char* fantasia;
    const char* cnpj;
};
const std::array<Fornecedor, 9> kFornecedores = {{
    {"0001", "D'Ávila Insumos", "12345678000190"},
    {"0002", "Farmos Química", "23456789000101"},
    {"0003", "Pharma Nostra", "34567890000112"},
    {"0004", "Galena Química", "45678901000123"},
    {"0005", "Fagron do Brasil", "56789012000134"},
    {"0006", "Distribuidora D'Oeste", "67890123000145"},
    {"0007", "Viafarma", "78901234000156"},
    {"0008", "Infinity Pharma", "89012345000167"},
    {"0009", "Embrafarma", "90123456000178"},
}};

// gerarAmostra indexes this array with entre(0, 15), so resizing it requires changing that bound.
const std::array<const char*, 16> kNomes = {
    "Ana Paula Conceição",     "José Antônio da Silva",     "Maria das Graças Souza",
    "João Batista Araújo",     "Francisca Lúcia Gonçalves", "Antônio Carlos Ribeiro",
    "Luíza Helena Magalhães",  "Sebastião Ferreira",        "Conceição Aparecida Lima",
    "Raimundo Nonato Pereira", "Fátima Regina Assunção",    "Paulo Sérgio D'Almeida",
    "Beatriz Simões Falcão",   "Márcio Luís Guimarães",     "Tânia Cristina Brandão",
    "Zoé Inês Monteiro"};
// Indexed with entre(0, 7), which must match the eight entries.
const std::array<const char*, 8> kMedicos = {
    "Dr. Rogério Mendonça",     "Dra. Cláudia Vasconcelos",   "Dr. Luís Fernando Peçanha",
    "Dra. Patrícia Lustosa",    "Dr. Joaquim Nabuco Tavares", "Dra. Irene D'Ávila",
    "Dr. Fábio Júnior Quintão", "Dra. Sônia Maria Brás"};
// kPagamentos and kVendedores are each indexed with entre(0, 4).
const std::array<const char*, 5> kPagamentos = {"Dinheiro", "Cartão de Crédito", "Cartão de Débito",
                                                "Pix", "Convênio"};
const std::array<const char*, 5> kVendedores = {"Joana", "Márcia", "Sérgio", "Luciana", "Otávio"};

// Where orders are taken: the Matriz's two counters and its laboratory, the
// Filial's two counters, and a counter since taken out of ESTACOES whose
// orders are still in the base (no store claims them).
struct Estacao
{
    const char* codigo;
    int peso;
    // Each station's counter starts here and is pre-incremented, so its first order is numbered
    // primeiroPedido + 1.
    int primeiroPedido;
    // False for station 06: it is left out of ESTACOES, and its orders are excluded from
    // consumption.
    bool cadastrada;
};
// The weights total 100, giving station 06 about 2 orders in 100.
const std::array<Estacao, 6> kEstacoes = {{
    {"01", 34, 1000, true},
    {"02", 18, 5000, true},
    {"03", 6, 9000, true},
    {"04", 24, 100, true},
    {"05", 16, 3000, true},
    {"06", 2, 700, false},
}};

// Builds a string of n random decimal digits, keeping leading zeros; n = 0 gives an empty string.
std::string digitos(Sorteio& s, int n)
{
    std::string d;
    for (int i = 0; i < n; ++i) {
        d.push_back(static_cast<char>('0' + s.entre(0, 9)));
    }
    return d;
}

// About 5% of dates fall outside the month: half of those 1–5 days before its first day, half 1–5
// days after its last. Otherwise the day is uniform over the month, so a 30-day month draws
// entre(1, 30).
Date diaDoPeriodo(Sorteio& s, int ano, int mes)
{
    const year_month ym{year{ano}, month{static_cast<unsigned>(mes)}};
    // Mostly inside the month; some orders on the days just around it.
    if (s.chance(0.05)) {
        const sys_days primeiro{ym / day{1}};
        const sys_days d = s.chance(0.5) ? primeiro - days{s.entre(1, 5)}
                                         : sys_days{ym / last} + days{s.entre(1, 5)};
        return Date{d};
    }
    const unsigned ultimo = static_cast<unsigned>((ym / last).day());
    return Date{ym / day{static_cast<unsigned>(s.entre(1, static_cast<int>(ultimo)))}};
}

// Keeps the list's order, so an index returned by Sorteio::peso addresses the same list.
template <class Lista> std::vector<int> pesos(const Lista& lista)
{
    std::vector<int> p;
    for (const auto& x : lista) {
        p.push_back(x.peso);
    }
    return p;
}

// One material of a formula as drawn: its quantity in the material's own
// unit, undiluted.
struct Linha
{
    // Index into materiais().
    std::size_t materia;
    // In the material's formula unit, for one dispensed unit: a capsule, a dose or a whole
    // container.
    double quantidade;
};

// The step a register quantity is kept to, in the register's unit.
double passoDoCadastro(const std::string& unidade)
{
    if (unidade == "MG" || unidade == "UN") {
        return 1;
    }
    if (unidade == "UI") {
        return 1000;
    }
    if (unidade == "ML") {
        return 0.1;
    }
    return 0.001; // G, KG, L
}

} // namespace

// Fills resumo with counts of orders, formulas and component lines. Every write goes through one
// Transaction that is committed only at the end, so an exception such as the logic_error for an
// unknown material leaves the commit unreached.
ResumoAmostra gerarAmostra(Connection& suite, const OpcoesAmostra& opcoes)
{
    Sorteio s(opcoes.semente);
    ResumoAmostra resumo;
    const auto& mats = materiais();
    // Name to index, in order to turn the recipe tables' names into register indices.
    std::map<std::string, std::size_t> indice;
    for (std::size_t i = 0; i < mats.size(); ++i) {
        indice.emplace(mats[i].nome, i);
    }
    const auto materia = [&](const char* nome) {
        const auto it = indice.find(nome);
        if (it == indice.end()) {
            throw std::logic_error(std::string("material fora do cadastro da amostra: ") + nome);
        }
        return it->second;
    };

    // Emptying the eight tables first makes a rerun replace the previous sample instead of adding
    // to it.
    Transaction t(suite);
    for (const char* tabela : {"COMPEDID", "PEDIFORM", "PEDIDOS", "CONVUNID", "FORNECED",
                               "COMPONEN", "ESTACOES", "DADOSGER"}) {
        t.execute(std::string("delete from ") + tabela);
    }

    // Stores are keyed by the kLojaMatriz and kLojaFilial constants, which the stations' CNPJ
    // column references.
    BulkInsert dados(t, "DADOSGER", {"CGC", "FARMACIA", "FIRMA", "CIDADE", "ESTADO"});
    dados.add({kLojaMatriz, "Farmácia de Manipulação Fórmula Certa", "Fórmula Certa Ltda.",
               "São Paulo", "SP"});
    dados.add(
        {kLojaFilial, "Fórmula Certa - Filial Jardins", "Fórmula Certa Ltda.", "São Paulo", "SP"});
    dados.flush();

    // Only stations 01 to 05 are registered, matching the cadastrada flags in kEstacoes.
    BulkInsert estacoes(t, "ESTACOES", {"ESTACAO", "DATBASNAM", "TIPO", "USUARIO", "CNPJ"});
    estacoes.add({"01", "Area01", "Balcão", opcoes.usuario, kLojaMatriz});
    estacoes.add({"02", "Area02", "Balcão", "atendente2", kLojaMatriz});
    estacoes.add({"03", "Area03", "Laboratório", "laboratorio", kLojaMatriz});
    estacoes.add({"04", "Area04", "Balcão", "filial", kLojaFilial});
    estacoes.add({"05", "Area05", "Balcão", "atendente5", kLojaFilial});
    estacoes.flush();

    BulkInsert forneced(t, "FORNECED", {"CODIGO", "NOME", "NOMEFANTASIA", "CNPJ", "CIDADE"});
    for (const auto& f : kFornecedores) {
        forneced.add(
            {f.codigo, std::string(f.fantasia) + " Ltda.", f.fantasia, f.cnpj, "São Paulo"});
    }
    forneced.flush();

    // The suite's conversions as a pharmacy keeps them; the litre's row was
    // typed with a zero missing.
    BulkInsert convunid(t, "CONVUNID", {"UNIDORIG", "UNIDDEST", "DIVISOR"});
    convunid.add({"MG", "g", 0.001});
    convunid.add({"MCG", "g", 0.000001});
    convunid.add({"mg", "g", 0.001});
    convunid.add({"KG", "g", 1000.0});
    convunid.add({"L", "ml", 100.0});
    convunid.flush();

    // The value order in each add below must follow these column lists.
    BulkInsert pedidos(t, "PEDIDOS",
                       {"ESTACAO", "NPEDIDO", "NOME", "FONE", "MEDICO", "CRM",
                        "CONSELHOPROFISSIONAL", "UFCONSELHO", "DATAPEDIDO", "TIPOPEDIDO",
                        "FORMAPAGAMENTO", "VENDEDOR", "QDEFORMULAS"});
    BulkInsert pediform(t, "PEDIFORM",
                        {"ESTACAO", "NPEDIDO", "NFORMULA", "FORMAFARMA", "PRECOFORMULA",
                         "QDECAPSULAS", "QDEROTULOS", "VOLUMETOTAL", "UNIDADE"});
    BulkInsert compedid(t, "COMPEDID",
                        {"ESTACAO", "NPEDIDO", "NFORMULA", "COMPONENTE", "QDE", "UNID",
                         "CODIGOCOMP", "LOTE", "FORNECEDOR", "FATORDILUICAO"});

    // Each weight vector stays parallel to its list, so a drawn index addresses the recipe
    // directly.
    const std::vector<int> pesoCapsulas = pesos(capsulas());
    const std::vector<int> pesoLiquidos = pesos(liquidos());
    // Resolving the fixed materials before any order is drawn means a renamed entry fails at once.
    const std::size_t excipiente = materia("Excipiente para Cápsulas");
    const std::size_t casca = materia("Cápsula Gelatinosa Incolor");
    const std::size_t conservante = materia("Metilparabeno");
    const std::size_t sacarina = materia("Sacarina Sódica");
    const std::size_t essencia = materia("Essência de Morango");
    const std::size_t xaropeSimples = materia("Xarope Simples");
    const std::size_t levotiroxina = materia("Levotiroxina Sódica");
    const std::size_t clonazepam = materia("Clonazepam");

    // What the month's orders of type Pedido at the stores' stations use of
    // each material, in grams, millilitres, units or UI: the register's stock
    // is sized by it.
    std::vector<double> consumo(mats.size(), 0.0);
    // Next order number per station, indexed like kEstacoes.
    std::array<int, kEstacoes.size()> numero{};
    for (std::size_t e = 0; e < kEstacoes.size(); ++e) {
        numero[e] = kEstacoes[e].primeiroPedido;
    }
    std::vector<int> pesoEstacoes;
    for (const auto& e : kEstacoes) {
        pesoEstacoes.push_back(e.peso);
    }
    for (int p = 0; p < opcoes.pedidos; ++p) {
        const std::size_t e = s.peso(pesoEstacoes);
        const std::string estacao = kEstacoes[e].codigo;
        const int npedido = ++numero[e];
        // Draws 1 to 4 formulas with weights 45, 30, 17 and 8.
        const int nFormulas = 1 + static_cast<int>(s.peso(std::array<int, 4>{45, 30, 17, 8}));
        // The second chance is drawn only when the first fails, so the number of draws per order
        // varies.
        const char* conselho = s.chance(0.8) ? "CRM" : (s.chance(0.5) ? "cro" : "Crmv");
        const Date data = diaDoPeriodo(s, opcoes.ano, opcoes.mes);
        const char* tipo = kTipos[s.peso(kPesoTipos)];
        // Counts toward consumption only when the date lies inside the requested month, the type
        // is "Pedido" and the station is registered.
        const bool doMes = data.year() == year{opcoes.ano} &&
                           data.month() == month{static_cast<unsigned>(opcoes.mes)} &&
                           std::string(tipo) == "Pedido" && kEstacoes[e].cadastrada;
        // Elements of a braced list are evaluated left to right, so the draws for name, phone,
        // doctor and the rest happen in a fixed order.
        pedidos.add({estacao, npedido, kNomes[static_cast<std::size_t>(s.entre(0, 15))],
                     "(11) 9" + digitos(s, 4) + "-" + digitos(s, 4),
                     kMedicos[static_cast<std::size_t>(s.entre(0, 7))], digitos(s, 6), conselho,
                     s.chance(0.9) ? "SP" : "mg", data, tipo,
                     kPagamentos[static_cast<std::size_t>(s.entre(0, 4))],
                     kVendedores[static_cast<std::size_t>(s.entre(0, 4))], nFormulas});
        ++resumo.pedidos;
        for (int f = 1; f <= nFormulas; ++f) {
            const Forma& forma = kFormas[s.peso(kPesoFormas)];
            // n is the count of capsules or doses and stays 0 for topicals; r is written as
            // QDEROTULOS.
            int n = 0;
            int r = 1;
            // volume stays 0 for capsules; volumeEscrito is what PEDIFORM records, which can
            // differ from the volume the lines are computed from.
            double volume = 0;
            double volumeEscrito = 0;
            // Dispensed units each quantity below is counted by: capsules or
            // tablets, doses, or containers of a cream or lotion.
            double unidades = 0;
            std::vector<Linha> linhas;
            // Appends one line per recipe item, with a drawn amount times vezes, and returns the
            // summed grams or millilitres. Items in UI or UN add to no mass.
            const auto sortear = [&](const std::vector<Item>& itens, double vezes) {
                double massa = 0; // grams or millilitres
                for (const Item& item : itens) {
                    const std::size_t m = materia(item.materia);
                    const double q = s.umDe(item.quantidades) * vezes;
                    linhas.push_back({m, q});
                    const Medida md = medida(mats[m].unidade);
                    if (std::string(md.base) == "g" || std::string(md.base) == "ml") {
                        massa += q * md.fator;
                    }
                }
                return massa;
            };
            switch (forma.tipo) {
            case Tipo::Capsula:
            case Tipo::Comprimido: {
                // 30, 60, 90 or 120 units with weights 35, 40, 10 and 15, and 1 to 3 repeats with
                // weights 80, 17 and 3.
                n = std::array<int, 4>{30, 60, 90, 120}[s.peso(std::array<int, 4>{35, 40, 10, 15})];
                r = 1 + static_cast<int>(s.peso(std::array<int, 3>{80, 17, 3}));
                unidades = n * r;
                // The actives' mass per capsule, in grams.
                const double ativos = sortear(capsulas()[s.peso(pesoCapsulas)].itens, 1);
                // Made up to the fill of the smallest capsule (or tablet
                // weight) that holds the actives.
                double enchimento = 0.9;
                // Picks the smallest fill that leaves at least 0.05 g of excipient. For example,
                // actives of 0.4 g fit 0.45 and get 0.05 g; 500 mg needs 0.55, so it gets 0.6 with
                // 0.1 g of excipient. Above 0.55 g the fill stays 0.9.
                for (const double c : {0.15, 0.25, 0.35, 0.45, 0.6}) {
                    if (ativos + 0.05 <= c) {
                        enchimento = c;
                        break;
                    }
                }
                // The excipient's unit is G, and the line is never below 0.02 g per capsule.
                linhas.push_back({excipiente, arredondar(std::max(0.02, enchimento - ativos), 0.001)});
                if (forma.tipo == Tipo::Capsula) {
                    // One shell, in UN, per capsule; tablets get none.
                    linhas.push_back({casca, 1});
                }
                break;
            }
            case Tipo::Topico: {
                // Creams and gels take the default sizes.
                std::vector<double> tamanhos;
                switch (forma.letra) {
                case 'P':
                    tamanhos = {15, 30, 50};
                    break;
                case 'L':
                    tamanhos = {60, 100, 120};
                    break;
                case 'S':
                    tamanhos = {100, 150, 200};
                    break;
                default:
                    tamanhos = {30, 50, 60, 100};
                    break;
                }
                volume = tamanhos[static_cast<std::size_t>(
                    s.entre(0, static_cast<int>(tamanhos.size()) - 1))];
                r = s.chance(0.15) ? 2 : 1;
                unidades = r;
                // Now and then a weight with a fraction, very rarely one that
                // rounds to nothing (a slip).
                volumeEscrito = s.chance(0.0002) ? 0.4 : volume + (s.chance(0.05) ? 0.4 : 0);
                // Every letter appears in at least one recipe's formas, so the total weight stays
                // positive.
                std::vector<int> pesoTopicos;
                for (const Topico& tp : topicos()) {
                    pesoTopicos.push_back(std::string(tp.formas).find(forma.letra) ==
                                                  std::string::npos
                                              ? 0
                                              : tp.peso);
                }
                // Per-gram amounts times the container size give whole-container amounts.
                double massa = sortear(topicos()[s.peso(pesoTopicos)].itens, volume);
                // Creams, gels and lotions get it 80% of the time. It is in MG, so a 50 g cream
                // gets 75 mg, which adds 0.075 g to the mass.
                if (forma.letra != 'P' && forma.letra != 'S' && s.chance(0.8)) {
                    linhas.push_back({conservante, 1.5 * volume}); // 0,15 %
                    massa += 1.5e-3 * volume;
                }
                // The base fills the container: for a 30 g cream with 0.6 g of actives and 0.045 g
                // of preservative, it is 29.355, which rounds to 29.36.
                linhas.push_back({materia(baseDoTopico(forma.letra)),
                                  arredondar(volume - massa, 0.01)});
                break;
            }
            case Tipo::Xarope:
            case Tipo::Dose: {
                const bool xarope = forma.tipo == Tipo::Xarope;
                volume = xarope ? std::array<double, 4>{100, 120, 150, 200}[s.peso(
                                      std::array<int, 4>{40, 20, 25, 15})]
                                : std::array<double, 4>{10, 20, 30, 50}[s.peso(
                                      std::array<int, 4>{25, 35, 30, 10})];
                const double dose = xarope ? 5 : 1; // ml
                // Doses per container: a 100 ml syrup gives 20 doses of 5 ml; drops give one dose
                // per millilitre.
                n = static_cast<int>(volume / dose);
                r = xarope && s.chance(0.2) ? 2 : 1;
                unidades = n * r;
                // A syrup written without its volume now and then.
                volumeEscrito = xarope && s.chance(0.01) ? 0 : volume;
                // Zeroing the other letter's weights keeps peso to the drawn form; each letter has
                // entries with positive weight.
                std::vector<int> pesoForma = pesoLiquidos;
                for (std::size_t i = 0; i < pesoForma.size(); ++i) {
                    if (liquidos()[i].forma != (xarope ? 'X' : 'D')) {
                        pesoForma[i] = 0;
                    }
                }
                const Liquido& l = liquidos()[s.peso(pesoForma)];
                // With a multiplier of 1, these lines are per dose.
                double massa = sortear(l.itens, 1);
                if (l.adocado) {
                    // Saccharin is in MG and the essence in ML, so the mass added is 0.005 + 0.05
                    // = 0.055 for a syrup and 0.002 + 0.02 = 0.022 for drops.
                    linhas.push_back({sacarina, xarope ? 5.0 : 2.0});
                    linhas.push_back({essencia, xarope ? 0.05 : 0.02});
                    massa += xarope ? 0.055 : 0.022;
                }
                if (xarope) {
                    // 7.5 mg of preservative (0.0075) plus 3.5 ml of simple syrup gives the 3.5075
                    // added to the mass.
                    linhas.push_back({conservante, 7.5});
                    linhas.push_back({xaropeSimples, 3.5});
                    massa += 3.5075;
                }
                // The vehicle fills the dose, with at least 0.05. For example, 125 mg of ferrous
                // sulfate in a syrup gives 5 - 3.6875 = 1.3125, which rounds to 1.31 ml.
                linhas.push_back({materia(l.veiculo), arredondar(std::max(0.05, dose - massa), 0.01)});
                break;
            }
            }
            // The price is 20.00 plus entre(0, 30000) / 100, so it ranges from 20.00 to 320.00 in
            // steps of 0.01.
            pediform.add({estacao, npedido, f, forma.nome, 20.0 + s.entre(0, 30000) / 100.0, n, r,
                          volumeEscrito, forma.unidade});
            ++resumo.formulas;
            for (const Linha& l : linhas) {
                const Material& mat = mats[l.materia];
                // Micro-doses are weighed from a trituration: the line
                // carries the trituration's weight and its dilution.
                double diluicao = s.chance(0.08) ? 1 : 0;
                if (l.materia == levotiroxina && s.chance(0.7)) {
                    diluicao = 100;
                } else if (l.materia == clonazepam && s.chance(0.3)) {
                    diluicao = 10;
                }
                // A factor of 0 or 1 leaves the quantity as is; a factor of 100 turns 50 MCG of
                // levothyroxine into 5000 MCG of trituration.
                const Escrita escrita =
                    escrever(s, mat.unidade, l.quantidade * std::max(1.0, diluicao));
                if (doMes) {
                    // Uses the undiluted quantity in base units times the dispensed units. For
                    // example, 50 mcg × 1e-6 × 60 capsules adds 0.003 g.
                    consumo[l.materia] += l.quantidade * medida(mat.unidade).fator * unidades;
                }
                const bool semCadastro = s.chance(0.03);
                const char* fornecedor =
                    semCadastro ? "Fornecedor Não Cadastrado"
                                : kFornecedores[static_cast<std::size_t>(s.entre(0, 8))].fantasia;
                // Batches of up to 30 characters; the detail keeps 20.
                const std::string lote = s.chance(0.1)
                                             ? "LOTE-" + digitos(s, 8) + "-VAL-" + digitos(s, 6)
                                             : "L" + digitos(s, 6);
                // The quantity is rounded to 8 decimals, and the code matches COMPONEN.CODIGO for
                // the same register index.
                compedid.add({estacao, npedido, f, mat.nome,
                              std::round(escrita.quantidade * 1e8) / 1e8, escrita.unidade,
                              "MP" + std::to_string(1000 + l.materia), lote, fornecedor,
                              diluicao});
                ++resumo.componentes;
            }
        }
    }
    // The three order tables are flushed only after all orders have been drawn.
    pedidos.flush();
    pediform.flush();
    compedid.flush();

    // The register, its stock in each material's own unit sized by the
    // month's use: most materials last weeks to months, some are below their
    // critical level, some were bought for years.
    BulkInsert componen(t, "COMPONEN",
                        {"CODIGO", "COMPONENTE", "GRUPO", "UNID", "DCB", "TIPORECEITA", "LISTA",
                         "FATORCORRECAO", "CONTROLADA", "QDEESTOQUE", "ESTOQUECRITICO",
                         "ESTOQUEMAXIMO"});
    for (std::size_t i = 0; i < mats.size(); ++i) {
        const Material& m = mats[i];
        // 70% of materials get a correction factor of 1.0; the rest get 1.01 to 1.15.
        const double fator = s.chance(0.7) ? 1.0 : 1.0 + s.entre(1, 15) / 100.0;
        const std::string unidade = m.cadastro;
        const double passo = passoDoCadastro(unidade);
        // Converts the base-unit consumption to the register unit. For example, 3 g of a material
        // registered in KG is 0.003.
        const double mes = consumo[i] / medida(unidade).fator; // in the register's unit
        double estoque = 0;
        double critico = 0;
        double maximo = 0;
        // Critical is 0.5 to 1 months of use and maximum 3 to 6 months. Stock is below critical
        // for u under 0.12, 24 to 60 months for the next 0.10, and otherwise 0.8 to 6 months.
        if (mes > 0) {
            const double u = s.real(0, 1);
            critico = mes * s.real(0.5, 1.0);
            maximo = mes * s.real(3, 6);
            if (u < 0.12) {
                estoque = critico * s.real(0.1, 0.8);
            } else if (u < 0.22) {
                estoque = mes * s.real(24, 60);
            } else {
                estoque = mes * s.real(0.8, 6);
            }
        } else {
            // Nothing used this month: a small stock bought some time ago.
            estoque = 50 * passo * std::pow(10.0, s.entre(1, 2));
            critico = estoque / 5;
            maximo = estoque * 2;
        }
        // Rounds to the register step with at least one step, so a critical level of 0.0002 KG,
        // which rounds to 0, becomes 0.001.
        const auto noPasso = [&](double v) { return std::max(passo, arredondar(v, passo)); };
        // A nullptr group or DCB becomes a null Value, while an empty group string stays an empty
        // string.
        componen.add({"MP" + std::to_string(1000 + i), m.nome, m.grupo ? Value(m.grupo) : Value(),
                      unidade, m.dcb ? Value(m.dcb) : Value(), tipoReceita(m.lista), m.lista,
                      fator, *m.lista ? "SIM" : "NAO", noPasso(estoque), noPasso(critico),
                      noPasso(maximo)});
    }
    componen.flush();
    // Nothing written since the deletes becomes visible until this commit.
    t.commit();
    return resumo;
}

} // namespace zandoval
