// The quantity and unit rules, on the worked examples and the cases around
// them; and the request's period, as typed, and when it is refused.
#include "FormatarCNPJ.h"
#include "ParamRelatorio.h"
#include "Precondicoes.h"
#include "RegrasQuantidade.h"
#include "RessalvasConsumo.h"

#include <gtest/gtest.h>

using namespace zandoval;

namespace {

// Builds an ingredient for one order line, always with station "01", order "4711" and formula "2";
// the warning text joins them as "01.4711.2". Decimals are {digits, exponent}, so {10000, -2} is
// 100, and the default dilution {0, -2} is 0.
Ingrediente ingrediente(double qde, std::string unid, std::string forma, std::string unidadeFormula,
                        int n, int r, Decimal volume, Decimal diluicao = {0, -2})
{
    Ingrediente i;
    i.qde = qde;
    i.unid = std::move(unid);
    i.formaFarma = std::move(forma);
    i.unidadeFormula = std::move(unidadeFormula);
    i.qdeCapsulas = n;
    i.qdeRotulos = r;
    i.volumeTotal = volume;
    i.fatorDiluicao = diluicao;
    i.estacao = "01";
    i.npedido = "4711";
    i.nformula = "2";
    return i;
}

// Shows an absent decimal as "<vazio>" so the table can mark a missing pharmaceutical quantity
// next to real values.
std::string texto(const std::optional<Decimal>& d)
{
    return d ? d->toString() : "<vazio>";
}

} // namespace

TEST(RegrasQuantidade, WorkedExamplesAndTheCasesAroundThem)
{
    struct Caso
    {
        const char* nome;
        Ingrediente ing;
        const char* qdePorUnid;
        const char* unidade;   // "" = NULL
        const char* farmac;    // "" = NULL
        const char* qdeFarmac; // "<vazio>" = NULL
        const char* total;
    };
    // Worked example: 250 mg in 60 capsules with 2 labels gives 0.25 g per capsule, 60 × 2 = 120
    // capsules, and 0.25 × 120 = 30 in total. For the syrup, (2 × 5) / 100 = 0.1 per ml, 100 ml ×
    // 1 label = 100, and 0.1 × 100 = 10. The last two cases show the volume rounded to a whole
    // number, halves to even: 99.5 and 100.5 both become 100.
    const Caso casos[] = {
        {"capsules, 250 mg", ingrediente(250, "mg", "Cápsula", "", 60, 2, {0, 0}), "0.25", "g",
         "cap", "120", "30"},
        {"CAPSULA in capitals", ingrediente(250, "MG", "CAPSULA", "", 60, 1, {0, 0}), "0.25", "g",
         "cap", "60", "15"},
        {"tablets", ingrediente(500, "MCG", "Comprimido", "", 30, 2, {0, 0}), "0.0005", "g", "comp",
         "60", "0.03"},
        {"syrup, 2 g", ingrediente(2, "g", "Xarope", "ML", 5, 1, {10000, -2}), "0.1", "g", "ml",
         "100", "10"},
        {"dose", ingrediente(2, "G", "DOSE UNICA", "ML", 5, 2, {10000, -2}), "0.1", "g", "ml",
         "200", "20"},
        {"POMADA in G keeps the volume unrounded",
         ingrediente(1.5, "g", "POMADA", "G", 0, 2, {3040, -2}), "0.05", "g", "g", "60.8", "3.04"},
        {"a form by ML", ingrediente(3, "ML", "Loção", "ml", 0, 1, {15000, -2}), "0.02", "ml", "ml",
         "150", "3"},
        {"a form by MG gives g", ingrediente(10, "G", "Gel", "MG", 0, 1, {5000, -2}), "0.2", "g",
         "g", "50", "10"},
        {"no form rule", ingrediente(2, "UN", "Sachê", "UN", 10, 1, {0, 0}), "2", "un", "",
         "<vazio>", "0"},
        {"unit KG", ingrediente(0.5, "KG", "Cápsula", "", 60, 1, {0, 0}), "500", "g", "cap", "60",
         "30000"},
        {"dilution 0 is 1", ingrediente(5, "G", "Cápsula", "", 10, 1, {0, 0}, {0, -2}), "5", "g",
         "cap", "10", "50"},
        {"dilution 10", ingrediente(5, "G", "Cápsula", "", 10, 1, {0, 0}, {1000, -2}), "0.5", "g",
         "cap", "10", "5"},
        {"0.0000004 g", ingrediente(0.0000004, "g", "Cápsula", "", 10, 1, {0, 0}), "0", "g", "cap",
         "10", "0"},
        {"UI kept in its unit through the dilution",
         ingrediente(50000, "ui", "Cápsula", "", 30, 1, {0, 0}, {200, -2}), "25000", "UI", "cap",
         "30", "750000"},
        {"no unit keeps its quantity, without a unit",
         ingrediente(3, "", "Cápsula", "", 10, 1, {0, 0}), "3", "", "cap", "10", "30"},
        {"V rounds halves to even: 99.5", ingrediente(1, "ML", "Xarope", "ML", 1, 1, {9950, -2}),
         "0.01", "ml", "ml", "100", "1"},
        {"V rounds halves to even: 100.5", ingrediente(1, "ML", "Xarope", "ML", 1, 1, {10050, -2}),
         "0.01", "ml", "ml", "100", "1"},
    };
    // Every case here must run without a warning. The volume-less forms that do warn are tested
    // separately below.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        int avisos = 0;
        // The callback only counts warnings. Their text is checked in
        // TheWarningTextCharacterForCharacter.
        const Consumo r = calcularConsumo(c.ing, [&](const std::string&) { ++avisos; });
        EXPECT_EQ(avisos, 0);
        EXPECT_EQ(r.qdePorUnid.toString(), c.qdePorUnid);
        // value_or("") makes NULL and an empty string compare alike, so these tables cannot tell
        // them apart.
        EXPECT_EQ(r.unidadeMedida.value_or(""), c.unidade);
        EXPECT_EQ(r.unidFarmac.value_or(""), c.farmac);
        EXPECT_EQ(texto(r.qdeUnidFarmac), c.qdeFarmac);
        EXPECT_EQ(r.qdeTotal.toString(), c.total);
    }
}

