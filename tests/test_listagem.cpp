// The listing's page description: positions, widths, page breaks, options and
// their errors, measured with exact fixed-pitch metrics.
#include "Listagem.h"
#include "ReportSurface.h"

#include <gtest/gtest.h>

using namespace zandoval;
using namespace std::chrono;

namespace {

// Every character 0.6 of the font size wide; descent 0.2 of it.
class MetricasFixas : public MetricasFonte
{
public:
    double largura(const std::string& texto, const Fonte& f) override
    {
        std::size_t n = 0;
        for (const char c : texto) {
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }
        return 0.6 * f.tamanho * static_cast<double>(n);
    }
    double descendente(const Fonte& f) override { return 0.2 * f.tamanho; }
};

const Date kHoje{year{2024}, month{3}, day{5}};
const Date k1Fev{year{2024}, month{2}, day{1}};
const Date k29Fev{year{2024}, month{2}, day{29}};

// The default margins, typed in centimetres, in report units.
const double kEsquerda = 2.9 * kUnidadesPorCm;
const double kTopo = 2.2 * kUnidadesPorCm;
const double kColunas = kTopo + 0.35;

double linha(double pontos)
{
    return pontosParaUnidades(1.2 * pontos);
}

TotalConsumo total(const std::string& nome, Decimal qde, const std::string& unidade)
{
    TotalConsumo t;
    t.nomeInsumo = nome;
    t.qdeTotal = qde;
    t.unidade = unidade;
    return t;
}

class Listagem : public ::testing::Test
{
protected:
    DocumentoRelatorio gerar(const std::vector<TotalConsumo>& totais,
                             const std::vector<std::string>& observacoes = {})
    {
        FontesListagem f;
        f.hoje = kHoje;
        f.loja = loja;
        f.periodo = [&] {
            ++leiturasPeriodo;
            return periodo;
        };
        return gerarListagem(converterLayout(param), totais, f, metricas, {}, observacoes);
    }
    static std::vector<std::string> textos(const Pagina& p)
    {
        std::vector<std::string> r;
        for (const auto& t : p.textos) {
            r.push_back(t.texto);
        }
        return r;
    }

    LayoutListagem param;
    MetricasFixas metricas;
    int leiturasPeriodo = 0;
    PeriodoListagem periodo{k1Fev, k29Fev};
    std::vector<std::string> loja;
};

} // namespace

TEST_F(Listagem, PositionsOfTheHeadingAndTheRows)
{
    const DocumentoRelatorio d =
        gerar({total("Ácido Fólico", {12500000, -6}, "g"), total("Biotina", {3, -6}, "ml")});
    ASSERT_EQ(d.paginas.size(), 1u);
    const auto& t = d.paginas[0].textos;
    ASSERT_EQ(t.size(), 11u);
    // The title on the first line below the top margin of 0.5 inch, laid out
    // for the font in force when the page began (10 points).
    const double primeira = 0.5 * 1.77 + linha(10) - pontosParaUnidades(0.2 * 10);
    EXPECT_EQ(t[0].texto, "Consumo de Matérias Primas");
    EXPECT_DOUBLE_EQ(t[0].x, kEsquerda);
    EXPECT_DOUBLE_EQ(t[0].y, primeira);
    EXPECT_EQ(t[0].fonte, (Fonte{"Lucida Console", 13, true, true}));
    // The header line at BodyTopMargin, the column titles 0.35 below.
    EXPECT_EQ(t[1].texto, "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24");
    EXPECT_DOUBLE_EQ(t[1].y, kTopo);
    EXPECT_EQ(t[1].fonte, (Fonte{"Lucida Console", 10, false, false}));
    EXPECT_EQ(t[2].texto, "Nome do Insumo ");
    EXPECT_EQ(t[3].texto, "    Qde. Consumida");
    EXPECT_EQ(t[4].texto, "   (unid.)");
    EXPECT_DOUBLE_EQ(t[2].y, kColunas);
    EXPECT_EQ(t[2].fonte, (Fonte{"Lucida Console", 10, false, true}));
    // Each column after the previous one's end.
    EXPECT_DOUBLE_EQ(t[3].x, kEsquerda + pontosParaUnidades(6.0 * 15));
    // Rows one line height apart, at BodyLeftMargin, plain.
    EXPECT_EQ(t[5].texto, "Ácido Fólico   ");
    // The quantity as a Brazilian reader writes it, right-aligned.
    EXPECT_EQ(t[6].texto, "             12,50");
    EXPECT_EQ(t[7].texto, "         g");
    EXPECT_DOUBLE_EQ(t[5].y, kColunas + linha(10));
    EXPECT_DOUBLE_EQ(t[8].y, kColunas + 2 * linha(10));
    EXPECT_EQ(t[9].texto, "              0,00");
    EXPECT_EQ(t[10].texto, "        ml");
    EXPECT_EQ(t[5].fonte, (Fonte{"Lucida Console", 10, false, false}));
}

