// The spreadsheet files read back by a real reader (openpyxl, Python's csv):
// what each sheet holds and of which type, the charts, the CSV dialect, and
// what a failed write leaves behind.
#include "LeituraPlanilha.h"
#include "Planilha.h"
#include "Precondicoes.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Quantities here are counted in millionths: Decimal{m, -6} is m × 10⁻⁶, so 12'500'000 gives 12.5,
// which the sheet holds as 12.5 and the CSV writes as "12,50".
TotalConsumo total(std::string nome, std::int64_t milionesimos, std::optional<std::string> unidade)
{
    TotalConsumo t;
    t.nomeInsumo = std::move(nome);
    t.qdeTotal = Decimal{milionesimos, -6};
    t.unidade = std::move(unidade);
    return t;
}

// Both quantities are in millionths, and the total is their product. For example, 250'000 × 50 =
// 12'500'000, which is 12.5 and is what Detalhe!I3 expects. Every row shares the pharmaceutical
// unit "cap", one supplier CNPJ and a lot code with an apostrophe.
LinhaDetalhe linha(std::string pedido, std::int64_t formula, Date data, std::string materia,
                   std::int64_t porUnidade, std::string unidade, std::int64_t unidades)
{
    LinhaDetalhe l;
    l.pedido = std::move(pedido);
    l.formula = formula;
    l.data = data;
    l.materia = std::move(materia);
    l.qdePorUnidade = Decimal{porUnidade, -6};
    l.unidade = std::move(unidade);
    l.unidadeFarmaceutica = "cap";
    l.qdeUnidadesFarmaceuticas = Decimal{unidades, 0};
    l.qdeTotal = Decimal{porUnidade * unidades, -6};
    l.cnpjFornecedor = "61412110000155";
    l.lote = "L'08-03";
    return l;
}

// The writer of the file's extension (".xlsx", ".csv", any case).
void gravarPlanilha(const DadosPlanilha& dados, const fs::path& arquivo)
{
    // The extension is lower-cased so that "VAZIO.XLSX" still goes to gravarXlsx. Every other
    // extension, not only ".csv", goes to gravarCsv.
    std::string ext = arquivo.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    (ext == ".xlsx" ? gravarXlsx : gravarCsv)(dados, arquivo);
}

// The register's row of a material in g (CadastroEstoque), read on the
// fixture's day of emission.
EstoqueLido
cadastro(const std::vector<
         std::tuple<std::string, std::string, std::int64_t, std::int64_t, std::int64_t>>& materias)
{
    // The read time is fixed on the fixture's day of emission. Codes run MP1, MP2, … in the order
    // the materials are given, and all three amounts are in millionths.
    EstoqueLido e;
    e.lidoEm = {year{2008} / 4 / 5, {9, 30, 0, 0}};
    for (const auto& [nome, unidade, estoque, critico, maximo] : materias) {
        CadastroEstoque c;
        c.codigo = "MP" + std::to_string(e.materias.size() + 1);
        c.nome = nome;
        c.unidade = unidade;
        c.estoque = Decimal{estoque, -6};
        c.critico = Decimal{critico, -6};
        c.maximo = Decimal{maximo, -6};
        e.materias.push_back(c);
    }
    return e;
}

// A number or date cell as a Brazilian reader shows it under the sheets'
// formats: "#,##0.000" gives "-1.234,500", "0" gives "1235", "dd/mm/yyyy"
// as many characters as it has.
std::string comoMostrado(const Celula& c)
{
    // A date under "dd/mm/yyyy" shows ten characters, so the format string itself stands for the
    // shown text; only its length is used.
    if (c.tipo == "datetime") {
        return c.formato;
    }
    // The places are the characters after the format's point: "#,##0.000" gives 3, and "0" or
    // "#,##0" gives 0.
    const auto ponto = c.formato.find('.');
    const int casas =
        ponto == std::string::npos ? 0 : static_cast<int>(c.formato.size() - ponto - 1);
    const double v = std::stod(c.valor);
    char fixo[400];
    // The absolute value is formatted so that the grouping below counts only digits; the sign is
    // put back in front by hand.
    const char* fim =
        std::to_chars(fixo, fixo + sizeof fixo, std::fabs(v), std::chars_format::fixed, casas).ptr;
    const char* inicio = fixo;
    const char* virgula = std::find(inicio, fim, '.');
    const std::string inteira(inicio, virgula);
    std::string t = v < 0 ? "-" : "";
    // A dot goes before each digit, other than the first, that has a multiple of three digits from
    // it to the end, and only when the format groups with ','. For "1234567": i=1 leaves 6 digits
    // and i=4 leaves 3, giving "1.234.567".
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        if (c.formato.find(',') != std::string::npos && i > 0 && (inteira.size() - i) % 3 == 0) {
            t += '.';
        }
        t += inteira[i];
    }
    // The fraction follows a comma, as a Brazilian reader writes it. For example, -1234.5 under
    // "#,##0.000" becomes "-1.234,500".
    if (virgula != fim) {
        t += "," + std::string(virgula + 1, fim);
    }
    return t;
}