// Every spelling of every unit: mass in grams and volume in millilitres by
// their fixed factors, whatever the letter case and the blanks around them;
// any other unit kept as it is; none without one.
TEST(RegrasQuantidade, UnitsByTheirNature)
{
    struct Caso
    {
        const char* unid;
        double qde;
        const char* qdePorUnid; // one capsule, one container: also the total
        const char* unidade;    // "" = NULL
    };
    // Each case uses one capsule and one label, so the total must equal the quantity per unit.
    // This checks the conversion alone: 0.25 kg × 1000 = 250 g, 500 mcg = 0.0005 g, 0.25 L = 250
    // ml.
    const Caso casos[] = {
        {"mg", 250, "0.25", "g"},
        {"Mg", 250, "0.25", "g"},
        {"MG ", 250, "0.25", "g"},
        {" mg\t", 250, "0.25", "g"},
        {"mcg", 500, "0.0005", "g"},
        {"McG", 1, "0.000001", "g"},
        {"g", 2.5, "2.5", "g"},
        {"G  ", 2.5, "2.5", "g"},
        {"kg", 0.25, "250", "g"},
        {"Kg", 1.5, "1500", "g"},
        {"ml", 3, "3", "ml"},
        {"mL", 3, "3", "ml"},
        {"L", 0.25, "250", "ml"},
        {"l ", 2, "2000", "ml"},
        {"un", 2, "2", "un"},
        {"UN", 2, "2", "un"},
        {"ui", 50000, "50000", "UI"},
        {"UTR", 7, "7", "UTR"},
        {"gts", 10, "10", "GTS"},
        {"", 3, "3", ""},
        {"  ", 3, "3", ""},
        {"unidade", 4, "4", "UNIDA"}, // cut to the column's five characters
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("'") + c.unid + "'");
        int avisos = 0;
        const Consumo r = calcularConsumo(ingrediente(c.qde, c.unid, "Cápsula", "", 1, 1, {0, 0}),
                                          [&](const std::string&) { ++avisos; });
        EXPECT_EQ(avisos, 0);
        EXPECT_EQ(r.qdePorUnid.toString(), c.qdePorUnid);
        EXPECT_EQ(r.qdeTotal.toString(), c.qdePorUnid);
        EXPECT_EQ(r.unidadeMedida.value_or(""), c.unidade);
        // The unit that calcularConsumo stores must match what unidadeDoConsumo gives for the same
        // text on its own.
        EXPECT_EQ(unidadeDoConsumo(c.unid).value_or(""), c.unidade);
    }
}

