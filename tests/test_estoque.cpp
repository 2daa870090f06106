// The stock sheet of the workbook against the register (COMPONEN) on the
// private server, read back by a real reader: how each total finds its
// material, the unit conversions and the notes where there is none, days of
// cover, what to buy and why, the order, the chart and the highlighted rows.
#include "Connection.h"
#include "EstoqueMaterias.h"
#include "LeituraPlanilha.h"
#include "Planilha.h"
#include "TestServer.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

struct Cadastro
{
    const char* codigo;
    const char* nome;
    const char* unidade;
    const char* controlada;
    const char* lista;
    std::optional<double> estoque, critico, maximo;
};

// The register: each row shows one case.
const std::vector<Cadastro> kCadastro = {
    {"MP1", "Finasterida", "MG", "NAO", "", 500'000, 100'000, 1'000'000},
    {"MP2", "Minoxidil", "G\t", "", "", 10, 5, 100},
    {"MP3", "Biotina", "MCG", "", "", 1'500'000, 500'000, 5'000'000},
    {"MP4", "Glicerina", " l ", "", "", 2.5, 1, 10},
    {"MP5", "Água Purificada", "ML", "", "", 1000, 1000, 5000},
    {"MP6", "Glicerina Vegetal", "ML", "", "", 100, 10, 1000},
    {"MP7", "Ureia", "G", "", "", 50, 10, 100},
    {"MP8", "Clonazepam", "MG", "SIM", "B1", 3000, 500, 10'000},
    {"MP9", "Diazepam", "MG", "NAO", "B1", 3000, 500, 10'000},
    {"MP10", "Cafeína", "KG", "", "", 0.5, 0.1, 2},
    {"MP11", "Cafeína", "G", "", "", 1, 1, 1},
    {"MP12", "Cápsula nº 0", "UN", "", "", 1000, 2000, 10'000},
    {"MP13", "Talco", "", "", "", 10, 1, 20},
    {"MP14", "Sem Estoque", "G", "", "", std::nullopt, 1, 20},
    {"MP15", "Ácido Kójico", "G", "S", "", 1, std::nullopt, std::nullopt},
    {"MP16", "Ácido Fólico", "G", "", "", 0.3, 0, 1},
    {"MP17", "Zinco Quelato", "G", "", "", 0.29, 0, 1},
    {"MP18", "Cafeína Anidra", "G", "", "", 40, 0, 200},
    {"MP19", "Mentol", "G", "", "", 4, 0, 50},
    {"MP20", "Lanolina", "G", "", "", 1.5e15, 1, 20},
    {"MP21", "Lactose", "G", "", "", 150, 0, 100},
    {"MP22", "Amido", "G", "", "", 10, 0, std::nullopt},
    {"MP23", "Estearato de Magnésio", "G", "", "", 10, 0, 0},
    {"MP24", "Fenobarbital", "MG", "sim", "B1", 1000, 0, 5000},
    {"MP25", "Ácido Cítrico", "G", "", "", 0.29999, 0, 1},
    {"MP26", "Cera Branca", "G", "", "", 2000, 3000, std::nullopt},
    {"MP27", "Vaselina", "G", "", "", 10, 20, 1e15},
    {"MP28", "Parafina", "G", "", "", 1e8, 1e8, 2e8},
    // Units kept as written, in any case.
    {"MP29", "Vitamina D3", "ui ", "", "", 400'000, 0, 1'000'000},
    {"MP30", "Colírio Base", "Gts", "", "", 10, 2, 50},
    // 39.9999 days at 0.01 g a day.
    {"MP31", "Melatonina", "G", "", "", 0.399999, 0, 1},
};

TotalConsumo total(std::string codigo, std::string nome, std::optional<std::string> unidade,
                   std::int64_t milionesimos)
{
    TotalConsumo t;
    t.codigoInsumo = std::move(codigo);
    t.nomeInsumo = std::move(nome);
    t.unidade = std::move(unidade);
    t.qdeTotal = Decimal{milionesimos, -6};
    return t;
}

// A row of the sheet as read ("" an empty cell).
struct Esperado
{
    std::string materia;
    std::string unidade;
    std::optional<double> estoque, critico, maximo, cobertura, comprar;
    std::string unidadeCompra;
    std::string motivo;
    std::string lista;
    std::string observacao;
};

// Excel's row of the first total.
constexpr int kPrimeiraLinha = 40;

class Estoque : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_suite = new ScratchDatabase("test_estoque", ScratchDatabase::Schema::Suite);
        Connection c(s_suite->suiteSettings());
        Transaction t(c);
        for (const auto& m : kCadastro) {
            const auto valor = [](const std::optional<double>& v) {
                return v ? Value(*v) : Value();
            };
            t.execute("insert into COMPONEN (CODIGO, COMPONENTE, UNID, CONTROLADA, LISTA, "
                      "QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO) values (?, ?, ?, ?, ?, ?, ?, ?)",
                      {m.codigo, m.nome, m.unidade, m.controlada, m.lista, valor(m.estoque),
                       valor(m.critico), valor(m.maximo)});
        }
        t.commit();
    }
    static void TearDownTestSuite() { delete s_suite; }

    void SetUp() override
    {
        arquivo =
            fs::temp_directory_path() /
            ("test_estoque_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xlsx");
        dados.cnpjLoja = "11222333000181";
        dados.inicio = year{2008} / 3 / 1;
        dados.fim = year{2008} / 3 / 31; // 31 days
        dados.emissao = year{2008} / 4 / 5;
        // In the listing's order.
        dados.totais = {
            total("", "Ácido Kójico", "g", 0),
            total("MP4", "Glicerina", "ml", 3'100'000'000),                // 100 ml a day
            total("", "Água Purificada", "ml", 31'000'000),                // 1 ml a day
            total("MP3x", "Biotina", "g", 3'100'000),                      // 0.1 g a day
            total("", "Cafeína", "g", 155'000'000),                        // 5 g a day
            total("MP12", "Cápsula nº 0", "un", 3'100'000'000),            // 100 a day
            total("MP8", "Clonazepam", "g", 310'000),                      // 0.01 g a day
            total("MP9", "Diazepam", "g", 310'000),                        // 0.01 g a day
            total("MP1", "Finasterida (pó micronizado)", "g", 31'000'000), // 1 g a day
            total("MP1", "Finasterida (pó micronizado)", std::nullopt, 1'000'000),
            total("MP6", "Glicerina Vegetal", "g", 10'000'000),
            total("MP77", "Insumo Fantasma", "g", 1'000'000),
            total("", "Minoxidil", "g", 62'000'000), // 2 g a day
            total("MP14", "Sem Estoque", "g", 1'000'000), total("MP13", "Talco", "g", 1'000'000),
            total("MP7", "Ureia", "g", 0),
            total("MP16", "Ácido Fólico", "g", 310'000),  // 30 days exactly
            total("MP17", "Zinco Quelato", "g", 310'000), // 29 days
            // One register row under two names: 2 g a day together.
            total("MP18", "Cafeína Anidra", "g", 31'000'000),
            total("MP18", "Cafeína Anidra 99%", "g", 31'000'000),
            // One register row in two units: 0.2 g a day together.
            total("MP19", "Mentol", "mg", 3'100'000'000), total("MP19", "Mentol", "g", 3'100'000),
            total("MP20", "Lanolina", "g", 1'000'000),
            total("MP21", "Lactose", "g", 310'000'000),              // 10 g a day
            total("MP22", "Amido", "g", 31'000'000),                 // 1 g a day
            total("MP23", "Estearato de Magnésio", "g", 31'000'000), // 1 g a day
            total("MP24", "Fenobarbital", "g", 310'000),             // 0.01 g a day
            total("MP25", "Ácido Cítrico", "g", 310'000),            // 29.999 days
            // One register row in two units, to buy but without a maximum.
            total("MP26", "Cera Branca", "g", 15'500'000),
            total("MP26", "Cera Branca", "mg", 15'500'000'000),
            total("MP27", "Vaselina", "g", 31'000), // 10000 days
            // A millionth of a milligram: days beyond any exact number.
            total("MP28", "Parafina", "mg", 1),
            total("MP29", "Vitamina D3", "UI", 3'100'000'000'000), // 100000 a day
            total("MP30", "Colírio Base", "GTS", 31'000'000),      // 1 a day
        };
    }
    void TearDown() override { fs::remove(arquivo); }

    Leitura gravarELer()
    {
        dados.estoque = [this](const std::vector<TotalConsumo>& totais) {
            return lerEstoque(conexao, totais);
        };
        gravarXlsx(dados, arquivo);
        return lerXlsx(arquivo);
    }

    static ScratchDatabase* s_suite;
    Connection conexao{s_suite->suiteSettings()};
    DadosPlanilha dados;
    fs::path arquivo;
};

ScratchDatabase* Estoque::s_suite = nullptr;

// The charts of the stock sheet (the sheet "Gráfico" has its own).
std::vector<Grafico> graficosDoEstoque(const Leitura& l)
{
    std::vector<Grafico> r;
    for (const auto& [parte, g] : l.graficos) {
        if (g.folha == "Estoque") {
            r.push_back(g);
        }
    }
    return r;
}

// The sheet's row (Excel's number) of the first total of that material.
std::string linhaDa(const Leitura& l, const std::string& materia)
{
    for (int n = kPrimeiraLinha; l.celulas.count("Estoque!A" + std::to_string(n)); ++n) {
        if (l["Estoque!A" + std::to_string(n)].valor == materia) {
            return std::to_string(n);
        }
    }
    ADD_FAILURE() << materia << " not in the sheet";
    return "0";
}

void conferirNumero(const Leitura& l, const std::string& ref, const std::optional<double>& v)
{
    const Celula& c = l[ref];
    if (!v) {
        EXPECT_EQ(c.tipo, "") << ref << " holds " << c.valor;
        return;
    }
    ASSERT_TRUE(c.tipo == "float" || c.tipo == "int") << ref << ": '" << c.tipo << "'";
    EXPECT_NEAR(std::stod(c.valor), *v, 1e-9 * std::max(1.0, std::abs(*v))) << ref;
}

TEST_F(Estoque, EachTotalBesideItsMaterialsStockFewestDaysOfCoverFirst)
{
    const Leitura l = gravarELer();
    EXPECT_EQ(l.folhas, (std::vector<std::string>{"Consumo", "Detalhe", "Gráfico", "Estoque"}));

    const std::vector<Esperado> esperados = {
        // What to buy first, fewest days first. UI and "ui " compare.
        {"Vitamina D3", "UI", 400'000, 0, 1'000'000, 4, 600'000, "UI", "Acaba em 4 dias", "", ""},
        // By name (no code): 10 g, 2 g a day; under 30 days: to the maximum.
        // The register's unit is "G" and a tab.
        {"Minoxidil", "g", 10, 5, 100, 5, 90, "g", "Acaba em 5 dias", "", ""},
        // UN and un compare; 10 days and below the critical level.
        {"Cápsula nº 0", "un", 1000, 2000, 10'000, 10, 9000, "un",
         "Acaba em 10 dias; abaixo do mínimo de 2.000 un", "", ""},
        // To buy, but up to what?
        {"Amido", "g", 10, 0, std::nullopt, 10, std::nullopt, "", "Acaba em 10 dias", "",
         "Sem estoque máximo no cadastro."},
        {"Estearato de Magnésio", "g", 10, 0, 0, 10, std::nullopt, "", "Acaba em 10 dias", "",
         "Estoque máximo zero no cadastro."},
        {"Colírio Base", "GTS", 10, 2, 50, 10, 40, "GTS", "Acaba em 10 dias", "", ""},
        // An unknown code, found by name; MCG to g exactly, bought in mcg.
        {"Biotina", "g", 1.5, 0.5, 5, 15, 3'500'000, "mcg", "Acaba em 15 dias", "",
         "Código MP3x não está no cadastro; encontrada pelo nome."},
        // Under 30 days, but above the maximum: nothing, never less.
        {"Lactose", "g", 150, 0, 100, 15, 0, "g", "Acaba em 15 dias", "", ""},
        // Two totals of one register row share its stock: the days of their
        // consumption together, bought once, on the first row.
        {"Cafeína Anidra", "g", 40, 0, 200, 20, 160, "g", "Acaba em 20 dias", "",
         "Cobertura calculada com o consumo das linhas do mesmo cadastro: «Cafeína Anidra 99% "
         "(g)»."},
        {"Cafeína Anidra 99%", "g", 40, 0, 200, 20, std::nullopt, "", "", "",
         "Mesmo cadastro da linha «Cafeína Anidra (g)»: compra indicada lá."},
        // Bought in the register's unit, whatever the row's.
        {"Mentol", "mg", 4000, 0, 50'000, 20, 46, "g", "Acaba em 20 dias", "",
         "Cobertura calculada com o consumo das linhas do mesmo cadastro: «Mentol (g)»."},
        {"Mentol", "g", 4, 0, 50, 20, std::nullopt, "", "", "",
         "Mesmo cadastro da linha «Mentol (mg)»: compra indicada lá."},
        // L (written " l ") to ml; bought in L.
        {"Glicerina", "ml", 2500, 1000, 10'000, 25, 7.5, "L", "Acaba em 25 dias", "", ""},
        // 0.29 g × 31 / 0.31 g is 29 days: under 30.
        {"Zinco Quelato", "g", 0.29, 0, 1, 29, 0.71, "g", "Acaba em 29 dias", "", ""},
        // At the critical level exactly: to buy, however long it lasts.
        {"Água Purificada", "ml", 1000, 1000, 5000, 1000, 4000, "ml", "No mínimo de 1.000 ml", "",
         ""},
        // A shared register row whose first row cannot tell what to buy:
        // the other points to its note, not to a purchase.
        {"Cera Branca", "g", 2000, 3000, std::nullopt, 2000, std::nullopt, "",
         "Abaixo do mínimo de 3.000 g", "",
         "Cobertura calculada com o consumo das linhas do mesmo cadastro: «Cera Branca (mg)». "
         "Sem estoque máximo no cadastro."},
        {"Cera Branca", "mg", 2'000'000, 3'000'000, std::nullopt, 2000, std::nullopt, "", "", "",
         "Mesmo cadastro da linha «Cera Branca (g)»: veja a observação de lá."},
        // A maximum beyond any exact number: that note only.
        {"Vaselina", "g", 10, 20, std::nullopt, 10'000, std::nullopt, "",
         "Abaixo do mínimo de 20 g", "", "Valor do cadastro fora do alcance: estoque máximo 1E15."},
        // Days of cover beyond any exact number: at the critical level, still
        // to buy, after those with days.
        {"Parafina", "mg", 1e11, 1e11, 2e11, std::nullopt, 1e8, "g", "No mínimo de 100.000.000 g",
         "", "Valores grandes demais para calcular os dias de cobertura."},
        // Then the others. 0.3 g is 30 days exactly (29.999999999999996 in
        // binary arithmetic): not under 30.
        {"Ácido Fólico", "g", 0.3, 0, 1, 30, 0, "g", "", "", ""},
        // 29.999 days show 30,0, and that is what decides: not bought.
        {"Ácido Cítrico", "g", 0.29999, 0, 1, 30, 0, "g", "", "", ""},
        // Two rows of one name: the smaller code, KG to g.
        {"Cafeína", "g", 500, 100, 2000, 100, 0, "kg", "", "",
         "2 cadastros com este nome; usado o de código MP10."},
        // CONTROLADA in small letters.
        {"Fenobarbital", "g", 1, 0, 5, 100, 0, "mg", "", "B1", ""},
        // Controlled, with its list; the other's list is not shown.
        {"Clonazepam", "g", 3, 0.5, 10, 300, 0, "mg", "", "B1", ""},
        {"Diazepam", "g", 3, 0.5, 10, 300, 0, "mg", "", "", ""},
        // By code, whatever the name; MG to g.
        {"Finasterida (pó micronizado)", "g", 500, 100, 1000, 500, 0, "mg", "", "", ""},
        // Nothing consumed: no days of cover (no division by zero).
        {"Ácido Kójico", "g", 1, std::nullopt, std::nullopt, std::nullopt, 0, "g", "", "Sem lista",
         ""},
        {"Ureia", "g", 50, 10, 100, std::nullopt, 0, "g", "", "", ""},
        // No stock figures, and why.
        {"Finasterida (pó micronizado)", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, "", "", "", "Sem unidade no consumo."},
        {"Glicerina Vegetal", "g", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, "", "", "", "Unidade do estoque (ML) não se compara com a do consumo (g)."},
        {"Insumo Fantasma", "g", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, "", "", "", "Matéria prima não encontrada no cadastro."},
        {"Sem Estoque", "g", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "", "", "", "Sem estoque atual no cadastro."},
        {"Talco", "g", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", "",
         "", "Sem unidade no cadastro do estoque."},
        // A figure of the register beyond any exact number: that row only.
        {"Lanolina", "g", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "",
         "", "", "Valor do cadastro fora do alcance: estoque atual 1,5E15."},
    };
    ASSERT_EQ(esperados.size(), dados.totais.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        const Esperado& e = esperados[i];
        const std::string n = std::to_string(kPrimeiraLinha + i);
        SCOPED_TRACE(e.materia + " " + e.unidade + ", row " + n);
        EXPECT_EQ(l["Estoque!A" + n].valor, e.materia);
        EXPECT_EQ(l["Estoque!B" + n].valor, e.unidade);
        EXPECT_EQ(l["Estoque!D" + n].valor, "31");
        conferirNumero(l, "Estoque!F" + n, e.estoque);
        conferirNumero(l, "Estoque!G" + n, e.critico);
        conferirNumero(l, "Estoque!H" + n, e.maximo);
        conferirNumero(l, "Estoque!I" + n, e.cobertura);
        conferirNumero(l, "Estoque!J" + n, e.comprar);
        EXPECT_EQ(l["Estoque!K" + n].valor, e.unidadeCompra);
        EXPECT_EQ(l["Estoque!L" + n].valor, e.motivo);
        EXPECT_EQ(l["Estoque!M" + n].valor, e.lista);
        EXPECT_EQ(l["Estoque!N" + n].valor, e.observacao);
    }
    EXPECT_EQ(l.celulas.count("Estoque!A" + std::to_string(kPrimeiraLinha + esperados.size())), 0u);

    // Quantities as numbers, in their unit's places, thousands grouped; what
    // to buy in the places of the register's unit.
    const std::vector<std::tuple<std::string, double, std::string>> numeros = {
        {"C41", 62, "#,##0.000"},   {"E41", 2, "#,##0.000000"},   {"C42", 3100, "#,##0"},
        {"E42", 100, "#,##0.00"},   {"F41", 10, "#,##0.000"},     {"I41", 5, "#,##0.0"},
        {"J42", 9000, "#,##0"},     {"J46", 3'500'000, "#,##0"},  {"J52", 7.5, "#,##0.000"},
        {"E66", 0, "#,##0.000000"}, {"C67", 0, "#,##0.000"},      {"E62", 0.01, "#,##0.000000"},
        {"I59", 30, "#,##0.0"},     {"F40", 400'000, "#,##0.00"},
    };
    for (const auto& [ref, valor, formato] : numeros) {
        conferirNumero(l, "Estoque!" + ref, valor);
        EXPECT_EQ(l["Estoque!" + ref].formato, formato) << ref;
    }
}

TEST_F(Estoque, TheHeaderGivesWhenTheStockWasReadAndThePeriodOfTheAverages)
{
    const Leitura l = gravarELer();
    const std::vector<std::tuple<std::string, std::string, std::string>> cabecalho = {
        {"A3", "str", "Estoque lido em"},
        {"B4", "datetime", "2008-03-01"},
        {"B5", "datetime", "2008-03-31"},
        {"A6", "str", "Dias no período (até a leitura)"},
        {"B6", "int", "31"},
        {"B7", "int", "30"},
        {"A39", "str", "Matéria prima"},
        {"I39", "str", "Dias de cobertura"},
        {"J39", "str", "Comprar"},
        {"K39", "str", "Unid. da compra"},
        {"L39", "str", "Motivo da compra"},
    };
    for (const auto& [ref, tipo, valor] : cabecalho) {
        EXPECT_EQ(l["Estoque!" + ref].tipo, tipo) << ref;
        EXPECT_EQ(l["Estoque!" + ref].valor, valor) << ref;
    }
}

std::string dataIso(const Date& d)
{
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return iso;
}

TEST_F(Estoque, TheHeaderGivesTheDayOfTheReadInTheWorkstationsTime)
{
    // Around midnight the read may fall on either day.
    const Date antes = agoraLocal().date;
    const Leitura l = gravarELer();
    const Date depois = agoraLocal().date;
    EXPECT_EQ(l["Estoque!B3"].tipo, "datetime");
    EXPECT_EQ(l["Estoque!B3"].formato, "dd/mm/yyyy hh:mm");
    EXPECT_TRUE(l["Estoque!B3"].valor == dataIso(antes) || l["Estoque!B3"].valor == dataIso(depois))
        << l["Estoque!B3"].valor;
}

TEST_F(Estoque, APeriodEndingAfterTheReadAveragesTheDaysUpToIt)
{
    // Asked ten days into a month: those ten days have orders, the twenty to
    // come have none yet.
    const Date antes = agoraLocal().date;
    dados.inicio = Date(sys_days(antes) - days(9));
    dados.fim = Date(sys_days(antes) + days(20));
    const Leitura l = gravarELer();
    const Date depois = agoraLocal().date;
    const std::string dias = l["Estoque!B6"].valor;
    EXPECT_TRUE(dias == "10" || (dias == "11" && depois != antes)) << dias;
    // Minoxidil: 62 g over those days, 10 g in stock.
    const std::string n = linhaDa(l, "Minoxidil");
    EXPECT_EQ(l["Estoque!D" + n].valor, dias);
    conferirNumero(l, "Estoque!E" + n, 62.0 / std::stod(dias));
}

TEST_F(Estoque, APeriodWithoutDaysGivesNoAverageAndNoCover)
{
    for (const auto& [inicio, fim] :
         std::vector<std::pair<std::optional<Date>, std::optional<Date>>>{
             {std::nullopt, std::nullopt},
             {year{2008} / 3 / 31, year{2008} / 3 / 1},
             // Starting after the day of the read: no day with orders yet.
             {Date(sys_days(agoraLocal().date) + days(5)),
              Date(sys_days(agoraLocal().date) + days(20))}}) {
        dados.inicio = inicio;
        dados.fim = fim;
        const Leitura l = gravarELer();
        EXPECT_EQ(l["Estoque!B6"].tipo, "");
        for (std::size_t i = 0; i < dados.totais.size(); ++i) {
            const std::string n = std::to_string(kPrimeiraLinha + i);
            EXPECT_EQ(l["Estoque!D" + n].tipo, "") << n;
            EXPECT_EQ(l["Estoque!E" + n].tipo, "") << n;
            EXPECT_EQ(l["Estoque!I" + n].tipo, "") << n;
        }
        // Only the critical level decides, in the totals' order; no bar to draw.
        const std::vector<std::pair<std::string, std::string>> aComprar = {
            {"Água Purificada", "No mínimo de 1.000 ml"},
            {"Cápsula nº 0", "Abaixo do mínimo de 2.000 un"},
            {"Cera Branca", "Abaixo do mínimo de 3.000 g"},
            {"Cera Branca", ""},
            {"Vaselina", "Abaixo do mínimo de 20 g"},
            {"Parafina", "No mínimo de 100.000.000 g"},
            {"Ácido Kójico", ""}};
        for (std::size_t i = 0; i < aComprar.size(); ++i) {
            const std::string n = std::to_string(kPrimeiraLinha + i);
            EXPECT_EQ(l["Estoque!A" + n].valor, aComprar[i].first) << n;
            EXPECT_EQ(l["Estoque!L" + n].valor, aComprar[i].second) << n;
        }
        EXPECT_EQ(l["Estoque!J40"].valor, "4000");
        EXPECT_TRUE(graficosDoEstoque(l).empty());
        EXPECT_EQ(l["Estoque!A9"].valor,
                  "Nenhuma matéria prima a comprar tem dias de cobertura; veja a tabela.");
    }
}

TEST_F(Estoque, NothingToBuySaysSo)
{
    dados.totais = {total("MP16", "Ácido Fólico", "g", 310'000)}; // 30 days
    const Leitura l = gravarELer();
    EXPECT_TRUE(graficosDoEstoque(l).empty());
    EXPECT_EQ(l["Estoque!A9"].valor, "Nenhuma matéria prima a comprar.");
}

TEST_F(Estoque, ACoverOfFortyDaysShowsFortyAndDecidesAsShown)
{
    // 0.399999 g at 0.01 g a day is 39.9999 days: shown 40,0, so under 41
    // and not under 40.
    dados.totais = {total("MP31", "Melatonina", "g", 310'000)};
    for (const auto& [dias, comprar, motivo] : std::vector<std::tuple<int, double, std::string>>{
             {40, 0, ""}, {41, 0.6, "Acaba em 40 dias"}}) {
        dados.diasCobertura = dias;
        const Leitura l = gravarELer();
        EXPECT_EQ(l["Estoque!I40"].valor, "40") << dias;
        conferirNumero(l, "Estoque!J40", comprar);
        EXPECT_EQ(l["Estoque!L40"].valor, motivo) << dias;
    }
}

TEST_F(Estoque, TheChartDrawsTheRowsToBuyFewestDaysFirst)
{
    // The fixture's rows to buy, then 25 more materials of one register row
    // each, covering 1 to 25 days, in g and in ml: 30 of them are drawn.
    for (const int extras : {0, 25}) {
        Connection c(s_suite->suiteSettings());
        {
            Transaction t(c);
            t.execute("delete from COMPONEN where CODIGO starting with 'X'");
            for (int i = 1; i <= extras; ++i) {
                t.execute("insert into COMPONEN (CODIGO, COMPONENTE, UNID, QDEESTOQUE) "
                          "values (?, ?, ?, ?)",
                          {"X" + std::to_string(i), "Extra " + std::to_string(100 + i),
                           i % 2 ? "G" : "ML", static_cast<double>(i)});
            }
            t.commit();
        }
        for (int i = 1; i <= extras; ++i) {
            dados.totais.push_back(total("X" + std::to_string(i),
                                         "Extra " + std::to_string(100 + i), i % 2 ? "g" : "ml",
                                         31'000'000)); // 1 a day
        }
        const Leitura l = gravarELer();
        {
            Transaction t(c);
            t.execute("delete from COMPONEN where CODIGO starting with 'X'");
            t.commit();
        }
        SCOPED_TRACE(std::to_string(extras) + " extra");

        // The rows to buy: those the sheet highlights, first in the table.
        std::vector<std::pair<std::string, std::string>> aComprar;
        for (int n = kPrimeiraLinha;; ++n) {
            const std::string r = std::to_string(n);
            const Celula& estoque = l["Estoque!F" + r];
            const Celula& dias = l["Estoque!I" + r];
            const bool critico = !estoque.tipo.empty() && !l["Estoque!G" + r].tipo.empty() &&
                                 std::stod(estoque.valor) <= std::stod(l["Estoque!G" + r].valor);
            if (!critico && (dias.tipo.empty() || std::stod(dias.valor) >= 30)) {
                break;
            }
            // (The reader names an empty cell "None".)
            aComprar.emplace_back(l["Estoque!A" + r].valor,
                                  dias.tipo.empty() ? "None" : dias.valor);
        }
        ASSERT_EQ(aComprar.size(), 19u + static_cast<std::size_t>(extras));
        aComprar.resize(std::min<std::size_t>(aComprar.size(), 30));

        const std::vector<Grafico> graficos = graficosDoEstoque(l);
        ASSERT_EQ(graficos.size(), 1u);
        const Grafico& g = graficos.front();
        EXPECT_EQ(g.tipo, "barChart");
        EXPECT_EQ(g.titulo, "O que comprar: dias de cobertura");
        EXPECT_EQ(g.eixos, std::vector<std::string>{"Dias de cobertura"});
        EXPECT_EQ(g.formatosRotulos, std::vector<std::string>{"#,##0.0"});
        // The bars: days, whatever the unit (in front of the band of the days
        // asked, the first series).
        ASSERT_EQ(g.faixas.size(), 2u);
        const std::string ultima = std::to_string(kPrimeiraLinha + aComprar.size() - 1);
        EXPECT_EQ(g.faixas[1],
                  (std::vector<std::string>{"Estoque!$A$40:$A$" + ultima,
                                            "Estoque!$I$40:$I$" + ultima, "Dias de cobertura"}));
        const auto& barras = g.pontos.at(1);
        EXPECT_EQ(barras, aComprar);
        // Among them, bought for the critical level alone (beyond the 30
        // fewest days with the extras).
        EXPECT_EQ(extras == 0, std::find(barras.begin(), barras.end(),
                                         std::make_pair(std::string("Água Purificada"),
                                                        std::string("1000"))) != barras.end());
    }
}

TEST_F(Estoque, TheRowsToBuyStandOutByTheHeadersDaysOfCover)
{
    const Leitura l = gravarELer();
    const auto& c = l.condicionais.at("Estoque");
    ASSERT_EQ(c.size(), 1u);
    const std::string ultima = std::to_string(kPrimeiraLinha + dados.totais.size() - 1);
    EXPECT_EQ(c[0].faixa, "A40:N" + ultima);
    EXPECT_EQ(c[0].tipo, "expression");
    EXPECT_EQ(c[0].formula,
              "OR(AND(ISNUMBER($F40),ISNUMBER($G40),$F40<=$G40),AND(ISNUMBER($I40),$I40<$B$7))");
    // The other sheets have none.
    EXPECT_EQ(l.condicionais.size(), 1u);

    // The formula on the cells as written: exactly the rows to buy, which
    // come first (19 of them), each of its register row's purchase with a
    // reason or pointing to the row that has it.
    const double limite = std::stod(l["Estoque!B7"].valor);
    const auto numero = [&](const std::string& ref) {
        const Celula& celula = l[ref];
        return celula.tipo.empty() ? std::optional<double>() : std::stod(celula.valor);
    };
    for (std::size_t i = 0; i < dados.totais.size(); ++i) {
        const std::string n = std::to_string(kPrimeiraLinha + i);
        const auto f = numero("Estoque!F" + n), g = numero("Estoque!G" + n),
                   dias = numero("Estoque!I" + n);
        const bool destacada = (f && g && *f <= *g) || (dias && *dias < limite);
        EXPECT_EQ(destacada, i < 19) << l["Estoque!A" + n].valor;
        const bool explicada = !l["Estoque!L" + n].valor.empty() ||
                               l["Estoque!N" + n].valor.find("Mesmo cadastro") == 0;
        EXPECT_EQ(explicada, i < 19) << l["Estoque!A" + n].valor;
    }
}

TEST_F(Estoque, TheDaysOfCoverAskedDecideWhatToBuy)
{
    // Glicerina lasts 25 days, Minoxidil 5, Cafeína 100, Clonazepam 300;
    // bought in the register's units (L, g, kg, mg).
    const std::vector<std::pair<int, std::map<std::string, double>>> casos = {
        {30, {{"Glicerina", 7.5}, {"Minoxidil", 90}, {"Cafeína", 0}, {"Clonazepam", 0}}},
        {20, {{"Glicerina", 0}, {"Minoxidil", 90}, {"Cafeína", 0}, {"Clonazepam", 0}}},
        {120, {{"Glicerina", 7.5}, {"Minoxidil", 90}, {"Cafeína", 1.5}, {"Clonazepam", 0}}},
    };
    for (const auto& [dias, comprar] : casos) {
        dados.diasCobertura = dias;
        const Leitura l = gravarELer();
        EXPECT_EQ(l["Estoque!B7"].valor, std::to_string(dias));
        std::map<std::string, double> lido;
        for (std::size_t i = 0; i < dados.totais.size(); ++i) {
            const std::string n = std::to_string(kPrimeiraLinha + i);
            const std::string materia = l["Estoque!A" + n].valor;
            if (comprar.count(materia)) {
                lido[materia] = std::stod(l["Estoque!J" + n].valor);
            }
        }
        EXPECT_EQ(lido, comprar) << dias << " days";
    }
}

TEST_F(Estoque, TheRunsResultGivesTheSheetItsPaperAndItsDaysOfCover)
{
    const std::vector<std::tuple<std::string, std::string, int>> casos = {
        {"A4", "9", 30}, {"A5", "11", 45}, {"Letter", "1", 7}};
    for (const auto& [papel, codigo, dias] : casos) {
        ResultadoRelatorio r;
        r.solicitacao.layout.papel = papel;
        r.solicitacao.DataInicial = dados.inicio;
        r.solicitacao.DataFinal = dados.fim;
        r.totais = dados.totais;
        r.lerEstoque = [this](const std::vector<TotalConsumo>& t) {
            return lerEstoque(conexao, t);
        };
        r.diasCobertura = dias;
        gravarXlsx(dadosPlanilha(r), arquivo);
        const auto folhas = registros("papel", arquivo);
        ASSERT_EQ(folhas.size(), 4u) << papel;
        EXPECT_EQ(folhas[3], (std::vector<std::string>{"papel", "Estoque", codigo, "landscape"}));
        EXPECT_EQ(lerXlsx(arquivo)["Estoque!B7"].valor, std::to_string(dias));
    }
}

TEST_F(Estoque, TheWorkbookOpensOnWhatToBuyAndPrintsAsWideAsThePaper)
{
    gravarELer();
    const auto registrosLidos = registros("impressao", arquivo);
    ASSERT_FALSE(registrosLidos.empty());
    EXPECT_EQ(registrosLidos[0], (std::vector<std::string>{"ativa", "Estoque"}));
    std::map<std::string, std::vector<std::string>> folhas;
    for (std::size_t i = 1; i < registrosLidos.size(); ++i) {
        folhas[registrosLidos[i].at(1)] =
            std::vector<std::string>(registrosLidos[i].begin() + 2, registrosLidos[i].end());
    }
    // Fit to page, one page wide, as many down as it takes, the header row on
    // each; the reasons and notes wrap inside their cells. On screen the
    // header row stays in view and filters its table.
    const std::string ultima = std::to_string(kPrimeiraLinha + dados.totais.size() - 1);
    EXPECT_EQ(folhas["Estoque"], (std::vector<std::string>{"True", "1", "0", "$39:$39", "landscape",
                                                           "LN", "", "A39:N" + ultima}));
    const std::string ultimoTotal = std::to_string(8 + dados.totais.size());
    EXPECT_EQ(folhas["Consumo"], (std::vector<std::string>{"True", "1", "0", "$8:$8", "portrait",
                                                           "", "A9", "A8:C" + ultimoTotal}));
    EXPECT_EQ(folhas["Detalhe"], (std::vector<std::string>{"True", "1", "0", "$2:$2", "landscape",
                                                           "", "A3", "A2:K3"}));
}

TEST(CoberturaDoEstoque, AStockAtOrBelowZeroCoversNoDay)
{
    // Sold before the purchase was entered, the register's stock falls below
    // zero: 1 g a day leaves it no day, never fewer, and it is bought up to
    // the maximum.
    const std::vector<std::tuple<std::int64_t, std::string>> casos = {
        // stock (millionths of a gram), what to buy (g)
        {-50'000'000, "150"},
        {0, "100"},
    };
    for (const auto& [estoque, comprar] : casos) {
        EstoqueLido lido;
        lido.lidoEm = {year{2008} / 4 / 5, {}};
        CadastroEstoque c;
        c.codigo = "MP1";
        c.nome = "Minoxidil";
        c.unidade = "G";
        c.estoque = Decimal{estoque, -6};
        c.critico = Decimal{5'000'000, -6};
        c.maximo = Decimal{100'000'000, -6};
        lido.materias.push_back(c);
        const auto linhas = coberturaDoEstoque({total("MP1", "Minoxidil", "g", 31'000'000)}, lido,
                                               year{2008} / 3 / 1, year{2008} / 3 / 31, 30);
        ASSERT_EQ(linhas.size(), 1u);
        ASSERT_TRUE(linhas[0].cobertura && linhas[0].comprar) << estoque;
        EXPECT_EQ(linhas[0].cobertura->toString(), "0") << estoque;
        EXPECT_TRUE(linhas[0].aComprar) << estoque;
        EXPECT_EQ(linhas[0].comprar->toString(), comprar) << estoque;
        EXPECT_EQ(linhas[0].motivo, "Sem estoque") << estoque;
    }
}

TEST_F(Estoque, OtherFormatsAndWorkbooksWithoutTheRegisterNeverReadIt)
{
    int leituras = 0;
    dados.estoque = nullptr;
    gravarXlsx(dados, arquivo);
    EXPECT_EQ(lerXlsx(arquivo).folhas.size(), 3u);
    const fs::path csv = fs::path(arquivo).replace_extension(".csv");
    DadosPlanilha comEstoque = dados;
    comEstoque.estoque = [&](const std::vector<TotalConsumo>&) {
        ++leituras;
        return EstoqueLido{};
    };
    gravarCsv(comEstoque, csv);
    fs::remove(csv);
    EXPECT_EQ(leituras, 0);
}

} // namespace
