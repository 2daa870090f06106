// The reader of a run's detail rows against the private server: which rows it
// hands over and in which order, the values it maps, the material filter, and
// the detail sheet written from it without any personal data.
#include "Connection.h"
#include "DetalheConsumo.h"
#include "LeituraPlanilha.h"
#include "ParamRelatorio.h"
#include "Planilha.h"
#include "TestServer.h"
#include "Transaction.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Each test gets its own connection to one scratch database shared by the whole suite, so SetUp
// clears RP_VENDAMP and reloads the same six rows before every test.
class Detalhe : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // gtest runs SetUpTestSuite before any fixture is built, and each fixture's conexao member
        // reads s_suite when it is built, so s_suite must be set here first.
        s_suite = new ScratchDatabase("test_detalhe", ScratchDatabase::Schema::Suite);
    }
    static void TearDownTestSuite() { delete s_suite; }

    void SetUp() override
    {
        s_suite->run("delete from RP_VENDAMP");
        // Codes out of name order; other stores and stations around them.
        linha(7, "11222333000181", "01", "Ácido Kójico");
        // Codes 3, 5, 7 and 9 match the store and station set below. Code 4 is another station and
        // code 6 another store, so neither should come back.
        linha(3, "11222333000181", "01", "Óleo de Amêndoas D'Ávila");
        linha(4, "11222333000181", "02", "Ácido Kójico");
        linha(6, "44555666000172", "01", "Ácido Kójico");
        // The trailing space makes this a different material name from "Ácido Kójico". The
        // material-filter cases depend on that difference.
        linha(9, "11222333000181", "01", "Ácido Kójico ");
        linha(5, "11222333000181", "01", "Ácido Kójico");
        // Code 5 keeps its row but loses these columns, so it can show that empty columns read
        // back as empty.
        executeDirect(conexao,
                      "update RP_VENDAMP set FORMULA = null, DATAVENDA = null, QDEPORUNID = null, "
                      "QDEUNIDFARMAC = null, QDETOTAL = null, CNPJFORNECEDOR = null, "
                      "NUMLOTE = null where CODIGOVENDA = 5");
        // These two parameters choose the store and station that the reader keeps.
        param.CNPJLoja = "11222333000181";
        param.EstacaoLocal = "01";
    }

    // Each inserted row derives its values from the code. For code 3, PEDIDO is "01.1003", FORMULA
    // is 30 and DATAVENDA is 2008-03-03. The personal columns hold fixed values so the sheet test
    // can search for them.
    void linha(int codigo, const char* loja, const char* estacao, const char* materia)
    {
        executeDirect(
            conexao,
            "insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL, PERIODO, PEDIDO, FORMULA, "
            "CODIGOINSUMO, NOMEINSUMO, DATAVENDA, NOMEPRESCRITOR, NREGPROFPRESCRITOR, "
            "NOMECOMPRADOR, NOMEPACIENTE, FONEDOPACIENTE, NUMLOTE, CNPJFORNECEDOR, QDEPORUNID, "
            "UNIDADEDEMEDIDA, UNIDFARMAC, QDEUNIDFARMAC, QDETOTAL, PRECOTOTAL) values "
            "(?, ?, ?, '01/03/08 a 31/03/08', ?, ?, 'MP1', ?, ?, 'Dra. Cláudia', '123456', "
            "'José Antônio', 'José Antônio', '(11) 5555-1234', 'L''08-03', '61.412.110/0001-55', "
            "0.004167, 'g', 'cap', 60, 0.25002, 45.9)",
            {codigo, loja, estacao, "01." + std::to_string(1000 + codigo), codigo * 10, materia,
             Date{year{2008}, month{3}, day{static_cast<unsigned>(codigo)}}});
    }

    std::vector<LinhaDetalhe> ler()
    {
        std::vector<LinhaDetalhe> r;
        // lerDetalheConsumo hands each row to the callback and returns a count. Checking that
        // count against the rows collected catches any row that was counted but not delivered.
        const auto n =
            lerDetalheConsumo(conexao, param, [&](const LinhaDetalhe& l) { r.push_back(l); });
        EXPECT_EQ(n, r.size());
        return r;
    }

    static ScratchDatabase* s_suite;
    Connection conexao{s_suite->suiteSettings()};
    ParamRelatorio param;
};

ScratchDatabase* Detalhe::s_suite = nullptr;