TEST(RegrasQuantidade, AVolumeThatRoundsToZeroWarnsAndKeepsTheDilutedQuantity)
{
    struct Caso
    {
        const char* nome;
        Ingrediente ing;
        const char* qdePorUnid;
        const char* qdeFarmac;
        const char* total;
        const char* classe;
    };
    // The quantity per unit keeps the diluted quantity undivided, and the capsule count is not
    // applied. In the cream case the volume 0.40 rounds to 0 for the division, yet the
    // pharmaceutical quantity still uses 0.4 × 2 labels = 0.8, and the total is 3 × 0.8 = 2.4.
    // Dividing 0 by 0 in the dose case is reported as EInvalidOp rather than EZeroDivide.
    const Caso casos[] = {
        {"syrup without volume", ingrediente(2, "G", "Xarope", "ML", 5, 1, {0, 0}), "2", "0", "0",
         "EZeroDivide"},
        {"dose without volume, nothing to divide", ingrediente(0, "G", "Dose", "ML", 5, 1, {0, 0}),
         "0", "0", "0", "EInvalidOp"},
        // No rule of their own: they take the syrups' guard instead of failing.
        {"cream in G of 0.4", ingrediente(3, "G", "Creme", "G", 0, 2, {40, -2}), "3", "0.8", "2.4",
         "EZeroDivide"},
        {"lotion in ML of 0", ingrediente(3, "ML", "Loção", "ML", 0, 2, {0, 0}), "3", "0", "0",
         "EZeroDivide"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> avisos;
        const Consumo r =
            calcularConsumo(c.ing, [&](const std::string& m) { avisos.push_back(m); });
        // ASSERT rather than EXPECT: with no warning, avisos[0] below would read past the end, so
        // this case stops the test.
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_NE(avisos[0].find(std::string("Classe: ") + c.classe), std::string::npos)
            << avisos[0];
        EXPECT_EQ(r.qdePorUnid.toString(), c.qdePorUnid);
        EXPECT_EQ(texto(r.qdeUnidFarmac), c.qdeFarmac);
        EXPECT_EQ(r.qdeTotal.toString(), c.total);
    }
}

TEST(RegrasQuantidade, TheWarningTextCharacterForCharacter)
{
    std::string aviso;
    // 2.5 g diluted by 10 shows as "Qde: 0.25". A volume of 0 triggers the one warning, whose
    // parts are separated by carriage returns only.
    calcularConsumo(ingrediente(2.5, "G", "Xarope", "ML", 5, 1, {0, 0}, {1000, -2}),
                    [&](const std::string& m) { aviso = m; });
    EXPECT_EQ(aviso, "Favor verificar o pedido nº 01.4711.2\r"
                     "( Qde * QdeCapsulas) / Volume Total : \r"
                     "Qde: 0.25\r"
                     "Qde. Cápsulas: 5\r"
                     "Volume Total: 0\r"
                     "\r"
                     "Classe: EZeroDivide\r"
                     "Erro: Floating point division by zero");
}

TEST(ParamRelatorio, ThePeriodAsTypedAndWhenItIsRefused)
{
    using namespace std::chrono;
    // The same refusal covers an empty start, an empty end, or both.
    const std::string informe = "Informe o período do relatório.";
    struct Caso
    {
        const char* de;
        const char* ate;
        Date inicio; // when typed
        Date fim;
        std::string recusa;
    };
    const Date marco1{year{2008}, month{3}, day{1}};
    const Date marco31{year{2008}, month{3}, day{31}};
    // The refusal shows both dates with two-digit years when both fall in 1950 to 2049, and with
    // four digits when either falls outside. So "01/03/2008" prints as "01/03/08" next to 2020,
    // but stays "01/03/2008" next to 2078.
    const Caso casos[] = {
        {"01/03/08", "31/03/08", marco1, marco31, ""},
        // A four-digit year as typed; two digits are 1950 to 2049.
        {"01/03/2008", "31/03/2008", marco1, marco31, ""},
        {"01/03/2008", "31/03/08", marco1, marco31, ""},
        {"01/03/20", "01/03/2008", Date{year{2020}, month{3}, day{1}}, marco1,
         "A data final (01/03/08) é anterior à data inicial (01/03/20)."},
        {"01/03/1999", "01/03/99", Date{year{1999}, month{3}, day{1}},
         Date{year{1999}, month{3}, day{1}}, ""},
        {"31/03/08", "01/03/08", marco31, marco1,
         "A data final (01/03/08) é anterior à data inicial (31/03/08)."},
        {"31/03/2008", "01/03/2008", marco31, marco1,
         "A data final (01/03/08) é anterior à data inicial (31/03/08)."},
        // Four digits where two would name another year.
        {"31/03/2078", "01/03/2008", Date{year{2078}, month{3}, day{31}}, marco1,
         "A data final (01/03/2008) é anterior à data inicial (31/03/2078)."},
        {"01/01/2050", "31/12/2049", Date{year{2050}, month{1}, day{1}},
         Date{year{2049}, month{12}, day{31}},
         "A data final (31/12/2049) é anterior à data inicial (01/01/2050)."},
        {"02/01/1950", "01/01/1950", Date{year{1950}, month{1}, day{2}},
         Date{year{1950}, month{1}, day{1}},
         "A data final (01/01/50) é anterior à data inicial (02/01/50)."},
        {"02/01/1949", "01/01/1949", Date{year{1949}, month{1}, day{2}},
         Date{year{1949}, month{1}, day{1}},
         "A data final (01/01/1949) é anterior à data inicial (02/01/1949)."},
        {"31/03/08", "31/03/08", marco31, marco31, ""}, // one day
        {"31/12/07", "01/01/08", Date{year{2007}, month{12}, day{31}},
         Date{year{2008}, month{1}, day{1}}, ""}, // dates, not texts, compared
        {"", "31/03/08", {}, marco31, informe},
        {"01/03/08", "", marco1, {}, informe},
        {"", "", {}, {}, informe},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " a " + c.ate);
        ParamRelatorio p;
        p.DataInicial = lerData(c.de);
        p.DataFinal = lerData(c.ate);
        // An empty field is checked only through the refusal, never through the date it parsed to.
        if (*c.de) {
            EXPECT_EQ(p.DataInicial, c.inicio);
        }
        if (*c.ate) {
            EXPECT_EQ(p.DataFinal, c.fim);
        }
        EXPECT_EQ(p.recusaDoPeriodo(), c.recusa);
    }
}

