// The datasets: that a posted row of a write-through dataset is in the
// database when the post returns, and what an edit, a refused row and a
// re-read do.
#include "DM2.h"
#include "DatabaseError.h"
#include "TestServer.h"
#include "TodasAsColunas.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;

namespace {

// Applies a posted row and reads the dataset again: each posted row is in the
// database when the post returns.
void gravarELerDeNovo(DataSet& dataset)
{
    dataset.applyUpdates();
    dataset.refresh();
}

class Datasets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_suite = new ScratchDatabase("test_datasets", ScratchDatabase::Schema::Suite);
        s_interface = new ScratchDatabase("test_datasets_if", ScratchDatabase::Schema::Interface);
    }
    static void TearDownTestSuite()
    {
        delete s_suite;
        delete s_interface;
    }
    void SetUp() override
    {
        dm2.reporting.setDatabase(s_suite->database());
        dm2.workstation.setDatabase(s_interface->database());
        for (const char* t : {"INSUMOS", "RP_VENDAMP"}) {
            executeDirect(suite, std::string("delete from ") + t);
        }
        executeDirect(dm2.workstation, "delete from PERIODO");
    }

    static std::vector<std::string> nomes(DataSet& d, const char* campo)
    {
        std::vector<std::string> r;
        if (!d.active()) {
            return {"<fechado>"};
        }
        for (d.first(); !d.eof(); d.next()) {
            r.push_back(d.field(campo).asString());
        }
        return r;
    }

    static ScratchDatabase* s_suite;
    static ScratchDatabase* s_interface;
    Connection suite{s_suite->suiteSettings()};
    DM2 dm2;
};

ScratchDatabase* Datasets::s_suite = nullptr;
ScratchDatabase* Datasets::s_interface = nullptr;

} // namespace

TEST_F(Datasets, APostedRowWithoutAKeyIsStoredAtOnce)
{
    DataSet p(dm2.workstation, "PERIODO", {});
    p.afterPost = gravarELerDeNovo;
    p.setCommandText(std::string("select DATAINICIAL, DATAFINAL, ") +
                     todasAsColunas::kPeriodoDemais + " from PERIODO");
    p.open();
    p.edit(); // empty table: a new row
    const Date inicio{year{2008}, month{3}, day{1}};
    const Date fim{year{2008}, month{3}, day{31}};
    p.setField("DATAINICIAL", inicio);
    p.setField("DATAFINAL", fim);
    p.post();
    p.close(); // nothing is lost by closing right after the post

    RowSet r = queryDirect(dm2.workstation, "select DATAINICIAL, DATAFINAL, CHAVE from PERIODO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, "DATAINICIAL").asDate(), inicio);
    EXPECT_EQ(r.at(0, "DATAFINAL").asDate(), fim);

    // The row has no key: it is found again by all of its columns, NULLs included.
    p.open();
    p.edit();
    p.setField("DATAFINAL", Date{year{2008}, month{4}, day{30}});
    p.post();
    p.close();
    r = queryDirect(dm2.workstation, "select DATAFINAL from PERIODO");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, "DATAFINAL").asString(), "30/04/08");
    // The period lives in the interface database only.
    EXPECT_EQ(dm2.reporting.statementsPrepared(), 0u);
}