// Whose report it is, on every page: the store's line under the header line,
// the column titles under it.
TEST_F(Listagem, EveryPageSaysWhoseReportItIs)
{
    loja = {"Loja: Farmácia Central (CNPJ 11.222.333/0001-81)", "Tipo de pedido: Orçam"};
    param.LinesPerPage = "3";
    const DocumentoRelatorio d =
        gerar({total("A", {1, 0}, "g"), total("B", {2, 0}, "g"), total("C", {3, 0}, "g")});
    ASSERT_EQ(d.paginas.size(), 2u);
    for (const auto& p : d.paginas) {
        ASSERT_GE(p.textos.size(), 7u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.textos[2 + i].texto, loja[i]);
            EXPECT_DOUBLE_EQ(p.textos[2 + i].x, kEsquerda);
            EXPECT_DOUBLE_EQ(p.textos[2 + i].y, kTopo + 0.35 * static_cast<double>(i + 1));
        }
        EXPECT_EQ(p.textos[4].texto, "Nome do Insumo ");
        EXPECT_DOUBLE_EQ(p.textos[4].y, kTopo + 1.05);
    }
}

// More lines to a page than the paper holds: a row that would fall below the
// bottom margin goes on the next page, none is lost (Letter is shorter than A4).
TEST_F(Listagem, NoRowFallsOffThePaper)
{
    loja = {"Loja: Farmácia Central (CNPJ 11.222.333/0001-81)", "Tipo de pedido: Pedido"};
    std::vector<TotalConsumo> totais;
    for (int i = 0; i < 120; ++i) {
        totais.push_back(total("M" + std::to_string(1000 + i), {i, 0}, "g"));
    }
    for (const char* papel : {"A4", "Letter", "A5"}) {
        SCOPED_TRACE(papel);
        param.PaperName = papel;
        const DocumentoRelatorio d = gerar(totais);
        const double limite = (d.alturaPolegadas - 0.25) * 1.77;
        std::size_t linhas = 0;
        for (const auto& p : d.paginas) {
            for (const auto& t : p.textos) {
                EXPECT_LE(t.y, limite) << t.texto;
                linhas += t.texto.rfind("M1", 0) == 0 ? 1u : 0u;
            }
        }
        EXPECT_EQ(linhas, totais.size());
    }
    // A large body font spaces the heading's lines by its own height.
    param.PaperName = "A4";
    param.BodyFontSize = "20";
    const DocumentoRelatorio grande = gerar({});
    const auto& t = grande.paginas[0].textos;
    ASSERT_GE(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t[2].y - t[1].y, pontosParaUnidades(1.2 * 20));
    EXPECT_DOUBLE_EQ(t[3].y - t[2].y, pontosParaUnidades(1.2 * 20));
}

// The consolidation gives a material a total for each unit its lines carry:
// each is a row of its own, with its own quantity and unit, none dropped.
TEST_F(Listagem, AMaterialInTwoUnitsHasARowForEach)
{
    const DocumentoRelatorio d =
        gerar({total("Ácido Glicólico", {16249, -2}, "ml"), total("Ácido Glicólico", {5, 0}, "g"),
               total("Biotina", {1, 0}, "g")});
    ASSERT_EQ(d.paginas.size(), 1u);
    const auto t = textos(d.paginas[0]);
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(t.begin() + 5, t.end()),
              (std::vector<std::string>{"Ácido Glicólico", "            162,49", "        ml",
                                        "Ácido Glicólico", "              5,00", "         g",
                                        "Biotina        ", "              1,00", "         g"}));
}

TEST_F(Listagem, TheLongestNameSetsTheFirstColumnsWidth)
{
    const std::string longo(70, 'N');
    const DocumentoRelatorio d = gerar({total("Curto", {1, 0}, "g"), total(longo, {2, 0}, "g")});
    const auto t = textos(d.paginas[0]);
    EXPECT_EQ(t[2], "Nome do Insumo" + std::string(56, ' '));
    EXPECT_EQ(t[5], "Curto" + std::string(65, ' '));
    EXPECT_EQ(t[8], longo);
}