TEST_F(Detalhe, TheStoresAndStationsRowsInTheOrderTheLoadWroteThem)
{
    const auto r = ler();
    ASSERT_EQ(r.size(), 4u);
    std::vector<std::string> pedidos;
    for (const auto& l : r) {
        pedidos.push_back(l.pedido);
    }
    EXPECT_EQ(pedidos, (std::vector<std::string>{"01.1003", "01.1005", "01.1007", "01.1009"}));

    const LinhaDetalhe& l = r[0];
    EXPECT_EQ(l.formula, 30);
    EXPECT_EQ(l.data, (Date{year{2008}, month{3}, day{3}}));
    EXPECT_EQ(l.materia, "Óleo de Amêndoas D'Ávila");
    // The SQL literals come back at scale -6: 0.004167 becomes 4167, 60 becomes 60000000, and
    // 0.25002 becomes 250020.
    EXPECT_EQ(l.qdePorUnidade, (Decimal{4'167, -6}));
    EXPECT_EQ(l.unidade, "g");
    EXPECT_EQ(l.unidadeFarmaceutica, "cap");
    EXPECT_EQ(l.qdeUnidadesFarmaceuticas, (Decimal{60'000'000, -6}));
    EXPECT_EQ(l.qdeTotal, (Decimal{250'020, -6}));
    EXPECT_EQ(l.cnpjFornecedor, "61.412.110/0001-55");
    // The doubled quote in the SQL literal 'L''08-03' is stored as a single quote.
    EXPECT_EQ(l.lote, "L'08-03");

    // Empty columns stay empty, not zero.
    const LinhaDetalhe& vazia = r[1];
    // These fields are optional, so a null column reads as no value rather than zero.
    // cnpjFornecedor reads as an empty string.
    EXPECT_FALSE(vazia.formula);
    EXPECT_FALSE(vazia.data);
    EXPECT_FALSE(vazia.qdePorUnidade);
    EXPECT_FALSE(vazia.qdeUnidadesFarmaceuticas);
    EXPECT_FALSE(vazia.qdeTotal);
    EXPECT_EQ(vazia.cnpjFornecedor, "");
}

TEST_F(Detalhe, AChosenMaterialGivesOnlyItsRowsComparedExactly)
{
    // The match is exact. A trailing space or different letter case selects other rows or none,
    // and kTodasAsMaterias returns all four rows.
    const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
        {"Ácido Kójico", {"01.1005", "01.1007"}},
        {"Ácido Kójico ", {"01.1009"}},
        {"ácido kójico", {}},
        {ParamRelatorio::kTodasAsMaterias, {"01.1003", "01.1005", "01.1007", "01.1009"}},
    };
    for (const auto& [materia, esperados] : casos) {
        param.MateriaPrima = materia;
        std::vector<std::string> pedidos;
        for (const auto& l : ler()) {
            pedidos.push_back(l.pedido);
        }
        EXPECT_EQ(pedidos, esperados) << "'" << materia << "'";
    }
}

TEST_F(Detalhe, TheDetailSheetFromTheServerCarriesNoPersonalData)
{
    const fs::path arquivo = fs::temp_directory_path() / "test_detalhe.xlsx";
    DadosPlanilha dados;
    dados.cnpjLoja = param.CNPJLoja;
    dados.emissao = year{2008} / 4 / 5;
    // The sheet pulls its detail rows through this callback, which passes the visitor straight to
    // the server reader.
    dados.detalhe = [&](const VisitaDetalhe& v) { lerDetalheConsumo(conexao, param, v); };
    gravarXlsx(dados, arquivo);

    const std::string lido = textoLido("xlsx", arquivo);
    fs::remove(arquivo);
    // textoLido joins sheet, cell, type and value with \x1f. The four rows fill A3 to A6, so A6
    // holds the last order and A7 must not exist.
    EXPECT_NE(lido.find("Detalhe\x1f"
                        "A6\x1fstr\x1f"
                        "01.1009"),
              std::string::npos)
        << lido;
    EXPECT_EQ(lido.find("Detalhe\x1f"
                        "A7"),
              std::string::npos);
    // C3 is the first row's sale date, and it is read back as a date cell.
    EXPECT_NE(lido.find("Detalhe\x1f"
                        "C3\x1f"
                        "datetime\x1f"
                        "2008-03-03"),
              std::string::npos);
    // These are the buyer, phone and prescriber values inserted by linha. None of them may reach
    // the workbook.
    for (const char* pessoal : {"José", "5555", "Cláudia", "123456"}) {
        EXPECT_EQ(lido.find(pessoal), std::string::npos) << pessoal;
    }
}

} // namespace