class Planilha : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name carries an apostrophe, to test quoting, plus the run's random seed and
        // the test's name. Each test so gets a folder of its own, emptied before use.
        pasta = fs::temp_directory_path() /
                // An apostrophe in the folder, as in "Relatórios D'Ávila".
                ("test_planilha_d'avila_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta);
        fs::create_directories(pasta);

        dados.cnpjLoja = "11222333000181";
        ParamRelatorio pedido;
        pedido.CNPJLoja = dados.cnpjLoja;
        pedido.TipoPedido = "Pedido";
        // The store's line comes from textoDaLoja with the request's CNPJ and order type, and the
        // sheets' title rows are checked against this text.
        dados.loja = textoDaLoja("Farmácia Central", pedido);
        dados.inicio = year{2008} / 3 / 1;
        dados.fim = year{2008} / 3 / 31;
        dados.emissao = year{2008} / 4 / 5;
        // In the listing's (name) order: accents and apostrophes, 25 materials
        // in g (more than a chart holds), three in ml, two in un, one without
        // a unit.
        dados.totais.push_back(total("Ácido Kójico", 12'500'000, "g"));
        // The names carry an apostrophe, double quotes and a semicolon, which the CSV must quote
        // and the workbook must keep as written.
        dados.totais.push_back(total("Óleo de Amêndoas D'Ávila", 1'250'750'000, "ml"));
        dados.totais.push_back(total("Cápsula \"Gelatinosa\"; nº 0", 3'000'000'000, "un"));
        // 24 materials in g at 1 g to 24 g, which, with Ácido Kójico, gives 25 in g: more than the
        // 20 bars a chart draws.
        for (int i = 1; i <= 24; ++i) {
            dados.totais.push_back(total("Insumo " + std::to_string(100 + i), i * 1'000'000, "g"));
        }
        dados.totais.push_back(total("Água purificada", 900'000'000, "ml"));
        dados.totais.push_back(total("Essência de laranja", 3'333, "ml"));
        dados.totais.push_back(total("Sem unidade", 5'000'000, std::nullopt));
        dados.totais.push_back(total("Tampa", 40'000'000, "un"));
        detalhe = {
            linha("01.1045", 1, year{2008} / 3 / 3, "Ácido Kójico", 250'000, "g", 50),
            linha("01.1046", 2, year{2008} / 3 / 31, "Óleo de Amêndoas D'Ávila", 5'000'000, "ml",
                  150),
        };
        // The second row loses its supplier CNPJ, so Detalhe!J4 must come back as an empty cell.
        detalhe[1].cnpjFornecedor = "";
        // The visitor reads the fixture's vector through this at write time, so rows a test pushes
        // onto detalhe before writing still reach the sheet.
        dados.detalhe = [this](const VisitaDetalhe& v) {
            for (const auto& l : detalhe) {
                v(l);
            }
        };
    }
    // Owner permissions are granted before removal so that a folder whose permissions were
    // narrowed can still be emptied. The error_code overloads keep teardown from throwing.
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(pasta, fs::perms::owner_all, ec);
        fs::remove_all(pasta, ec);
    }

    // The folder's entry names, with which tests check that a failed write left no stray file
    // behind.
    std::set<std::string> arquivosDaPasta() const
    {
        std::set<std::string> nomes;
        for (const auto& e : fs::directory_iterator(pasta)) {
            nomes.insert(e.path().filename().string());
        }
        return nomes;
    }

    fs::path pasta;
    DadosPlanilha dados;
    std::vector<LinhaDetalhe> detalhe;
};

TEST_F(Planilha, ConsumoSheetHoldsTheHeaderFactsAndTheTotalsAsNumbers)
{
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);

    // Without an estoque reader, the workbook holds just these three sheets, in this order.
    EXPECT_EQ(l.folhas, (std::vector<std::string>{"Consumo", "Detalhe", "Gráfico"}));
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cabecalho = {
        {"Consumo!A1", {"str", "Consumo de Matérias Primas"}},
        {"Consumo!A2", {"str", dados.loja}},
        {"Consumo!B3", {"str", "11.222.333/0001-81"}},
        {"Consumo!B4", {"datetime", "2008-03-01"}},
        {"Consumo!B5", {"datetime", "2008-03-31"}},
        {"Consumo!B6", {"datetime", "2008-04-05"}},
        {"Consumo!A8", {"str", "Matéria prima"}},
        {"Consumo!B8", {"str", "Quantidade"}},
        {"Consumo!C8", {"str", "Unidade"}},
    };
    for (const auto& [ref, esperado] : cabecalho) {
        EXPECT_EQ(l[ref].tipo, esperado.first) << ref;
        EXPECT_EQ(l[ref].valor, esperado.second) << ref;
    }
    EXPECT_EQ(l["Consumo!B4"].formato, "dd/mm/yyyy");

    // Totals start at row 9, under the column titles on row 8, so the last sits on row 8 + n and
    // row 9 + n must be empty.
    ASSERT_EQ(l.celulas.count("Consumo!A" + std::to_string(9 + dados.totais.size() - 1)), 1u);
    EXPECT_EQ(l.celulas.count("Consumo!A" + std::to_string(9 + dados.totais.size())), 0u);
    for (std::size_t i = 0; i < dados.totais.size(); ++i) {
        const std::string n = std::to_string(9 + i);
        const TotalConsumo& t = dados.totais[i];
        EXPECT_EQ(l["Consumo!A" + n].valor, t.nomeInsumo);
        const std::string tipo = l["Consumo!B" + n].tipo;
        EXPECT_TRUE(tipo == "float" || tipo == "int") << t.nomeInsumo << ": " << tipo;
        EXPECT_DOUBLE_EQ(std::stod(l["Consumo!B" + n].valor), t.qdeTotal.toDouble());
        // The unit's places, thousands grouped, as on every sheet.
        const std::string u = t.unidade.value_or("");
        // Each unit has its own number format: g and ml show three places, un none, and any other
        // unit or no unit two.
        EXPECT_EQ(l["Consumo!B" + n].formato, u == "g" || u == "ml" ? "#,##0.000"
                                              : u == "un"           ? "#,##0"
                                                                    : "#,##0.00")
            << u;
        EXPECT_EQ(l["Consumo!C" + n].valor, t.unidade.value_or(""));
    }
}

TEST_F(Planilha, EverySheetSaysWhoseReportItIsUnderItsTitle)
{
    // Two stores' workbooks of one month tell each other apart: the store as
    // the register names it, its CNPJ and the order type.
    struct Caso
    {
        std::string nome, cnpj, cnpjMostrado, tipo;
    };
    const std::vector<Caso> casos = {
        {"Farmácia Central", "11222333000181", "11.222.333/0001-81", "Pedido"},
        {"Botica D'Ávila & Filhos", "44555666000172", "44.555.666/0001-72", "Orçamento"},
    };
    for (const auto& c : casos) {
        ResultadoRelatorio r;
        r.solicitacao.CNPJLoja = c.cnpj;
        r.solicitacao.TipoPedido = c.tipo;
        r.nomeLoja = c.nome;
        r.totais = dados.totais;
        r.lerDetalhe = dados.detalhe;
        // The stock reader returns an empty reading, yet an Estoque sheet is written, since
        // Estoque!A2 is checked below.
        r.lerEstoque = [](const std::vector<TotalConsumo>&) { return EstoqueLido{}; };
        const fs::path arquivo = pasta / (c.cnpj + ".xlsx");
        gravarXlsx(dadosPlanilha(r), arquivo);
        const Leitura l = lerXlsx(arquivo);

        // Under each sheet's title, above the detail's table (which has
        // none), and under each unit's title on the chart sheet, which
        // prints a page each.
        std::set<std::string> folhas;
        // The chart sheet carries the store's line under each unit's title. Those titles lie
        // thirty rows apart, one printed page per unit, and here there are three units: g, ml and
        // un.
        for (const std::string ref : {"Consumo!A2", "Detalhe!A1", "Gráfico!A2", "Gráfico!A32",
                                      "Gráfico!A62", "Estoque!A2"}) {
            const std::string& cabeca = l[ref].valor;
            for (const std::string& parte :
                 {c.nome, "CNPJ " + c.cnpjMostrado, "Tipo de pedido: " + c.tipo}) {
                EXPECT_NE(cabeca.find(parte), std::string::npos) << ref << ": '" << cabeca << "'";
            }
            folhas.insert(ref.substr(0, ref.find('!')));
        }
        // The set of sheets checked must equal the workbook's sheets, so a sheet added without the
        // store's line would fail here.
        EXPECT_EQ(folhas, std::set<std::string>(l.folhas.begin(), l.folhas.end()));
    }
}

TEST_F(Planilha, NoNumberColumnIsNarrowerThanItsWidestFigureAsShown)
{
    // A busy month of a vitamin in UI: hundreds of millions a unit with six
    // places on the detail, billions in the totals, and a stock the register
    // has below zero.
    dados.totais.push_back(total("Nistatina", 1'414'200'000'000'000, "UI"));
    detalhe.push_back(
        linha("01.1047", 3, year{2008} / 3 / 10, "Nistatina", 235'700'000'000'000, "UI", 6));
    // The register's stock for Nistatina is negative, so a shown figure also gets a minus sign for
    // the stock columns to hold.
    dados.estoque = [](const std::vector<TotalConsumo>&) {
        return cadastro({{"Nistatina", "UI", -2'500'000'000'000'000, 0, 5'000'000'000'000'000},
                         {"Insumo 101", "G", 500'000, 0, 10'000'000}});
    };
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);

    // Every column's widest figure as shown ("Sheet!F": the text, the cell).
    std::map<std::string, std::pair<std::string, std::string>> maiores;
    for (const auto& [ref, c] : l.celulas) {
        if (c.tipo != "float" && c.tipo != "int" && c.tipo != "datetime") {
            continue;
        }
        // The column key is the reference up to its first digit after '!', so "Detalhe!E3" counts
        // toward "Detalhe!E".
        const std::size_t linha = ref.find_first_of("0123456789", ref.find('!'));
        const std::string texto = comoMostrado(c);
        auto& maior = maiores[ref.substr(0, linha)];
        // With >=, a later figure of the same length replaces the earlier one, so the cell named
        // in a failure is the last widest one.
        if (texto.size() >= maior.first.size()) {
            maior = {texto, ref};
        }
    }
    // Where the widest figures are (the sheets' default width is 8.43).
    const std::vector<std::pair<std::string, std::string>> largas = {
        {"Consumo!B", "1.414.200.000,00"}, {"Detalhe!E", "235.700.000,000000"},
        {"Detalhe!H", "150,00"},           {"Detalhe!I", "1.414.200.000,000000"},
        {"Gráfico!B", "1.414.200.000,00"}, {"Estoque!C", "1.414.200.000,00"},
        {"Estoque!E", "45.619.354,84"},    {"Estoque!F", "-2.500.000.000,00"},
        {"Estoque!H", "5.000.000.000,00"}, {"Estoque!J", "7.500.000.000"},
    };
    for (const auto& [coluna, texto] : largas) {
        EXPECT_EQ(maiores[coluna].first, texto) << coluna;
    }
    for (const auto& [coluna, maior] : maiores) {
        const auto largura = l.larguras.find(coluna);
        // A column without an explicit width is taken at the sheets' default, and it must hold at
        // least as many characters as its widest figure shows.
        EXPECT_GE(largura == l.larguras.end() ? 8.43 : largura->second,
                  static_cast<double>(maior.first.size()))
            << maior.second << " shows " << maior.first;
    }
}

TEST_F(Planilha, DetalheSheetHoldsDatesAndNumbersAndNoPersonalData)
{
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);

    const std::vector<std::string> titulos = {"Pedido",
                                              "Fórmula",
                                              "Data",
                                              "Matéria prima",
                                              "Qde. por unidade",
                                              "Unidade",
                                              "Unid. farmacêutica",
                                              "Unid. farmacêuticas dispensadas",
                                              "Qde. total",
                                              "CNPJ do fornecedor",
                                              "Lote"};
    // Under whose report it is, the table's header row.
    const std::string colunas = "ABCDEFGHIJKL";
    // Row 2 holds the 11 titles in A to K, and L must be empty, so an extra column would be
    // caught.
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        const std::string ref = std::string("Detalhe!") + colunas[c] + "2";
        EXPECT_EQ(l[ref].valor, c < titulos.size() ? titulos[c] : "") << ref;
    }

    // Row: type and value as read.
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> celulas = {
        {"A3", {"str", "01.1045"}},
        {"B3", {"int", "1"}},
        {"C3", {"datetime", "2008-03-03"}},
        {"D3", {"str", "Ácido Kójico"}},
        {"E3", {"float", "0.25"}},
        {"F3", {"str", "g"}},
        {"G3", {"str", "cap"}},
        {"H3", {"int", "50"}},
        {"I3", {"float", "12.5"}},
        {"J3", {"str", "61.412.110/0001-55"}},
        {"K3", {"str", "L'08-03"}},
        {"C4", {"datetime", "2008-03-31"}},
        {"D4", {"str", "Óleo de Amêndoas D'Ávila"}},
        {"I4", {"int", "750"}},
        {"J4", {"", ""}},
    };
    for (const auto& [ref, esperado] : celulas) {
        EXPECT_EQ(l["Detalhe!" + ref].tipo, esperado.first) << ref;
        EXPECT_EQ(l["Detalhe!" + ref].valor, esperado.second) << ref;
    }
    EXPECT_EQ(l["Detalhe!C3"].formato, "dd/mm/yyyy");
    // The fixture has two detail rows, 3 and 4, so row 5 must not exist.
    EXPECT_EQ(l.celulas.count("Detalhe!A5"), 0u);
}

TEST_F(Planilha, OneBarChartPerUnitWithItsTwentyLargestTotals)
{
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);

    // The fixture's material names are all distinct, so this map gives each bar's unit.
    std::map<std::string, std::string> unidadeDe;
    for (const auto& t : dados.totais) {
        unidadeDe[t.nomeInsumo] = t.unidade.value_or("");
    }
    std::map<std::string, const Grafico*> porUnidade;
    for (const auto& [parte, g] : l.graficos) {
        EXPECT_EQ(g.folha, "Gráfico") << parte;
        EXPECT_EQ(g.tipo, "barChart") << parte;
        EXPECT_EQ(g.folhasDosDados, std::set<std::string>{"Gráfico"}) << parte;
        ASSERT_FALSE(g.barras.empty()) << parte;
        // Every bar of a chart is a material of the chart's one unit.
        const std::string unidade = unidadeDe.at(g.barras.front().first);
        for (const auto& [nome, valor] : g.barras) {
            EXPECT_EQ(unidadeDe.at(nome), unidade) << parte << ": " << nome;
        }
        EXPECT_EQ(g.titulo, "Maiores consumos em " + unidade);
        EXPECT_EQ(g.eixos, std::vector<std::string>{"Quantidade (" + unidade + ")"});
        // The labels have the places of their unit; the axis, whose scale
        // goes past 10 in each unit here, none (the places of a small scale:
        // TheValueAxesGroupThousandsWithThePlacesTheirScaleNeeds).
        EXPECT_EQ(g.formatosEixos, std::vector<std::string>{"#,##0"}) << parte;
        EXPECT_EQ(g.formatosRotulos,
                  std::vector<std::string>{unidade == "un" ? "#,##0" : "#,##0.000"})
            << parte;
        // emplace refuses a second chart of a unit that already has one.
        EXPECT_TRUE(porUnidade.emplace(unidade, &g).second) << "two charts for " << unidade;
    }
    // "Sem unidade" has no unit, so it gets no chart, leaving three.
    EXPECT_EQ(porUnidade.size(), 3u);
    ASSERT_TRUE(porUnidade.count("g"));
    ASSERT_TRUE(porUnidade.count("ml"));
    ASSERT_TRUE(porUnidade.count("un"));

    // g: 25 materials, the 20 largest drawn, largest first.
    const auto& g = porUnidade["g"]->barras;
    // The g totals are 24 g down to 1 g plus 12.5 g. Indices 0 to 11 hold 24 to 13, index 12 holds
    // 12.5, and index 19 holds 6, which is Insumo 106.
    ASSERT_EQ(g.size(), 20u);
    EXPECT_EQ(g[0], std::make_pair(std::string("Insumo 124"), std::string("24")));
    EXPECT_EQ(g[1].first, "Insumo 123");
    EXPECT_EQ(g[12].first, "Ácido Kójico"); // 12.5, between 13 and 12
    EXPECT_EQ(g[19].first, "Insumo 106");
    const auto& ml = porUnidade["ml"]->barras;
    ASSERT_EQ(ml.size(), 3u);
    // The ml totals are 1250.75, 900 and 0.003333, so Essência de laranja, the smallest, is the
    // third bar.
    EXPECT_EQ(ml[0],
              std::make_pair(std::string("Óleo de Amêndoas D'Ávila"), std::string("1250.75")));
    EXPECT_EQ(ml[2].first, "Essência de laranja");
    EXPECT_EQ(porUnidade["un"]->barras.size(), 2u);
}

TEST_F(Planilha, AMaterialInSeveralUnitsHasABarInEachUnitsChart)
{
    // The totals as the consolidation gives them: one per material and unit.
    dados.totais = {total("Finasterida", 12'891'000'000, "g"),
                    total("Finasterida", 13'032'000'000, "ml"),
                    total("Finasterida", 792'000'000, "un"), total("Minoxidil", 10'000'000, "g"),
                    total("Minoxidil", 8'000'000, std::nullopt)};
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);
    // Each unit's chart has the material's total in that unit; the total
    // without a unit is drawn on none.
    using Barras = std::vector<std::pair<std::string, std::string>>;
    std::map<std::string, Barras> barras;
    for (const auto& [parte, g] : l.graficos) {
        // Keying by title checks each chart's unit and its bars together. Minoxidil's total
        // without a unit must appear on no chart.
        barras[g.titulo] = g.barras;
    }
    EXPECT_EQ(barras,
              (std::map<std::string, Barras>{
                  {"Maiores consumos em g", {{"Finasterida", "12891"}, {"Minoxidil", "10"}}},
                  {"Maiores consumos em ml", {{"Finasterida", "13032"}}},
                  {"Maiores consumos em un", {{"Finasterida", "792"}}}}));
}

TEST_F(Planilha, OtherUnitsChartAfterTheUsualOnesInDictionaryOrder)
{
    // Byte order would put "Pote" before "Óvulo", and "Frasco" before "ampola".
    dados.totais = {
        total("Minoxidil", 1'000'000, "Pote"),   total("Minoxidil", 2'000'000, "Óvulo"),
        total("Minoxidil", 3'000'000, "Frasco"), total("Minoxidil", 4'000'000, "ampola"),
        total("Minoxidil", 5'000'000, "un"),     total("Minoxidil", 6'000'000, "g")};
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);
    std::vector<std::string> titulos; // in the order the charts were made
    for (const auto& [parte, g] : l.graficos) {
        titulos.push_back(g.titulo);
    }
    EXPECT_EQ(titulos,
              (std::vector<std::string>{"Maiores consumos em g", "Maiores consumos em un",
                                        "Maiores consumos em ampola", "Maiores consumos em Frasco",
                                        "Maiores consumos em Óvulo", "Maiores consumos em Pote"}));
}

TEST_F(Planilha, TheValueAxesGroupThousandsWithThePlacesTheirScaleNeeds)
{
    // A unit's largest total, and the number format of its chart's axis.
    const std::vector<std::tuple<std::string, std::int64_t, std::string>> casos = {
        {"UI", 250'000'000'000'000, "#,##0"}, // 250.000.000, not 250000000
        {"g", 24'000'000, "#,##0"},
        {"un", 5'000'000, "#,##0.0"}, // steps of 0,5
        {"ml", 3'333, "#,##0.0000"},  // steps of 0,0005, not all 0
    };
    dados.totais.clear();
    // Each unit gets a largest total and a second of a third of it, so each axis's scale is set by
    // its listed largest.
    for (const auto& [unidade, maior, formato] : casos) {
        dados.totais.push_back(total("Minoxidil", maior, unidade));
        dados.totais.push_back(total("Talco", maior / 3, unidade));
    }
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    std::map<std::string, std::vector<std::string>> formatos;
    for (const auto& [parte, g] : lerXlsx(arquivo).graficos) {
        formatos[g.titulo] = g.formatosEixos;
    }
    for (const auto& [unidade, maior, formato] : casos) {
        EXPECT_EQ(formatos["Maiores consumos em " + unidade], std::vector<std::string>{formato})
            << unidade;
    }
}

TEST_F(Planilha, TheWhatToBuyChartDrawsTheDaysOfCoverAsked)
{
    // 1 g and 2 g consumed in 31 days, 0,5 g and 1 g in stock: 15,5 days,
    // under the 45 asked; 10 g consumed, 100 g in stock, 310 days: not drawn.
    dados.diasCobertura = 45;
    dados.estoque = [](const std::vector<TotalConsumo>&) {
        return cadastro({{"Insumo 101", "G", 500'000, 0, 10'000'000},
                         {"Insumo 102", "G", 1'000'000, 0, 10'000'000},
                         {"Insumo 110", "G", 100'000'000, 0, 200'000'000}});
    };
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);
    std::vector<const Grafico*> graficos;
    for (const auto& [parte, g] : l.graficos) {
        if (g.folha == "Estoque") {
            graficos.push_back(&g);
        }
    }
    // Only materials short of the days asked get a row, and there is exactly one chart on the
    // Estoque sheet.
    ASSERT_EQ(graficos.size(), 1u);
    const Grafico& g = *graficos.front();
    EXPECT_EQ(g.formatosEixos, std::vector<std::string>{"#,##0"});
    // Behind the bars of days, on the same rows, the band up to the days
    // asked, named in the legend; its figures in a column no reader sees.
    ASSERT_EQ(g.faixas.size(), 2u);
    EXPECT_EQ(g.faixas[0], (std::vector<std::string>{"Estoque!$A$40:$A$41", "Estoque!$O$40:$O$41",
                                                     "Cobertura desejada: 45 dias"}));
    EXPECT_EQ(g.faixas[1], (std::vector<std::string>{"Estoque!$A$40:$A$41", "Estoque!$I$40:$I$41",
                                                     "Dias de cobertura"}));
    using Pontos = std::vector<std::pair<std::string, std::string>>;
    // Each material is drawn twice: the band at the 45 days asked, then its own 15.5 days in front
    // of it.
    EXPECT_EQ(g.pontos, (std::vector<Pontos>{{{"Insumo 101", "45"}, {"Insumo 102", "45"}},
                                             {{"Insumo 101", "15.5"}, {"Insumo 102", "15.5"}}}));
    // The band's figures sit in column O, the only hidden column in the workbook.
    EXPECT_EQ(l.ocultas, std::set<std::string>{"Estoque!O"});
}

TEST_F(Planilha, BrazilianNumberSettingsInTheProcessDoNotReachTheWorkbook)
{
    // A program that leaves the C library's numbers in the user's locale: under
    // pt_BR printf writes "12,5", which no reader takes for a number.
    const LocalGuardado restaurar(LC_NUMERIC);
    ZANDOVAL_EXIGIR(usarLocal(LC_NUMERIC, "pt_BR.UTF-8"));
    // The check confirms the switch took effect, so the test really runs with a comma decimal
    // point.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    // The process keeps the locale it had.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");

    const Leitura l = lerXlsx(arquivo);
    // B37 is Essência de laranja, the 29th total, on row 9 + 28. Gráfico!B34 is the ml chart's
    // first figure. Under pt_BR, every one of these must still read back as a float written with a
    // point.
    const std::vector<std::pair<std::string, std::string>> numeros = {
        {"Consumo!B9", "12.5"}, {"Consumo!B10", "1250.75"}, {"Consumo!B37", "0.003333"},
        {"Detalhe!E3", "0.25"}, {"Detalhe!I3", "12.5"},     {"Gráfico!B34", "1250.75"},
    };
    for (const auto& [ref, valor] : numeros) {
        EXPECT_EQ(l[ref].tipo, "float") << ref;
        EXPECT_EQ(l[ref].valor, valor) << ref;
    }
    EXPECT_EQ(l.graficos.size(), 3u);
}

TEST_F(Planilha, CsvUsesTheBrazilianDialectAndReadsBackToTheSameTotals)
{
    const fs::path arquivo = pasta / "consumo.csv";
    // The added name starts with '=', which the CSV must not leave for a spreadsheet to run.
    dados.totais.push_back(total("=HIPERLINK(\"x\")", 1'000'000, "g"));
    gravarCsv(dados, arquivo);
    const std::string bytes = lerArquivo(arquivo);

    // The file opens with the UTF-8 byte order mark.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("Ácido Kójico;12,50;g\r\n"), std::string::npos);
    // A field with a semicolon or a quote is wrapped in quotes, with its inner quotes doubled.
    EXPECT_NE(bytes.find("\"Cápsula \"\"Gelatinosa\"\"; nº 0\";3000,00;un\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Essência de laranja;0,003333;ml\r\n"), std::string::npos);
    // Every line ends in CRLF: as many "\r\n" as "\n".
    const auto contar = [&](const std::string& t) {
        std::size_t n = 0;
        for (auto i = bytes.find(t); i != std::string::npos; i = bytes.find(t, i + 1)) {
            ++n;
        }
        return n;
    };
    // Equal counts of "\r\n" and "\n" mean no line ends in a bare LF.
    EXPECT_EQ(contar("\r\n"), contar("\n"));
    // Seven header lines, then one per total.
    EXPECT_EQ(contar("\n"), 7 + dados.totais.size());

    const auto r = registros("csv", arquivo);
    const std::vector<std::vector<std::string>> cabecalho = {
        {"registro", "Consumo de Matérias Primas"},
        {"registro", "CNPJ da loja", "11.222.333/0001-81"},
        {"registro", "Início do período", "01/03/2008"},
        {"registro", "Fim do período", "31/03/2008"},
        {"registro", "Data de emissão", "05/04/2008"},
        {"registro"},
        {"registro", "Matéria prima", "Quantidade", "Unidade"},
    };
    // Each record's first field is the "registro" tag that the reader adds, so a total's fields
    // sit at indices 1 to 3.
    ASSERT_EQ(r.size(), cabecalho.size() + dados.totais.size());
    for (std::size_t i = 0; i < cabecalho.size(); ++i) {
        EXPECT_EQ(r[i], cabecalho[i]) << "line " << i + 1;
    }
    for (std::size_t i = 0; i < dados.totais.size(); ++i) {
        const auto& lido = r[cabecalho.size() + i];
        const TotalConsumo& t = dados.totais[i];
        ASSERT_EQ(lido.size(), 4u);
        // A text a spreadsheet would run as a formula is kept as text.
        EXPECT_EQ(lido[1], t.nomeInsumo.front() == '=' ? "'" + t.nomeInsumo : t.nomeInsumo);
        std::string numero = lido[2];
        // The decimal comma is turned back into a point and read at six places, which must give
        // the stored Decimal exactly: nothing lost on the way.
        std::replace(numero.begin(), numero.end(), ',', '.');
        EXPECT_EQ(Value(numero).asDecimal(-6), t.qdeTotal) << lido[2];
        EXPECT_EQ(lido[3], t.unidade.value_or(""));
    }
}

TEST_F(Planilha, CsvTextsASpreadsheetWouldRunAsFormulasComeBackWithAnApostrophe)
{
    // Name as stored, the field as a CSV reader gets it.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"=HIPERLINK(\"http://x\";\"Abrir\")", "'=HIPERLINK(\"http://x\";\"Abrir\")"},
        {"+55 Ureia", "'+55 Ureia"},
        {"-Mentol", "'-Mentol"},
        {"@Cânfora", "'@Cânfora"},
        {"\tTalco", "'\tTalco"},
        {"\rÓxido de zinco", "'\rÓxido de zinco"},
        // Only the first character counts.
        {"Óleo de Amêndoas D'Ávila", "Óleo de Amêndoas D'Ávila"},
        {"Vitamina C-500 =pura", "Vitamina C-500 =pura"},
        {"'Já com apóstrofo", "'Já com apóstrofo"},
        {"Creme base\r\nlote 2", "Creme base\r\nlote 2"},
    };
    dados.totais.clear();
    for (const auto& [nome, lido] : casos) {
        dados.totais.push_back(total(nome, 1'000'000, "g"));
    }
    const fs::path arquivo = pasta / "consumo.csv";
    gravarCsv(dados, arquivo);
    const auto r = registros("csv", arquivo);
    // The field with an embedded CRLF stays inside one quoted record, so the count is still seven
    // header records plus one per name.
    ASSERT_EQ(r.size(), 7 + casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        ASSERT_EQ(r[7 + i].size(), 4u) << i;
        EXPECT_EQ(r[7 + i][1], casos[i].second) << i;
        EXPECT_EQ(r[7 + i][2], "1,00") << i;
    }
}

TEST(NumeroCsv, DecimalCommaAtLeastTwoPlacesNothingLost)
{
    // At least two places, and more when the value needs them: 3'333 millionths gives "0,003333",
    // and 7 with exponent 0 gives "7,00".
    const std::vector<std::pair<Decimal, std::string>> casos = {
        {{12'500'000, -6}, "12,50"}, {{0, -6}, "0,00"},
        {{3'333, -6}, "0,003333"},   {{1'234'567'891, -6}, "1234,567891"},
        {{-1'500'000, -6}, "-1,50"}, {{7, 0}, "7,00"},
    };
    for (const auto& [d, texto] : casos) {
        EXPECT_EQ(planilha::numeroCsv(d), texto);
    }
}

// Every sheet prints on the paper chosen in the request, as a spreadsheet
// program reads the page setup back.
TEST_F(Planilha, EverySheetPrintsOnTheRequestsPaper)
{
    // The generated pages, when there are any, carry the paper chosen in the
    // printer setup, which the other outputs use: the sheets follow it.
    struct Caso
    {
        std::string papel;
        std::string papelDasPaginas; // empty: no pages generated
        std::string codigo;
    };
    // A4 maps to 9, A5 to 11, and Letter to 1 in either case, while Legal gets A4's code. When
    // pages were generated, their paper wins over the request's.
    const std::vector<Caso> casos = {
        {"A4", "", "9"},    {"A5", "", "11"},      {"Letter", "", "1"},    {"letter", "", "1"},
        {"Legal", "", "9"}, {"A4", "Letter", "1"}, {"Letter", "A5", "11"},
    };
    for (const auto& c : casos) {
        ResultadoRelatorio r;
        r.solicitacao.layout.papel = c.papel;
        r.totais = dados.totais;
        if (!c.papelDasPaginas.empty()) {
            r.documento.definirPapel(c.papelDasPaginas);
            // One empty page is enough for the document's paper to count as that of generated
            // pages.
            r.documento.paginas.resize(1);
        }
        const DadosPlanilha d = dadosPlanilha(r);
        const fs::path arquivo = pasta / ("papel_" + c.papel + "_" + c.papelDasPaginas + ".xlsx");
        gravarXlsx(d, arquivo);
        // Consumo prints in portrait, and Detalhe and Gráfico in landscape.
        const std::vector<std::vector<std::string>> esperado = {
            {"papel", "Consumo", c.codigo, "portrait"},
            {"papel", "Detalhe", c.codigo, "landscape"},
            {"papel", "Gráfico", c.codigo, "landscape"},
        };
        EXPECT_EQ(registros("papel", arquivo), esperado) << c.papel << ' ' << c.papelDasPaginas;
    }
}

TEST_F(Planilha, AFileThatCannotBeWrittenLeavesNothingHalfWritten)
{
    // A non-empty folder named like the target, so the file can't take its place.
    fs::create_directories(pasta / "ocupado.xlsx" / "dentro");
    {
        // A plain file, used below as though it were a folder.
        std::ofstream(pasta / "arquivo") << "x";
    }
    struct Caso
    {
        fs::path destino;
        std::string mensagem;
    };
    const auto semPasta = [&](const fs::path& arquivo) {
        return "Não foi possível gravar o arquivo \"" + arquivo.string() +
               "\": a pasta não existe. Escolha outra pasta e grave de novo.";
    };
    const std::vector<Caso> casos = {
        {pasta / "não existe" / "consumo.xlsx", semPasta(pasta / "não existe" / "consumo.xlsx")},
        {pasta / "arquivo" / "consumo.csv", semPasta(pasta / "arquivo" / "consumo.csv")},
        // A target that cannot be replaced (held open on Windows; here a folder).
        {pasta / "ocupado.xlsx",
         "Não foi possível gravar o arquivo \"" + (pasta / "ocupado.xlsx").string() + "\": "},
    };
    for (const auto& c : casos) {
        try {
            gravarPlanilha(dados, c.destino);
            ADD_FAILURE() << c.destino << " was written";
        } catch (const ErroGravacaoArquivo& e) {
            // rfind at position 0 returning 0 means the message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << e.what();
        }
        // After each failure, the folder still holds only the two entries made above: no temporary
        // or partial file.
        EXPECT_EQ(arquivosDaPasta(), (std::set<std::string>{"arquivo", "ocupado.xlsx"}))
            << c.destino;
    }
}

TEST_F(Planilha, AFailureWhileWritingKeepsThePreviousFile)
{
    for (const std::string nome : {"consumo.xlsx", "consumo.csv"}) {
        const fs::path arquivo = pasta / nome;
        gravarPlanilha(dados, arquivo);
        const std::string antes = lerArquivo(arquivo);

        // A second run whose detail breaks halfway.
        dados.detalhe = [](const VisitaDetalhe& v) {
            v(LinhaDetalhe{});
            throw std::runtime_error("conexão perdida");
        };
        // Dropping a total makes the new CSV differ from the old one, so the replacement is
        // visible.
        dados.totais.pop_back();
        if (nome.ends_with(".xlsx")) {
            // The workbook write fails, and the earlier file's bytes are unchanged.
            EXPECT_THROW(gravarPlanilha(dados, arquivo), std::runtime_error);
            EXPECT_EQ(lerArquivo(arquivo), antes);
        } else {
            // The CSV holds no detail: it is written, and replaces the old one whole.
            gravarPlanilha(dados, arquivo);
            EXPECT_NE(lerArquivo(arquivo), antes);
            EXPECT_EQ(registros("csv", arquivo).size(), 7 + dados.totais.size());
        }
    }
    // Only the two targets remain: neither failure nor replacement left another file.
    EXPECT_EQ(arquivosDaPasta(), (std::set<std::string>{"consumo.csv", "consumo.xlsx"}));
}

TEST_F(Planilha, NoTotalsAndNoDetailStillMakeAFileAReaderOpens)
{
    dados.totais.clear();
    dados.detalhe = nullptr;
    // With neither date of the period, Consumo!B4 must be absent.
    dados.inicio.reset();
    dados.fim.reset();
    // The upper-case extension still selects the workbook writer in gravarPlanilha.
    const fs::path arquivo = pasta / "VAZIO.XLSX";
    gravarPlanilha(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);
    EXPECT_EQ(l.folhas.size(), 3u);
    EXPECT_EQ(l["Consumo!A8"].valor, "Matéria prima");
    EXPECT_EQ(l.celulas.count("Consumo!B4"), 0u);
    EXPECT_EQ(l.celulas.count("Consumo!A9"), 0u);
    EXPECT_EQ(l.celulas.count("Detalhe!A3"), 0u);
    EXPECT_TRUE(l.graficos.empty());
    // With no totals, the chart sheet holds a notice instead of charts, and the store's line still
    // sits under it.
    EXPECT_EQ(l["Gráfico!A1"].valor, "Nenhum total com unidade para desenhar.");
    EXPECT_EQ(l["Gráfico!A2"].valor, dados.loja);
}

} // namespace