TEST_F(Listagem, PageBreaksAfterLinesPerPageMinusOneRows)
{
    const auto linhas = [](int n) {
        std::vector<TotalConsumo> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(total("M" + std::to_string(1000 + i), {i, 0}, "g"));
        }
        return v;
    };
    struct Caso
    {
        int linhas;
        std::size_t paginas;
        std::size_t naUltima;
    };
    for (const Caso c :
         {Caso{59, 1, 59}, Caso{60, 2, 1}, Caso{118, 2, 59}, Caso{119, 3, 1}, Caso{0, 1, 0}}) {
        SCOPED_TRACE(c.linhas);
        leiturasPeriodo = 0;
        const DocumentoRelatorio d = gerar(linhas(c.linhas));
        ASSERT_EQ(d.paginas.size(), c.paginas);
        // Every page carries the heading (5 texts) at the same places; rows have
        // 3 texts each.
        for (const auto& p : d.paginas) {
            EXPECT_EQ(p.textos[0].texto, "Consumo de Matérias Primas");
            EXPECT_EQ(p.textos[0].y, d.paginas[0].textos[0].y);
            EXPECT_EQ(p.textos[4].y, kColunas);
        }
        EXPECT_EQ((d.paginas.back().textos.size() - 5) / 3, c.naUltima);
        // The period is read again for every page.
        EXPECT_EQ(leiturasPeriodo, static_cast<int>(c.paginas));
    }
    // An empty listing: one page of headings, titles padded to their captions.
    const auto t = textos(gerar({}).paginas[0]);
    EXPECT_EQ(t, (std::vector<std::string>{"Consumo de Matérias Primas",
                                           "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24",
                                           "Nome do Insumo ", "    Qde. Consumida", "   (unid.)"}));
}

// The run's account under the last table, after a blank line; on a page of
// its own, under the heading, when it does not fit; wrapped to the table's
// width (at least 80 characters).
TEST_F(Listagem, TheAccountGoesUnderTheLastTable)
{
    const auto linhas = [](int n) {
        std::vector<TotalConsumo> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(total("M" + std::to_string(1000 + i), {i, 0}, "g"));
        }
        return v;
    };
    const std::string longa = "3 pedidos ficaram fora do relatório por ser de estações sem loja "
                              "na tabela ESTACOES: 04, 05, 06, 07 e 08.";
    const std::vector<std::string> observacoes = {"Uma frase curta.", longa};
    const std::vector<std::string> esperado = {
        "Observações sobre os totais:", "- Uma frase curta.",
        "- 3 pedidos ficaram fora do relatório por ser de estações sem loja na tabela",
        "  ESTACOES: 04, 05, 06, 07 e 08."};
    struct Caso
    {
        int linhas;
        std::size_t paginas;
        int linhasAntes; // rows on the notes' page before them
    };
    for (const Caso c : {Caso{10, 1, 10}, Caso{54, 1, 54}, Caso{55, 2, 0}, Caso{0, 1, 0}}) {
        SCOPED_TRACE(c.linhas);
        const DocumentoRelatorio d = gerar(linhas(c.linhas), observacoes);
        ASSERT_EQ(d.paginas.size(), c.paginas);
        const Pagina& p = d.paginas.back();
        const auto t = textos(p);
        ASSERT_EQ(t.size(), 5 + 3 * static_cast<std::size_t>(c.linhasAntes) + esperado.size());
        EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()), esperado);
        // A blank line after the rows; none under the heading.
        const double passo = linha(10);
        const double primeira = p.textos[4].y + passo;
        const double notas = primeira + passo * (c.linhasAntes + (c.linhasAntes > 0 ? 1 : 0));
        EXPECT_NEAR(p.textos[t.size() - 4].y, notas, 1e-9);
        EXPECT_NEAR(p.textos.back().y, notas + 3 * passo, 1e-9);
    }
    // Without an account, nothing follows the table.
    EXPECT_EQ(textos(gerar(linhas(2)).paginas[0]).size(), 5u + 6u);
}

TEST_F(Listagem, OptionsAsTheyAreRead)
{
    struct Caso
    {
        const char* porPeriodo;
        const char* tituloNegrito;
        const char* cabecalho;
        bool negrito;
    };
    const Caso casos[] = {
        {"s", "s", "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24", false},
        {"N", "Sim", "Data Emissão: 05/03/24", true},
        {"Sim", "N", "Data Emissão: 05/03/24", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porPeriodo);
        param.ByPeriod = c.porPeriodo;
        param.TitleBold = c.tituloNegrito;
        const DocumentoRelatorio d = gerar({});
        const auto& t = d.paginas[0].textos;
        EXPECT_EQ(t[1].texto, c.cabecalho);
        EXPECT_EQ(t[0].fonte.negrito, c.negrito);
    }
    // A size of zero keeps the font in force: the first title stays in the
    // surface's starting font.
    param.TitleFontSize = "0";
    EXPECT_EQ(gerar({}).paginas[0].textos[0].fonte.tamanho, 10);
    // Margins move the title, the header and the column titles, and the rows apart.
    param = LayoutListagem{};
    param.TitleLeftMargin = "3";
    param.BodyLeftMargin = " 2.5 ";
    const DocumentoRelatorio d = gerar({total("A", {1, 0}, "g")});
    const auto& t = d.paginas[0].textos;
    EXPECT_DOUBLE_EQ(t[1].x, 3 * kUnidadesPorCm);
    EXPECT_DOUBLE_EQ(t[2].x, 3 * kUnidadesPorCm);
    EXPECT_DOUBLE_EQ(t[5].x, 2.5 * kUnidadesPorCm);
}