TEST_F(Datasets, ThePeriodIsStoredInTheFirstRowOrANewOne)
{
    const Date marco1{year{2008}, month{3}, day{1}};
    const Date marco31{year{2008}, month{3}, day{31}};
    const struct
    {
        const char* caso;
        const char* linhaAntes; // inserted first, when not null
        PeriodoGuardado periodo;
        const char* demaisDepois;
    } casos[] = {
        {"empty table: a row with the period alone",
         nullptr,
         {marco1, marco31},
         "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
        {"one row: its other columns kept, NULLs included",
         "insert into PERIODO (DATAINICIAL, DATAFINAL, HORAINICIAL, CHAVE, ESTACAO, NPEDIDO, "
         "VALORTOTAL) values ('2007-01-01', '2007-01-31', '08:30:00', 'S', '01', 42, 12.5)",
         {marco1, marco31},
         "08:30:00|NULL|S|01|42|NULL|12.5|NULL"},
        {"empty fields clear the dates",
         "insert into PERIODO (DATAINICIAL, DATAFINAL, CHAVE) values ('2007-01-01', "
         "'2007-01-31', 'S')",
         {std::nullopt, marco31},
         "NULL|NULL|S|NULL|NULL|NULL|NULL|NULL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executeDirect(dm2.workstation, "delete from PERIODO");
        if (c.linhaAntes) {
            executeDirect(dm2.workstation, c.linhaAntes);
        }
        guardarPeriodo(dm2.workstation, c.periodo);
        // Stored and committed: another connection sees it, and one row only.
        Connection outra(dm2.workstation.settings());
        const RowSet r = queryDirect(outra, std::string("select DATAINICIAL, DATAFINAL, ") +
                                                todasAsColunas::kPeriodoDemais + " from PERIODO");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.at(0, "DATAINICIAL").asDate(), c.periodo.inicio);
        EXPECT_EQ(r.at(0, "DATAFINAL").asDate(), c.periodo.fim);
        std::string demais;
        for (std::size_t i = 2; i < r.rows[0].size(); ++i) {
            demais += (i > 2 ? "|" : "") +
                      (r.rows[0][i].isNull() ? std::string("NULL") : r.rows[0][i].asString());
        }
        EXPECT_EQ(demais, c.demaisDepois);
        // What the panel shows when it opens again.
        EXPECT_EQ(dm2.periodoGuardado(), c.periodo);
        // Stored again, it stays one row.
        guardarPeriodo(dm2.workstation, {marco1, std::nullopt});
        EXPECT_EQ(queryDirect(outra, "select count(*) as N from PERIODO").at(0, "N").asInt(), 1);
        EXPECT_EQ(dm2.periodoGuardado(), (PeriodoGuardado{marco1, std::nullopt}));
    }
    executeDirect(dm2.workstation, "delete from PERIODO");
    EXPECT_EQ(dm2.periodoGuardado(), PeriodoGuardado{});
    // The period lives in the interface database only.
    EXPECT_EQ(dm2.reporting.statementsPrepared(), 0u);
}

TEST_F(Datasets, PostedDetailRowsAreWrittenThroughAndReadBackInOrder)
{
    DataSet v(suite, "RP_VENDAMP", {"CODIGOVENDA"});
    v.afterPost = gravarELerDeNovo;
    v.setCommandText(std::string("Select ") + todasAsColunas::kRpVendaMP +
                         " from RP_VENDAMP where CNPJ = ? and ESTLOCAL = ? ORDER BY NOMEINSUMO",
                     {"11222333000181", "01"});
    v.open();
    int codigo = 0;
    for (const char* nome : {"Zinco", "Ácido Fólico", "Cafeína"}) {
        v.append();
        v.setField("CODIGOVENDA", ++codigo);
        v.setField("CNPJ", "11222333000181");
        v.setField("ESTLOCAL", "01");
        v.setField("NOMEINSUMO", nome);
        v.setField("NUMLOTE", "LOTE-COM-MAIS-DE-VINTE-CARACTERES"); // cut to 20
        v.post();
        EXPECT_EQ(v.pendingChanges(), 0u);
    }
    // Re-read after every post: in name order (byte order, so "Á" after "Z").
    EXPECT_EQ(nomes(v, "NOMEINSUMO"),
              (std::vector<std::string>{"Cafeína", "Zinco", "Ácido Fólico"}));
    EXPECT_EQ(v.field("NUMLOTE").asString(), "LOTE-COM-MAIS-DE-VIN");
    // Another connection sees them.
    Connection outra(s_suite->suiteSettings());
    EXPECT_EQ(queryDirect(outra, "select count(*) as N from RP_VENDAMP").at(0, "N").asInt(), 3);
}

TEST_F(Datasets, ARefusedRowReachesTheCodeThatPostedIt)
{
    DataSet i(suite, "INSUMOS", {"DCB"});
    i.afterPost = gravarELerDeNovo;
    i.setCommandText(std::string("select ") + todasAsColunas::kInsumos + " from INSUMOS");
    i.open();
    i.append();
    i.setField("DCB", "01234");
    i.setField("DESCRICAO", "Primeiro");
    i.post();
    i.append();
    i.setField("DCB", "01234");
    i.setField("DESCRICAO", "Segundo");
    EXPECT_THROW(i.post(), DatabaseError);
    const RowSet r = queryDirect(suite, "select DESCRICAO from INSUMOS");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, "DESCRICAO").asString(), "Primeiro");
}
