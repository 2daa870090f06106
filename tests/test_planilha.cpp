// The spreadsheet files read back by a real reader (openpyxl, Python's csv):
// what each sheet holds and of which type, the charts, the CSV dialect, and
// what a failed write leaves behind.
#include "LeituraPlanilha.h"
#include "Planilha.h"
#include "Precondicoes.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

TotalConsumo total(std::string nome, std::int64_t milionesimos, std::optional<std::string> unidade)
{
    TotalConsumo t;
    t.nomeInsumo = std::move(nome);
    t.qdeTotal = Decimal{milionesimos, -6};
    t.unidade = std::move(unidade);
    return t;
}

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
    std::string ext = arquivo.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    (ext == ".xlsx" ? gravarXlsx : gravarCsv)(dados, arquivo);
}

class Planilha : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pasta = fs::temp_directory_path() /
                // An apostrophe in the folder, as in "Relatórios D'Ávila".
                ("test_planilha_d'avila_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta);
        fs::create_directories(pasta);

        dados.cnpjLoja = "11222333000181";
        dados.inicio = year{2008} / 3 / 1;
        dados.fim = year{2008} / 3 / 31;
        dados.emissao = year{2008} / 4 / 5;
        // In the listing's (name) order: accents and apostrophes, 25 materials
        // in g (more than a chart holds), three in ml, two in un, one without
        // a unit.
        dados.totais.push_back(total("Ácido Kójico", 12'500'000, "g"));
        dados.totais.push_back(total("Óleo de Amêndoas D'Ávila", 1'250'750'000, "ml"));
        dados.totais.push_back(total("Cápsula \"Gelatinosa\"; nº 0", 3'000'000'000, "un"));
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
        detalhe[1].cnpjFornecedor = "";
        dados.detalhe = [this](const VisitaDetalhe& v) {
            for (const auto& l : detalhe) {
                v(l);
            }
        };
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(pasta, fs::perms::owner_all, ec);
        fs::remove_all(pasta, ec);
    }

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

    EXPECT_EQ(l.folhas, (std::vector<std::string>{"Consumo", "Detalhe", "Gráfico"}));
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cabecalho = {
        {"Consumo!A1", {"str", "Consumo de Matérias Primas"}},
        {"Consumo!B2", {"str", "11.222.333/0001-81"}},
        {"Consumo!B3", {"datetime", "2008-03-01"}},
        {"Consumo!B4", {"datetime", "2008-03-31"}},
        {"Consumo!B5", {"datetime", "2008-04-05"}},
        {"Consumo!A7", {"str", "Matéria prima"}},
        {"Consumo!B7", {"str", "Quantidade"}},
        {"Consumo!C7", {"str", "Unidade"}},
    };
    for (const auto& [ref, esperado] : cabecalho) {
        EXPECT_EQ(l[ref].tipo, esperado.first) << ref;
        EXPECT_EQ(l[ref].valor, esperado.second) << ref;
    }
    EXPECT_EQ(l["Consumo!B3"].formato, "dd/mm/yyyy");

    ASSERT_EQ(l.celulas.count("Consumo!A" + std::to_string(8 + dados.totais.size() - 1)), 1u);
    EXPECT_EQ(l.celulas.count("Consumo!A" + std::to_string(8 + dados.totais.size())), 0u);
    for (std::size_t i = 0; i < dados.totais.size(); ++i) {
        const std::string n = std::to_string(8 + i);
        const TotalConsumo& t = dados.totais[i];
        EXPECT_EQ(l["Consumo!A" + n].valor, t.nomeInsumo);
        const std::string tipo = l["Consumo!B" + n].tipo;
        EXPECT_TRUE(tipo == "float" || tipo == "int") << t.nomeInsumo << ": " << tipo;
        EXPECT_DOUBLE_EQ(std::stod(l["Consumo!B" + n].valor), t.qdeTotal.toDouble());
        // The unit's places, thousands grouped, as on every sheet.
        const std::string u = t.unidade.value_or("");
        EXPECT_EQ(l["Consumo!B" + n].formato, u == "g" || u == "ml" ? "#,##0.000"
                                              : u == "un"           ? "#,##0"
                                                                    : "#,##0.00")
            << u;
        EXPECT_EQ(l["Consumo!C" + n].valor, t.unidade.value_or(""));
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
    const std::string colunas = "ABCDEFGHIJKL";
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        const std::string ref = std::string("Detalhe!") + colunas[c] + "1";
        EXPECT_EQ(l[ref].valor, c < titulos.size() ? titulos[c] : "") << ref;
    }

    // Row: type and value as read.
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> celulas = {
        {"A2", {"str", "01.1045"}},
        {"B2", {"int", "1"}},
        {"C2", {"datetime", "2008-03-03"}},
        {"D2", {"str", "Ácido Kójico"}},
        {"E2", {"float", "0.25"}},
        {"F2", {"str", "g"}},
        {"G2", {"str", "cap"}},
        {"H2", {"int", "50"}},
        {"I2", {"float", "12.5"}},
        {"J2", {"str", "61.412.110/0001-55"}},
        {"K2", {"str", "L'08-03"}},
        {"C3", {"datetime", "2008-03-31"}},
        {"D3", {"str", "Óleo de Amêndoas D'Ávila"}},
        {"I3", {"int", "750"}},
        {"J3", {"", ""}},
    };
    for (const auto& [ref, esperado] : celulas) {
        EXPECT_EQ(l["Detalhe!" + ref].tipo, esperado.first) << ref;
        EXPECT_EQ(l["Detalhe!" + ref].valor, esperado.second) << ref;
    }
    EXPECT_EQ(l["Detalhe!C2"].formato, "dd/mm/yyyy");
    EXPECT_EQ(l.celulas.count("Detalhe!A4"), 0u);
}

TEST_F(Planilha, OneBarChartPerUnitWithItsTwentyLargestTotals)
{
    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);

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
        // Small totals (0.003333 ml) are not drawn as 0; the labels have the
        // places of their unit.
        EXPECT_EQ(g.formatosEixos, std::vector<std::string>{"General"}) << parte;
        EXPECT_EQ(g.formatosRotulos,
                  std::vector<std::string>{unidade == "un" ? "#,##0" : "#,##0.000"})
            << parte;
        EXPECT_TRUE(porUnidade.emplace(unidade, &g).second) << "two charts for " << unidade;
    }
    EXPECT_EQ(porUnidade.size(), 3u);
    ASSERT_TRUE(porUnidade.count("g"));
    ASSERT_TRUE(porUnidade.count("ml"));
    ASSERT_TRUE(porUnidade.count("un"));

    // g: 25 materials, the 20 largest drawn, largest first.
    const auto& g = porUnidade["g"]->barras;
    ASSERT_EQ(g.size(), 20u);
    EXPECT_EQ(g[0], std::make_pair(std::string("Insumo 124"), std::string("24")));
    EXPECT_EQ(g[1].first, "Insumo 123");
    EXPECT_EQ(g[12].first, "Ácido Kójico"); // 12.5, between 13 and 12
    EXPECT_EQ(g[19].first, "Insumo 106");
    const auto& ml = porUnidade["ml"]->barras;
    ASSERT_EQ(ml.size(), 3u);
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

TEST_F(Planilha, BrazilianNumberSettingsInTheProcessDoNotReachTheWorkbook)
{
    // A program that leaves the C library's numbers in the user's locale: under
    // pt_BR printf writes "12,5", which no reader takes for a number.
    const LocalGuardado restaurar(LC_NUMERIC);
    ZANDOVAL_EXIGIR(usarLocal(LC_NUMERIC, "pt_BR.UTF-8"));
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    const fs::path arquivo = pasta / "consumo.xlsx";
    gravarXlsx(dados, arquivo);
    // The process keeps the locale it had.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");

    const Leitura l = lerXlsx(arquivo);
    const std::vector<std::pair<std::string, std::string>> numeros = {
        {"Consumo!B8", "12.5"}, {"Consumo!B9", "1250.75"}, {"Consumo!B36", "0.003333"},
        {"Detalhe!E2", "0.25"}, {"Detalhe!I2", "12.5"},    {"Gráfico!B33", "1250.75"},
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
    dados.totais.push_back(total("=HIPERLINK(\"x\")", 1'000'000, "g"));
    gravarCsv(dados, arquivo);
    const std::string bytes = lerArquivo(arquivo);

    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("Ácido Kójico;12,50;g\r\n"), std::string::npos);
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
    EXPECT_EQ(contar("\r\n"), contar("\n"));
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
    ASSERT_EQ(r.size(), 7 + casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        ASSERT_EQ(r[7 + i].size(), 4u) << i;
        EXPECT_EQ(r[7 + i][1], casos[i].second) << i;
        EXPECT_EQ(r[7 + i][2], "1,00") << i;
    }
}

TEST(NumeroCsv, DecimalCommaAtLeastTwoPlacesNothingLost)
{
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
            r.documento.paginas.resize(1);
        }
        const DadosPlanilha d = dadosPlanilha(r);
        const fs::path arquivo = pasta / ("papel_" + c.papel + "_" + c.papelDasPaginas + ".xlsx");
        gravarXlsx(d, arquivo);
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
    fs::create_directories(pasta / "ocupado.xlsx" / "dentro");
    {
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
            EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << e.what();
        }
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
        dados.totais.pop_back();
        if (nome.ends_with(".xlsx")) {
            EXPECT_THROW(gravarPlanilha(dados, arquivo), std::runtime_error);
            EXPECT_EQ(lerArquivo(arquivo), antes);
        } else {
            // The CSV holds no detail: it is written, and replaces the old one whole.
            gravarPlanilha(dados, arquivo);
            EXPECT_NE(lerArquivo(arquivo), antes);
            EXPECT_EQ(registros("csv", arquivo).size(), 7 + dados.totais.size());
        }
    }
    EXPECT_EQ(arquivosDaPasta(), (std::set<std::string>{"consumo.csv", "consumo.xlsx"}));
}

TEST_F(Planilha, NoTotalsAndNoDetailStillMakeAFileAReaderOpens)
{
    dados.totais.clear();
    dados.detalhe = nullptr;
    dados.inicio.reset();
    dados.fim.reset();
    const fs::path arquivo = pasta / "VAZIO.XLSX";
    gravarPlanilha(dados, arquivo);
    const Leitura l = lerXlsx(arquivo);
    EXPECT_EQ(l.folhas.size(), 3u);
    EXPECT_EQ(l["Consumo!A7"].valor, "Matéria prima");
    EXPECT_EQ(l.celulas.count("Consumo!B3"), 0u);
    EXPECT_EQ(l.celulas.count("Consumo!A8"), 0u);
    EXPECT_EQ(l.celulas.count("Detalhe!A2"), 0u);
    EXPECT_TRUE(l.graficos.empty());
    EXPECT_EQ(l["Gráfico!A1"].valor, "Nenhum total com unidade para desenhar.");
}

} // namespace