TEST_F(Listagem, APeriodWithADateMissingShowsTheDateThatIsSet)
{
    const struct
    {
        PeriodoListagem periodo;
        const char* cabecalho;
    } casos[] = {
        {{k1Fev, k29Fev}, "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24"},
        {{k1Fev, std::nullopt}, "Período: a partir de 01/02/24    Data Emissão: 05/03/24"},
        {{std::nullopt, k29Fev}, "Período: até 29/02/24    Data Emissão: 05/03/24"},
        {{}, "Período: não informado    Data Emissão: 05/03/24"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cabecalho);
        periodo = c.periodo;
        const DocumentoRelatorio d = gerar({total("A", {1, 0}, "g")});
        EXPECT_EQ(d.paginas[0].textos[1].texto, c.cabecalho);
    }
}

TEST_F(Listagem, ANumericOptionThatIsNoNumberStopsBeforeAnythingIsDrawn)
{
    struct Caso
    {
        std::string LayoutListagem::*campo;
        const char* valor;
        const char* erro;
    };
    const Caso casos[] = {
        {&LayoutListagem::TitleFontSize, "13pt",
         "O campo \"Tam. Fonte Título\" não aceita \"13pt\": informe um número, como 1,5."},
        {&LayoutListagem::BodyTopMargin, "1,5,0",
         "O campo \"Margem sup. do corpo (cm)\" não aceita \"1,5,0\": informe um número, como "
         "1,5."},
        {&LayoutListagem::BodyLeftMargin, "1.000,5",
         "O campo \"Margem esq. do corpo (cm)\" não aceita \"1.000,5\": informe um número, como "
         "1,5."},
        {&LayoutListagem::TitleLeftMargin, "",
         "O campo \"Margem esq. do título (cm)\" não aceita \"\": informe um número, como 1,5."},
        {&LayoutListagem::LinesPerPage, "60.5",
         "O campo \"Linhas por página\" não aceita \"60.5\": informe um número inteiro, como 60."},
        {&LayoutListagem::LinesPerPage, "60,0",
         "O campo \"Linhas por página\" não aceita \"60,0\": informe um número inteiro, como 60."},
    };
    for (const auto& c : casos) {
        param = LayoutListagem{};
        param.*(c.campo) = c.valor;
        try {
            gerar({});
            ADD_FAILURE() << c.valor;
        } catch (const ErroConversao& e) {
            EXPECT_STREQ(e.what(), c.erro);
        }
    }
}

TEST(LayoutDecimal, ACommaIsTheDecimalSeparatorAsWellAsThePoint)
{
    const struct
    {
        std::string LayoutListagem::*campo;
        const char* valor;
        double LayoutConvertido::*convertido;
        double esperado;
    } casos[] = {
        // Margins in centimetres, held in report units.
        {&LayoutListagem::BodyTopMargin, "2,54", &LayoutConvertido::corpoTopo, 1.77},
        {&LayoutListagem::BodyTopMargin, "2.54", &LayoutConvertido::corpoTopo, 1.77},
        {&LayoutListagem::TitleFontSize, "10,5", &LayoutConvertido::tituloTamanho, 10.5},
        {&LayoutListagem::TitleLeftMargin, " 5,08 ", &LayoutConvertido::tituloMargem, 3.54},
        {&LayoutListagem::BodyLeftMargin, "-1,27", &LayoutConvertido::corpoMargem, -0.885},
    };
    for (const auto& c : casos) {
        LayoutListagem texto;
        texto.*(c.campo) = c.valor;
        EXPECT_DOUBLE_EQ(converterLayout(texto).*(c.convertido), c.esperado) << c.valor;
    }
}

TEST(FormatoMascara, AsTheFieldFormatsDo)
{
    EXPECT_EQ(listagem::formatarMascara(12.5, "0.00"), "12.50");
    EXPECT_EQ(listagem::formatarMascara(0.005, "0.00"), "0.01");
    EXPECT_EQ(listagem::formatarMascara(-2.344, "0.00"), "-2.34");
    EXPECT_EQ(listagem::formatarMascara(1234567.891, "#,##0.00"), "1,234,567.89");
    EXPECT_EQ(listagem::formatarMascara(7, "0"), "7");
}