TEST(Cnpj, CheckDigits)
{
    // Dots, slash and dash are accepted around the 14 digits. A wrong length or any non-digit
    // makes the number invalid.
    const struct
    {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"99888777000100", true},      // second check digit 0 (remainder below 2)
        {"11222333000199", false},     // both check digits wrong
        {"11.222.333/0001-80", false}, // the last one wrong
        {"11222333000191", false},     // the first one wrong
        {"1122233300018", false},      // a digit short
        {"112223330001810", false},    // a digit too many
        {"11222333000l81", false},     // a letter for a digit
        {"00000000000000", false},     // the check digits fit, but no CNPJ is all one digit
        {"", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(cnpjValido(c.cnpj), c.valido) << c.cnpj;
    }
    // The refusal formats even a bare string of digits with the usual CNPJ mask.
    EXPECT_EQ(mensagemCnpjInvalido("11222333000199"),
              "O CNPJ 11.222.333/0001-99 não é válido: confira os dígitos.");
}

// The account's sentences as she reads them: what happened and what to do, no
// table names, counts and figures as Brazilians write them (also under a desk
// whose C library reads and writes "8,27"), singular and plural.
TEST(RessalvasConsumo, TheAccountInTheReadersWords)
{
    // Restores the numeric locale when the test ends. Under pt_BR the C library writes "8,27", and
    // the sentences must still group thousands with dots and decimals with a comma on their own.
    const teste::LocalGuardado restaurar(LC_NUMERIC);
#ifndef _WIN32
    // Outside Windows the test switches to pt_BR.UTF-8. That setting is required, so the
    // formatting is really exercised under a comma-decimal locale.
    ZANDOVAL_EXIGIR(teste::usarLocal(LC_NUMERIC, "pt_BR.UTF-8"));
#endif
    using R = RessalvasConsumo;
    // Returns the single sentence. If a case yields none or several, it returns the count in its
    // place, so the comparison fails showing how many came out instead of reading a missing
    // element.
    const auto uma = [](auto preencher) {
        R r;
        preencher(r);
        const std::vector<std::string> frases = textoRessalvas(r);
        return frases.size() == 1 ? frases[0] : "(" + std::to_string(frases.size()) + " frases)";
    };
    const struct
    {
        const char* caso;
        std::string frase;
        std::string esperada;
    } casos[] = {
        {"a station, one order", uma([](R& r) { r.pedidosSemLoja["06"] = 1; }),
         "1 pedido da estação 06 ficou fora: a estação não pertence a nenhuma loja no cadastro "
         "de estações. Para contá-lo, ligue a estação à loja no cadastro e gere o relatório de "
         "novo."},
        {"two stations, a thousand orders", uma([](R& r) {
             // The counts add up, 1200 + 34 = 1234, written "1.234". The sentence moves to the
             // plural for both the orders and the stations.
             r.pedidosSemLoja["06"] = 1200;
             r.pedidosSemLoja["07"] = 34;
         }),
         "1.234 pedidos das estações 06 e 07 ficaram fora: essas estações não pertencem a "
         "nenhuma loja no cadastro de estações. Para contá-los, ligue as estações à loja no "
         "cadastro e gere o relatório de novo."},
        {"a formula without volume", uma([](R& r) {
             // Six notes for the same formula become one sentence that counts 6 lines.
             for (int i = 0; i < 6; ++i) {
                 r.semVolume.anotar("02.5258.2");
             }
         }),
         "6 linhas da fórmula 02.5258.2 ficaram com consumo 0: o volume total da fórmula é 0; "
         "corrija o pedido e gere o relatório de novo."},
        {"undivided lines of two formulas", uma([](R& r) {
             r.semDivisao.anotar("01.3.1");
             r.semDivisao.anotar("01.4.1");
         }),
         "2 linhas das fórmulas 01.3.1 e 01.4.1 ficaram com a quantidade sem dividir pelo volume "
         "total: o volume total dessas fórmulas é pequeno demais para a divisão; confira o volume "
         "no pedido e gere o relatório de novo."},
        {"a conversion against the fixed factor, larger unit first", uma([](R& r) {
             // The table factor (100) comes before the factor the report used (1000). Both are
             // stated per 1 L.
             r.conversoes.push_back({"L", "ml", 100, 1000});
         }),
         "A tabela de conversões do sistema diz que 1 L = 100 ml: o relatório usou 1 L = 1.000 "
         "ml. Se a tabela estiver errada, peça a correção a quem cuida do sistema."},
        {"the smaller unit first in the table", uma([](R& r) {
             // With the smaller unit first, the sentence turns the relation around: 1 mg = 0.01 g
             // becomes 1 g = 100 mg, and the 0.001 used becomes 1.000 mg.
             r.conversoes.push_back({"mg", "g", 0.01, 0.001});
         }),
         "A tabela de conversões do sistema diz que 1 g = 100 mg: o relatório usou 1 g = 1.000 "
         "mg. Se a tabela estiver errada, peça a correção a quem cuida do sistema."},
        {"a factor too small for nine places", uma([](R& r) {
             // A factor too small to show in nine decimal places is written in exponent form,
             // 1E-12, rather than as zero.
             r.conversoes.push_back({"L", "ml", 1e-12, 1000});
         }),
         "A tabela de conversões do sistema diz que 1 L = 1E-12 ml: o relatório usou 1 L = 1.000 "
         "ml. Se a tabela estiver errada, peça a correção a quem cuida do sistema."},
        {"a conversion without a factor", uma([](R& r) {
             // With no factor in the table, the sentence says it gives none instead of printing a
             // number.
             r.conversoes.push_back({"L", "ml", std::nullopt, 1000});
         }),
         "A tabela de conversões do sistema não diz quantos ml há em 1 L: o relatório usou 1 L = "
         "1.000 ml. Se a tabela estiver errada, peça a correção a quem cuida do sistema."},
        {"a total beyond what the system keeps, digit for digit", uma([](R& r) {
             r.totaisForaDaTabela.push_back({"Nistatina", "UI", "1414200000.5"});
         }),
         "O total de Nistatina (1.414.200.000,5 UI) está neste relatório, mas passa do maior "
         "número que o sistema guarda (999.999.999,999999): os outros programas que leem os "
         "totais gravados não o verão."},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.frase, c.esperada) << c.caso;
    }
}
