// The load and the consolidation against the private server: the detail rows
// and totals they write, what they leave alone, a failure in the middle, and
// several workstations at once.
#include "Acompanhamento.h"
#include "CarregarConsumo.h"
#include "ConfiguracoesPrograma.h"
#include "ConsolidarConsumo.h"
#include "DM.h"
#include "DM2.h"
#include "DatabaseError.h"
#include "DetalheConsumo.h"
#include "MontagemRelatorio.h"
#include "ParamRelatorio.h"
#include "Precondicoes.h"
#include "TestServer.h"
#include "Transaction.h"
#include "VerificacoesAtivacao.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <tuple>

#include <atomic>
#include <clocale>
#include <cmath>
#include <mutex>
#include <thread>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;

namespace {

const char* const kLojaA = "11222333000181";
const char* const kLojaB = "44555666000172";
const Date k1Mar{year{2008}, month{3}, day{1}};
const Date k31Mar{year{2008}, month{3}, day{31}};

class Mensagens : public Acompanhamento
{
public:
    void mensagem(const std::string& texto) override { textos.push_back(texto); }
    void mostrarProgresso(const std::string&, const std::string&, int maximo) override
    {
        maximoProgresso = maximo;
    }
    void avancarProgresso(int posicao, const std::string&) override
    {
        posicoes.push_back(posicao);
        if (cancelarAoAvancar) {
            cancelar = true;
        }
    }
    void aguardando(int segundos, int limite) override
    {
        std::lock_guard<std::mutex> trava(m_trava);
        esperas.emplace_back(segundos, limite);
    }
    bool cancelado() const override { return cancelar; }
    std::size_t quantasEsperas()
    {
        std::lock_guard<std::mutex> trava(m_trava);
        return esperas.size();
    }

    std::vector<std::string> textos;
    int maximoProgresso = -1;
    std::vector<int> posicoes;
    std::vector<std::pair<int, int>> esperas;
    std::atomic<bool> cancelar{false};
    bool cancelarAoAvancar = false;

private:
    std::mutex m_trava;
};

class Carga : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_suite = new ScratchDatabase("test_carga", ScratchDatabase::Schema::Suite);
        s_if = new ScratchDatabase("test_carga_if", ScratchDatabase::Schema::Interface);
    }
    static void TearDownTestSuite()
    {
        delete s_suite;
        delete s_if;
    }
    void SetUp() override
    {
        s_suite->run("delete from PEDIDOS; delete from PEDIFORM; delete from COMPEDID; "
                     "delete from FORNECED; delete from CONVUNID; delete from DADOSGER; "
                     "delete from RP_VENDAMP; delete from RP_CONSMP; delete from COMPONEN; "
                     "delete from INSUMOS; delete from ESTACOES");
        s_if->run("delete from PERIODO");
        sql("insert into DADOSGER (CGC) values (?)", {kLojaA});
        sql("insert into DADOSGER (CGC) values (?)", {kLojaB});
        sql("insert into CONVUNID values ('mg', 'g', 0.001)");
        executeDirect(*m_if, "insert into PERIODO (DATAINICIAL, DATAFINAL) values (?, ?)",
                      {k1Mar, k31Mar});
        ligar(dm, dm2, solicitacao, kLojaA, "01");
    }

    static void ligar(DM& d, DM2& d2, ParamRelatorio& p, const char* loja, const char* estacao)
    {
        d.suite.setDatabase(s_suite->database());
        d2.reporting.setDatabase(s_suite->database());
        d2.workstation.setDatabase(s_if->database());
        p.CNPJLoja = loja;
        p.EstacaoLocal = estacao;
        p.TipoPedido = "Pedido";
        p.DataInicial = k1Mar;
        p.DataFinal = k31Mar;
    }
    void sql(const std::string& comando, const std::vector<Value>& valores = {})
    {
        executeDirect(*m_suite, comando, valores);
    }
    void umPedido(const char* estacao, int n, const char* tipo = "Pedido", Date dia = k1Mar)
    {
        sql("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, FONE, MEDICO, CRM, CONSELHOPROFISSIONAL, "
            "UFCONSELHO, DATAPEDIDO, TIPOPEDIDO, FORMAPAGAMENTO, VENDEDOR) values "
            "(?, ?, 'José Antônio', '(11) 5555-1234', 'Dra. Cláudia', '123456', 'crm', 'sp', ?, ?, "
            "'Pix', 'Joana')",
            {estacao, n, dia, tipo});
    }
    void formula(const char* estacao, int n, int f, const char* forma = "Cápsula", int caps = 60,
                 int rotulos = 2)
    {
        sql("insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, "
            "QDEROTULOS, "
            "PRECOFORMULA, VOLUMETOTAL, UNIDADE) values (?, ?, ?, ?, ?, ?, 45.9, 0, '')",
            {estacao, n, f, forma, caps, rotulos});
    }
    void ingrediente(const char* estacao, int n, int f, const char* nome, double qde = 250,
                     const char* unid = "mg", const char* fornecedor = "D'Ávila Insumos")
    {
        sql("insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDE, UNID, CODIGOCOMP, "
            "LOTE, FORNECEDOR, FATORDILUICAO) values (?, ?, ?, ?, ?, ?, 'MP1', "
            "'LOTE-2008-03-ABCDEFGHIJKLMN', ?, 0)",
            {estacao, n, f, nome, qde, unid, fornecedor});
    }
    // A detail row of an earlier load.
    void linhaDeAntes(int codigo, const char* loja, const char* estacao, const Value& nome = {})
    {
        sql("insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL, NOMEINSUMO) values (?, ?, ?, ?)",
            {codigo, loja, estacao, nome});
    }
    // An order of station 01 with one formula of one ingredient.
    void pedidoDeUmIngrediente(int n, const char* nome)
    {
        umPedido("01", n);
        formula("01", n, 1);
        ingrediente("01", n, 1, nome);
    }
    RowSet detalhe(const std::string& onde = "1 = 1")
    {
        return queryDirect(*m_suite,
                           "select * from RP_VENDAMP where " + onde + " order by CODIGOVENDA");
    }
    ResumoCarga carregar() { return CarregarConsumo(solicitacao, dm.suite, dm2.reporting, msgs); }
    // A run of the request on connections of its own (its result's readers
    // are not for use): `aceita`, when given, says whether it accepted the
    // store and went on to write.
    ResultadoRelatorio montar(bool* aceita = nullptr)
    {
        ConexoesRelatorio conexoes(dm, dm2);
        MontagemRelatorio montagem(solicitacao, conexoes);
        montagem.aoAceitarLoja = [aceita] {
            if (aceita) {
                *aceita = true;
            }
        };
        return montagem.montar(msgs);
    }

    static ScratchDatabase* s_suite;
    static ScratchDatabase* s_if;
    std::unique_ptr<Connection> m_suite = std::make_unique<Connection>(s_suite->suiteSettings());
    std::unique_ptr<Connection> m_if = std::make_unique<Connection>(s_if->interfaceSettings());
    DM dm;
    DM2 dm2;
    ParamRelatorio solicitacao;
    Mensagens msgs;
};

ScratchDatabase* Carga::s_suite = nullptr;
ScratchDatabase* Carga::s_if = nullptr;

} // namespace

TEST_F(Carga, TheWorkedExampleEndToEnd)
{
    sql("insert into FORNECED (CODIGO, NOMEFANTASIA, CNPJ) values ('1', 'D''Ávila Insumos', "
        "'12345678000190')");
    umPedido("01", 4711);
    formula("01", 4711, 1);
    ingrediente("01", 4711, 1, "Ácido Fólico");
    ingrediente("01", 4711, 1, "Cafeína", 100, "mg", "Sem Cadastro");

    const ResumoCarga r = carregar();
    EXPECT_EQ(r.pedidos, 1);
    EXPECT_EQ(r.linhas, 2u);
    EXPECT_TRUE(msgs.textos.empty());

    const RowSet d = detalhe();
    ASSERT_EQ(d.rows.size(), 2u);
    const std::pair<const char*, const char*> esperado[] = {{"CODIGOVENDA", "1"},
                                                            {"CNPJ", kLojaA},
                                                            {"ESTLOCAL", "01"},
                                                            {"PERIODO", "01/03/08 a 31/03/08"},
                                                            {"PEDIDO", "01.4711"},
                                                            {"FORMULA", "1"},
                                                            {"CODIGOINSUMO", "MP1"},
                                                            {"NOMEINSUMO", "Ácido Fólico"},
                                                            {"DATAVENDA", "01/03/08"},
                                                            {"NOMEPRESCRITOR", "Dra. Cláudia"},
                                                            {"NREGPROFPRESCRITOR", "123456"},
                                                            {"CONSELHOPROFISSIONAL", "CRM"},
                                                            {"UFCONSELHO", "SP"},
                                                            {"NOMECOMPRADOR", "José Antônio"},
                                                            {"NOMEPACIENTE", "José Antônio"},
                                                            {"FONEDOPACIENTE", "(11) 5555-1234"},
                                                            {"NUMLOTE", "LOTE-2008-03-ABCDEFG"},
                                                            {"CNPJFORNECEDOR", "12345678000190"},
                                                            {"QDEPORUNID", "0.25"},
                                                            {"UNIDADEDEMEDIDA", "g"},
                                                            {"UNIDFARMAC", "cap"},
                                                            {"QDEUNIDFARMAC", "120"},
                                                            {"QDETOTAL", "30"},
                                                            {"PRECOTOTAL", "45.9"},
                                                            {"FORMAPAGAMENTO1", "Pix"},
                                                            {"VENDEDOR", "Joana"}};
    for (const auto& [coluna, valor] : esperado) {
        EXPECT_EQ(d.at(0, coluna).asString(), valor) << coluna;
    }
    for (const char* nulo : {"CUSTOTOTAL", "VALORPAGO1", "FORMAPAGAMENTO2", "VALORPAGO2",
                             "CODIGOVENDEDOR", "COMISSAO"}) {
        EXPECT_TRUE(d.at(0, nulo).isNull()) << nulo;
    }
    // A supplier missing from FORNECED leaves its CNPJ empty.
    EXPECT_TRUE(d.at(1, "CNPJFORNECEDOR").isNull());
    EXPECT_EQ(d.at(1, "QDETOTAL").asString(), "12");
}

TEST_F(Carga, WhatALoadSelectsAndWhatItLeavesAlone)
{
    // Another store's rows up to 900, and this store's rows of station 02.
    linhaDeAntes(900, kLojaB, "01", "x");
    linhaDeAntes(5, kLojaA, "02", "y");
    linhaDeAntes(6, kLojaA, "01", "old");
    umPedido("01", 1);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "A");
    ingrediente("01", 1, 1, "B");
    ingrediente("01", 1, 1, "C");
    formula("01", 1, 2);
    ingrediente("01", 1, 2, "D");
    ingrediente("01", 1, 2, "E");
    formula("01", 1, 3); // no ingredients
    umPedido("02", 7, "Orçam");
    formula("02", 7, 1);
    ingrediente("02", 7, 1, "Orçado");
    umPedido("03", 8, "Pedido", k31Mar); // the last day counts
    formula("03", 8, 1);
    ingrediente("03", 8, 1, "Último dia");
    umPedido("03", 9, "Pedido", Date{year{2008}, month{4}, day{1}});
    formula("03", 9, 1);
    ingrediente("03", 9, 1, "Abril");
    // An order without a station has no formulas of its own: it writes nothing,
    // even where formulas and ingredients carry the same empty key.
    umPedido("", 10);
    formula("", 10, 1);
    ingrediente("", 10, 1, "Sem estação");

    const ResumoCarga r = carregar();
    EXPECT_EQ(r.linhas, 6u);
    EXPECT_EQ(r.codigos.primeiro, 901);
    EXPECT_EQ(r.codigos.ultimo, 906);
    const RowSet d = detalhe("CNPJ = '11222333000181' and ESTLOCAL = '01'");
    std::vector<std::string> pedidos, formulas, codigos;
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        pedidos.push_back(d.at(i, "PEDIDO").asString());
        formulas.push_back(d.at(i, "FORMULA").asString());
        codigos.push_back(d.at(i, "CODIGOVENDA").asString());
    }
    EXPECT_EQ(codigos, (std::vector<std::string>{"901", "902", "903", "904", "905", "906"}));
    EXPECT_EQ(formulas, (std::vector<std::string>{"1", "1", "1", "2", "2", "1"}));
    EXPECT_EQ(pedidos, (std::vector<std::string>{"01.1", "01.1", "01.1", "01.1", "01.1", "03.8"}));
    // The other store and the other station keep their rows.
    EXPECT_EQ(detalhe("CODIGOVENDA in (5, 900)").rows.size(), 2u);

    // Only "Orçam" orders for that type.
    solicitacao.TipoPedido = "Orçam";
    EXPECT_EQ(carregar().linhas, 1u);
    EXPECT_EQ(detalhe("ESTLOCAL = '01' and CNPJ = '11222333000181'").at(0, "NOMEINSUMO").asString(),
              "Orçado");

    // A period that starts after it ends selects nothing: the load stops,
    // and the earlier rows stay.
    solicitacao.DataInicial = k31Mar;
    solicitacao.DataFinal = k1Mar;
    EXPECT_THROW(carregar(), NenhumPedido);
    EXPECT_EQ(detalhe("ESTLOCAL = '01' and CNPJ = '11222333000181'").rows.size(), 1u);
}

TEST_F(Carga, NewCodesFollowTheHighestCodeOfEveryRowEvenTheOnesReplaced)
{
    // The rows already in the detail (code, store, station), the first code
    // the load gives, the codes of those rows that are still there after it
    // and the lowest and highest code of those it deleted.
    struct Caso
    {
        const char* oQue;
        std::vector<std::tuple<int, Value, Value>> antes;
        std::int64_t primeiro;
        std::vector<std::string> ficam;
        std::pair<std::int64_t, std::int64_t> apagadas = {0, -1};
    };
    const Value a(kLojaA);
    const Value b(kLojaB);
    const Value nulo;
    const std::vector<Caso> casos = {
        {"an empty detail", {}, 1, {}},
        {"the highest is this load's own, replaced",
         {{3, b, "01"}, {40, a, "01"}, {41, a, "01"}},
         42,
         {"3"},
         {40, 41}},
        {"this load's rows apart, among others",
         {{5, a, "01"}, {6, b, "01"}, {90, a, "01"}, {91, b, "01"}},
         92,
         {"6", "91"},
         {5, 90}},
        {"codes near both ends of the integer range",
         {{-2000000000, a, "01"}, {7, b, "01"}, {2147483646, b, "02"}},
         2147483647,
         {"7", "2147483646"},
         {-2000000000, -2000000000}},
        {"only negative codes", {{-9, b, "01"}, {-7, b, "01"}}, -6, {"-9", "-7"}},
        {"the highest belongs to another store",
         {{40, a, "01"}, {70, b, "01"}},
         71,
         {"70"},
         {40, 40}},
        {"the highest belongs to another station of this store",
         {{40, a, "01"}, {55, a, "02"}},
         56,
         {"55"},
         {40, 40}},
        {"rows without a store or a station are not this load's",
         {{40, a, "01"}, {60, nulo, "01"}, {61, a, nulo}},
         62,
         {"60", "61"},
         {40, 40}},
    };
    pedidoDeUmIngrediente(1, "Única");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        sql("delete from RP_VENDAMP");
        for (const auto& [codigo, loja, estacao] : c.antes) {
            sql("insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL) values (?, ?, ?)",
                {codigo, loja, estacao});
        }
        const ResumoCarga r = carregar();
        EXPECT_EQ(r.codigos.primeiro, c.primeiro);
        EXPECT_EQ(r.codigos.ultimo, c.primeiro);
        EXPECT_EQ(std::make_pair(r.apagadas.primeiro, r.apagadas.ultimo), c.apagadas);
        // The rows of earlier loads carry no material.
        std::vector<std::string> ficam;
        const RowSet d = detalhe("NOMEINSUMO is null");
        for (std::size_t i = 0; i < d.rows.size(); ++i) {
            ficam.push_back(d.at(i, "CODIGOVENDA").asString());
        }
        EXPECT_EQ(ficam, c.ficam);
        EXPECT_EQ(detalhe("NOMEINSUMO is not null").rows.size(), 1u);
    }
}

// The clean-up after a load reads the rows the load replaced through the key,
// not the other stations' and stores' rows.
TEST_F(Carga, TheCleanUpAfterALoadReadsOnlyWhatItReplaced)
{
    constexpr int kOutras = 200;
    for (int i = 1; i <= kOutras; ++i) {
        linhaDeAntes(i, i % 2 ? kLojaB : kLojaA, i % 2 ? "01" : "02");
    }
    linhaDeAntes(kOutras + 1, kLojaA, "01");
    linhaDeAntes(kOutras + 2, kLojaA, "01");
    pedidoDeUmIngrediente(1, "Única");
    const ResumoCarga r = carregar();
    ASSERT_EQ(r.apagadas.primeiro, kOutras + 1);
    ASSERT_EQ(r.apagadas.ultimo, kOutras + 2);

    Connection c(s_suite->suiteSettings());
    const std::string lidas = "select r.MON$RECORD_SEQ_READS from MON$ATTACHMENTS a "
                              "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                              "where a.MON$ATTACHMENT_ID = current_connection";
    const std::int64_t antes = queryDirect(c, lidas).rows.at(0).at(0).asInt();
    recolherLinhasSubstituidas(c, r.apagadas);
    const std::int64_t depois = queryDirect(c, lidas).rows.at(0).at(0).asInt();
    EXPECT_LT(depois - antes, kOutras);
    EXPECT_EQ(queryDirect(c, "select count(*) from RP_VENDAMP").rows.at(0).at(0).asInt(),
              kOutras + 1);
}

TEST_F(Carga, ThePeriodKeepsItsCentury)
{
    // As two-digit-year text, 01/03/80 would be read in the server's sliding
    // window (1980); the period goes to the server as dates.
    const Date mar2080{year{2080}, month{3}, day{1}};
    const Date mar1980{year{1980}, month{3}, day{1}};
    solicitacao.DataInicial = mar2080;
    solicitacao.DataFinal = Date{year{2080}, month{3}, day{31}};
    umPedido("01", 1, "Pedido", mar2080);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "Futuro");
    umPedido("01", 2, "Pedido", mar1980);
    formula("01", 2, 1);
    ingrediente("01", 2, 1, "Passado");
    EXPECT_EQ(carregar().linhas, 1u);
    EXPECT_EQ(detalhe().at(0, "NOMEINSUMO").asString(), "Futuro");
    EXPECT_EQ(detalhe().at(0, "PERIODO").asString(), "01/03/80 a 31/03/80");
}

TEST_F(Carga, AStoreThatIsNotRegisteredStopsTheRunBeforeAnythingChanges)
{
    const auto mensagem = [](int n, const char* loja) {
        return "(" + std::to_string(n) + ") Não foi encontrado o registro da loja \"" +
               std::string(loja) +
               "\" no sistema. Entre em contato com o suporte da VEK SISTEMAS e solicite a "
               "inclusão do registro na tabela \"DADOS GERAIS\" antes de continuar.";
    };
    // A workstation without a CNPJ has no store, although "no row" reads as an
    // empty CGC.
    const struct
    {
        const char* cnpj;
        const char* mostrado;
    } casos[] = {{"99888777000100", "99.888.777/0001-00"}, {"", "../-"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cnpj);
        sql("delete from RP_VENDAMP");
        linhaDeAntes(1, caso.cnpj, "01");
        pedidoDeUmIngrediente(1, "A");
        msgs.textos.clear();
        solicitacao.CNPJLoja = caso.cnpj;
        // Another period than the stored one: storing it would show.
        solicitacao.DataInicial = Date{year{2008}, month{4}, day{1}};
        solicitacao.DataFinal = Date{year{2008}, month{4}, day{30}};

        // The activation's check, then a run.
        EXPECT_FALSE(verificarLoja(dm, caso.cnpj, msgs));
        ConexoesRelatorio conexoes(dm, dm2);
        MontagemRelatorio montagem(solicitacao, conexoes);
        bool aceita = false;
        montagem.aoAceitarLoja = [&] { aceita = true; };
        const ResultadoRelatorio r = montagem.montar(msgs);
        EXPECT_EQ(r.recusa, ResultadoRelatorio::Recusa::loja);
        EXPECT_FALSE(aceita);
        EXPECT_TRUE(r.totais.empty());
        EXPECT_EQ(msgs.textos, (std::vector<std::string>{mensagem(2, caso.mostrado),
                                                         mensagem(5, caso.mostrado)}));
        EXPECT_EQ(detalhe().rows.size(), 1u);
        EXPECT_EQ(dm2.periodoGuardado(), (PeriodoGuardado{k1Mar, k31Mar}));
        s_suite->run("delete from PEDIDOS; delete from PEDIFORM; delete from COMPEDID");
    }
}

TEST_F(Carga, ACnpjWithWrongCheckDigitsIsATypoUnlessDADOSGERHoldsIt)
{
    // A store DADOSGER holds, whatever its digits.
    sql("insert into DADOSGER (CGC) values (?)", {"99888777000166"});
    pedidoDeUmIngrediente(1, "A");
    const struct
    {
        const char* cnpj;
        const char* mensagem; // none: the run goes on
    } casos[] = {
        {"11222333000199", "O CNPJ 11.222.333/0001-99 não é válido: confira os dígitos."},
        {"11.222.333/0001-99", "O CNPJ 11.222.333/0001-99 não é válido: confira os dígitos."},
        {"99888777000166", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cnpj);
        msgs.textos.clear();
        solicitacao.CNPJLoja = c.cnpj;
        const ResultadoRelatorio r = montar();
        EXPECT_EQ(r.recusa == ResultadoRelatorio::Recusa::loja, c.mensagem != nullptr);
        EXPECT_EQ(msgs.textos,
                  c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
    }
}

// What the figures leave out or assume reaches the run's account, not a
// message box per line: lines without a unit, a CONVUNID row against a fixed
// factor, a syrup without volume.
TEST_F(Carga, TheAccountGathersWhatTheFiguresLeaveOut)
{
    sql("insert into CONVUNID values ('MG', 'G', 1)");
    sql("insert into CONVUNID values ('L', 'ml', 1000)"); // agrees: not said
    umPedido("01", 3);
    for (const auto& [f, unid] : {std::pair{1, ""}, std::pair{3, " "}, std::pair{4, "mg"}}) {
        formula("01", 3, f);
        ingrediente("01", 3, f, "Finasterida", 1, unid);
    }
    ingrediente("01", 3, 1, "Vitamina D3", 50000, "ui");
    formula("01", 3, 2, "Xarope", 5, 1); // VOLUMETOTAL 0
    ingrediente("01", 3, 2, "Sacarose", 2, "G");
    ingrediente("01", 3, 2, "Essência", 1, "ml");
    formula("01", 3, 5, "Sachê", 10, 1); // a form no rule knows, formula unit empty
    ingrediente("01", 3, 5, "Maltodextrina", 5, "g");
    // A formula in G whose volume rounds to 0: undivided, but not consumption 0.
    formula("01", 3, 6, "Pó", 1, 1);
    sql("update PEDIFORM set VOLUMETOTAL = 0.5, UNIDADE = 'G' where NPEDIDO = 3 and NFORMULA = 6");
    ingrediente("01", 3, 6, "Talco", 2, "g");

    const ResumoCarga r = carregar();
    EXPECT_EQ(r.linhas, 8u);
    EXPECT_TRUE(msgs.textos.empty());
    EXPECT_EQ(r.ressalvas.semUnidade, (std::map<std::string, int>{{"Finasterida", 2}}));
    EXPECT_EQ(r.ressalvas.semVolume.formulas, std::vector<std::string>{"01.3.2"});
    EXPECT_EQ(r.ressalvas.semDivisao.formulas, std::vector<std::string>{"01.3.6"});
    // In the words of whoever reads the report: what happened, what to do.
    EXPECT_EQ(
        textoRessalvas(r.ressalvas),
        (std::vector<std::string>{
            "2 linhas de fórmula sem unidade de medida ficaram fora dos totais (2 de "
            "Finasterida): informe a unidade do insumo na fórmula e gere o relatório de novo.",
            "A tabela de conversões do sistema diz que 1 G = 1 MG: o relatório usou 1 G = "
            "1.000 MG. Se a tabela estiver errada, peça a correção a quem cuida do sistema.",
            "2 linhas da fórmula 01.3.2 ficaram com consumo 0: o volume total da fórmula é "
            "0; corrija o pedido e gere o relatório de novo.",
            "1 linha da fórmula 01.3.6 ficou com a quantidade sem dividir pelo volume total: o "
            "volume total da fórmula é pequeno demais para a divisão; confira o volume no "
            "pedido e gere o relatório de novo.",
            "1 linha da fórmula 01.3.5 ficou com consumo 0: o relatório não sabe contar a "
            "forma farmacêutica da fórmula (nem cápsula, comprimido, xarope ou dose, nem "
            "fórmula em ml, mg ou g); confira a forma no pedido e gere o relatório de novo."}));
    // The syrup's row is still written, with its diluted quantity.
    const RowSet xarope = detalhe("NOMEINSUMO = 'Sacarose'");
    EXPECT_EQ(xarope.at(0, "QDEPORUNID").asString(), "2");
    EXPECT_EQ(xarope.at(0, "QDETOTAL").asString(), "0");

    solicitacao.MateriaPrima = ParamRelatorio::kTodasAsMaterias;
    std::vector<std::string> totais;
    for (const auto& t : ConsolidarConsumo(solicitacao, dm2.reporting, msgs)) {
        totais.push_back(t.nomeInsumo + " " + t.unidade.value_or("NULL") + " " +
                         t.qdeTotal.toString());
    }
    EXPECT_EQ(totais,
              (std::vector<std::string>{"Essência ml 0", "Finasterida g 0.12", "Maltodextrina g 0",
                                        "Sacarose g 0", "Talco g 1", "Vitamina D3 UI 6000000"}));

    // Limited to another material, the account names none of these lines.
    solicitacao.MateriaPrima = "Sacarose";
    EXPECT_TRUE(carregar().ressalvas.semUnidade.empty());
}

// With several stores on one server, a store's report takes the orders of its
// own stations; those of a station no store claims are left out and counted.
// With one store, every order is the store's.
TEST_F(Carga, EachStoreItsOwnOrders)
{
    const auto estacao = [&](const char* codigo, const char* cnpj) {
        sql("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values (?, ?, ?)",
            {codigo, std::string("u") + codigo, cnpj});
    };
    estacao("01", kLojaA);
    estacao("021", kLojaA); // the code is its first two characters
    estacao("03", kLojaB);
    estacao("04", ""); // a station without a store
    for (const auto& [est, n, nome] :
         std::vector<std::tuple<const char*, int, const char*>>{{"01", 1, "A1"},
                                                                {"02", 2, "A2"},
                                                                {"03", 3, "B3"},
                                                                {"04", 4, "X4"},
                                                                {"05", 5, "X5"},
                                                                {"05", 6, "X6"}}) {
        umPedido(est, n);
        formula(est, n, 1);
        ingrediente(est, n, 1, nome);
    }
    const auto materias = [&] {
        std::vector<std::string> nomes;
        for (const auto& l : detalhe().rows) {
            nomes.push_back(l[detalhe().column("NOMEINSUMO")].asString());
        }
        return nomes;
    };
    struct Caso
    {
        const char* loja;
        const char* estacao;
        std::vector<std::string> materias;
        std::map<std::string, int> semLoja;
    };
    const Caso casos[] = {
        {kLojaA, "01", {"A1", "A2"}, {{"04", 1}, {"05", 2}}},
        {kLojaB, "03", {"B3"}, {{"04", 1}, {"05", 2}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.loja);
        s_suite->run("delete from RP_VENDAMP");
        solicitacao.CNPJLoja = c.loja;
        solicitacao.EstacaoLocal = c.estacao;
        const ResumoCarga r = carregar();
        EXPECT_EQ(materias(), c.materias);
        EXPECT_EQ(r.pedidos, static_cast<int>(c.materias.size()));
        EXPECT_EQ(msgs.maximoProgresso, r.pedidos);
        EXPECT_EQ(r.ressalvas.pedidosSemLoja, c.semLoja);
    }
    // A store without stations among several has no orders: nothing changes.
    solicitacao.CNPJLoja = "99888777000166";
    solicitacao.EstacaoLocal = "09";
    EXPECT_THROW(carregar(), NenhumPedido);
    EXPECT_EQ(materias(), std::vector<std::string>{"B3"});
    solicitacao.CNPJLoja = kLojaB;
    solicitacao.EstacaoLocal = "03";
    EXPECT_EQ(textoRessalvas(carregar().ressalvas).front(),
              "3 pedidos das estações 04 e 05 ficaram fora: essas estações não pertencem a "
              "nenhuma loja no cadastro de estações. Para contá-los, ligue as estações à loja no "
              "cadastro e gere o relatório de novo.");

    // One store: every order of the period is its, whatever the station.
    sql("delete from ESTACOES where CNPJ <> ?", {kLojaA});
    s_suite->run("delete from RP_VENDAMP");
    solicitacao.CNPJLoja = kLojaA;
    solicitacao.EstacaoLocal = "01";
    const ResumoCarga r = carregar();
    EXPECT_EQ(r.pedidos, 6);
    EXPECT_TRUE(r.ressalvas.vazia());
}

TEST_F(Carga, AFailureInTheMiddleLeavesTheEarlierDetailAsItWas)
{
    umPedido("01", 1);
    formula("01", 1, 1);
    for (const char* nome : {"A", "B", "C"}) {
        ingrediente("01", 1, 1, nome);
    }
    ASSERT_EQ(carregar().linhas, 3u);
    const RowSet antes = detalhe();

    // The server refuses one ingredient, after others of the same load were written.
    sql("create exception RECUSADO 'ingrediente recusado pelo servidor'");
    sql("create trigger RECUSA for RP_VENDAMP before insert as begin "
        "if (new.NOMEINSUMO = 'Veneno') then exception RECUSADO; end");
    umPedido("01", 2);
    formula("01", 2, 1);
    ingrediente("01", 2, 1, "Veneno");
    try {
        carregar();
        ADD_FAILURE() << "the load went through";
    } catch (const DatabaseError& e) {
        // The server's text and SQLSTATE, with the step and the table, even
        // from the thread that sends the rows.
        EXPECT_NE(e.serverMessage().find("ingrediente recusado pelo servidor"), std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("gravando RP_VENDAMP: RP_VENDAMP, inserindo um "
                                              "bloco de ",
                                              0),
                  0u)
            << e.what();
        EXPECT_EQ(e.sqlState(), "HY000");
    }
    sql("drop trigger RECUSA");
    sql("drop exception RECUSADO");
    const RowSet depois = detalhe();
    ASSERT_EQ(depois.rows.size(), antes.rows.size());
    for (std::size_t i = 0; i < antes.rows.size(); ++i) {
        EXPECT_EQ(depois.rows[i], antes.rows[i]);
    }
}

TEST_F(Carga, ConsolidationOneTotalPerMaterialAndUnit)
{
    const auto linha = [&](int codigo, const char* nome, const char* unidade, Value qde,
                           const char* loja = kLojaA) {
        sql("insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL, PERIODO, CODIGOINSUMO, "
            "NOMEINSUMO, "
            "UNIDADEDEMEDIDA, QDETOTAL) values (?, ?, '01', '01/03/08 a 31/03/08', ?, ?, ?, ?)",
            {codigo, loja, std::string("C") + nome, nome, unidade, qde});
    };
    linha(1, "B", "g", Decimal{1500000, -6});
    linha(2, "A", "ml", Decimal{1, -6});
    linha(3, "B", "g", Decimal{2250000, -6});
    linha(4, "C", "g", Value()); // an empty quantity adds 0
    linha(5, "A", "g", Decimal{2, -6});
    linha(6, "Z", "g", Decimal{7, 0}, kLojaB); // another store's detail
    sql("insert into RP_CONSMP (CODIGOCONSMP, CNPJ, NOMEINSUMO) values (1, ?, 'antigo')", {kLojaB});

    struct Caso
    {
        std::string materia;
        std::vector<std::string> esperado; // code name unit total
        std::optional<FaixaCodigos> faixa = {};
    };
    const Caso casos[] = {
        // One total per material and unit: A's millilitres are not added to its grams.
        {ParamRelatorio::kTodasAsMaterias,
         {"1 A g 0.000002", "2 A ml 0.000001", "3 B g 3.75", "4 C g 0"}},
        {"B", {"1 B g 3.75"}},
        {"Nenhuma", {}},
        // Right after a load: its codes, both ends included.
        {ParamRelatorio::kTodasAsMaterias,
         {"1 A ml 0.000001", "2 B g 2.25", "3 C g 0"},
         FaixaCodigos{2, 4}},
        {ParamRelatorio::kTodasAsMaterias, {}, FaixaCodigos{5, 4}}, // a load that wrote nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.materia);
        solicitacao.MateriaPrima = c.materia;
        const auto totais = ConsolidarConsumo(solicitacao, dm2.reporting, msgs, c.faixa);
        std::vector<std::string> lidos;
        for (const auto& t : totais) {
            lidos.push_back(std::to_string(t.codigo) + " " + t.nomeInsumo + " " +
                            t.unidade.value_or("") + " " + t.qdeTotal.toString());
            EXPECT_EQ(t.cnpj, kLojaA);
            EXPECT_EQ(t.estacao, "01");
            EXPECT_EQ(t.periodo, "01/03/08 a 31/03/08");
            EXPECT_EQ(t.codigoInsumo, "C" + t.nomeInsumo);
        }
        EXPECT_EQ(lidos, c.esperado);
        // The table holds exactly what was returned: the other store's totals are gone.
        EXPECT_EQ(queryDirect(*m_suite, "select count(*) from RP_CONSMP").rows[0][0].asInt(),
                  static_cast<std::int64_t>(c.esperado.size()));
    }

    // Rows that each fit their column, whose sum does not: the consolidation
    // stops and the totals stay as they were.
    solicitacao.MateriaPrima = "B";
    ASSERT_EQ(ConsolidarConsumo(solicitacao, dm2.reporting, msgs).size(), 1u);
    linha(7, "D", "g", Decimal{600000000, 0});
    linha(8, "D", "g", Decimal{600000000, 0});
    solicitacao.MateriaPrima = ParamRelatorio::kTodasAsMaterias;
    try {
        ConsolidarConsumo(solicitacao, dm2.reporting, msgs);
        ADD_FAILURE() << "a total above 999,999,999.999999 was written";
    } catch (const ValorForaDaColuna& e) {
        EXPECT_EQ(std::string(e.what()),
                  "O consumo total da matéria prima \"D\" (1200000000) passa do maior valor que o "
                  "relatório grava (999999999.999999). A consolidação foi interrompida e nada foi "
                  "gravado.");
    }
    EXPECT_EQ(
        queryDirect(*m_suite, "select NOMEINSUMO from RP_CONSMP").at(0, "NOMEINSUMO").asString(),
        "B");
    EXPECT_EQ(queryDirect(*m_suite, "select count(*) from RP_CONSMP").rows[0][0].asInt(), 1);
}

TEST_F(Carga, TotalsByUnitInDictionaryOrder)
{
    // The server orders these names by their bytes: "Cálcio" after "Cromo",
    // "Ácido Fólico", "Água" and "Óleo" after "Zinco".
    const struct
    {
        const char* nome;
        Value unidade;
        Decimal qde;
    } linhas[] = {
        {"Zinco", "g", {5, 0}},
        {"Finasterida", "g", {6000, 0}},
        {"Água", "ml", {100, 0}},
        {"Minoxidil", Value(), {5, 0}}, // no unit, NULL or empty: in no total
        {"Finasterida", "ml", {13032, 0}},
        {"Ácido Fólico", "g", {30, 0}},
        {"Óleo de Rícino", "ml", {50, 0}},
        {"Minoxidil", "g", {10, 0}},
        {"Cromo", "g", {1, -3}},
        {"Finasterida", "un", {792, 0}},
        {"Cálcio", "g", {2, 0}},
        {"Minoxidil", "", {3, 0}},
        {"Finasterida", "g", {6891, 0}},
        {"água", "ml", {1, 0}}, // another name: its own total, beside "Água"
    };
    int codigo = 0;
    for (const auto& l : linhas) {
        ++codigo;
        sql("insert into RP_VENDAMP (CODIGOVENDA, CNPJ, ESTLOCAL, PERIODO, CODIGOINSUMO, "
            "NOMEINSUMO, UNIDADEDEMEDIDA, QDETOTAL) values (?, ?, '01', '01/03/08 a 31/03/08', ?, "
            "?, ?, ?)",
            {codigo, kLojaA, "C" + std::to_string(codigo), l.nome, l.unidade, l.qde});
    }
    const auto consolidar = [&](const std::string& materia) {
        solicitacao.MateriaPrima = materia;
        std::vector<std::string> lidos;
        for (const auto& t : ConsolidarConsumo(solicitacao, dm2.reporting, msgs)) {
            lidos.push_back(std::to_string(t.codigo) + " " + t.nomeInsumo + " " +
                            t.unidade.value_or("NULL") + " " + t.qdeTotal.toString() + " " +
                            t.codigoInsumo);
        }
        return lidos;
    };
    // Each total takes the material code of its own first row.
    EXPECT_EQ(consolidar(ParamRelatorio::kTodasAsMaterias),
              (std::vector<std::string>{
                  "1 Ácido Fólico g 30 C6", "2 água ml 1 C14", "3 Água ml 100 C3",
                  "4 Cálcio g 2 C11", "5 Cromo g 0.001 C9", "6 Finasterida g 12891 C2",
                  "7 Finasterida ml 13032 C5", "8 Finasterida un 792 C10", "9 Minoxidil g 10 C8",
                  "10 Óleo de Rícino ml 50 C7", "11 Zinco g 5 C1"}));
    // The material filter takes every unit of the material.
    EXPECT_EQ(consolidar("Finasterida"),
              (std::vector<std::string>{"1 Finasterida g 12891 C2", "2 Finasterida ml 13032 C5",
                                        "3 Finasterida un 792 C10"}));
    // The order is the same whatever the process's regional settings, which
    // are given back however this part ends.
    const LocalGuardado localDeAntes;
    for (const char* local : {"C", "C.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(local);
        ZANDOVAL_EXIGIR(usarLocal(LC_ALL, local));
        const auto totais = consolidar(ParamRelatorio::kTodasAsMaterias);
        ASSERT_EQ(totais.size(), 11u);
        EXPECT_EQ(totais[0], "1 Ácido Fólico g 30 C6");
        EXPECT_EQ(totais[10], "11 Zinco g 5 C1");
    }
}

// Where the station's last load started, its earlier rows are looked for
// through the key from there up, while that row is still the station's;
// otherwise through the whole table. Either way every one of them goes, and
// nothing else.
TEST_F(Carga, TheStationsEarlierRowsFromWhereItsLastLoadStarted)
{
    const struct
    {
        const char* nome;
        std::optional<std::int64_t> inicio;
        bool pelaChave;
    } casos[] = {
        {"sem início", std::nullopt, false},
        {"a primeira linha da última carga", 20, true},
        // Another load of the station's, from a lower code, ran past it.
        {"linha do meio das linhas da estação", 21, false},
        {"linha de outra loja", 30, false},
        {"linha de outra estação", 5, false},
        {"código sem linha", 25, false},
        {"acima da tabela", 1000, false},
    };
    pedidoDeUmIngrediente(1, "A");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("delete from RP_VENDAMP");
        linhaDeAntes(5, kLojaA, "02");
        for (int codigo : {20, 21, 22}) {
            linhaDeAntes(codigo, kLojaA, "01");
        }
        linhaDeAntes(30, kLojaB, "01");
        const ResumoCarga r = CarregarConsumo(solicitacao, dm.suite, dm2.reporting, msgs, c.inicio);
        EXPECT_EQ(r.apagadasPelaChave, c.pelaChave);
        EXPECT_EQ(r.apagadas.primeiro, 20);
        EXPECT_EQ(r.apagadas.ultimo, 22);
        EXPECT_EQ(r.codigos.primeiro, 31);
        EXPECT_EQ(queryDirect(*m_suite, "select list(CODIGOVENDA, ' ') from (select CODIGOVENDA "
                                        "from RP_VENDAMP order by CODIGOVENDA)")
                      .rows[0][0]
                      .asString(),
                  "5 30 31");
    }
}

// A run keeps, with the program's settings, where the station's rows now
// start, so that its next run looks for them through the key; a run that
// wrote nothing leaves nothing to start from.
TEST_F(Carga, ARunRemembersWhereTheStationsRowsStart)
{
    configuracoesDoPrograma().remove(QStringLiteral("detalhe"));
    linhaDeAntes(40, kLojaA, "01");
    pedidoDeUmIngrediente(1, "A");
    const auto executar = [&] {
        ConexoesRelatorio conexoes(dm, dm2);
        MontagemRelatorio montagem(solicitacao, conexoes);
        return montagem.montar(msgs).carga;
    };
    const ResumoCarga primeira = executar();
    EXPECT_FALSE(primeira.apagadasPelaChave);
    EXPECT_EQ(primeira.codigos.primeiro, 41);
    const ResumoCarga segunda = executar();
    EXPECT_TRUE(segunda.apagadasPelaChave);
    EXPECT_EQ(segunda.apagadas.primeiro, 41);
    // An order without ingredients: a run that writes no row.
    s_suite->run("delete from COMPEDID");
    EXPECT_TRUE(executar().apagadasPelaChave);
    EXPECT_FALSE(executar().apagadasPelaChave);
    EXPECT_EQ(detalhe("CNPJ = '11222333000181'").rows.size(), 0u);
}

TEST_F(Carga, ATotalInUnitsOfItsOwnBeyondTheTableIsTheReportsAllTheSame)
{
    // 1.2 billion international units is a busy month of vitamins, not a
    // typo: RP_CONSMP's column stops below it, the report does not.
    const struct
    {
        int pedido;
        const char* materia;
        double qde;
        const char* unidade;
    } linhas[] = {{1, "Ácido Fólico", 30, "g"},
                  {2, "Nistatina", 600000000, "UI"},
                  {3, "Nistatina", 600000000, "UI"},
                  {4, "Zinco", 5, "g"}};
    for (const auto& l : linhas) {
        umPedido("01", l.pedido);
        formula("01", l.pedido, 1, "Cápsula", 1, 1);
        ingrediente("01", l.pedido, 1, l.materia, l.qde, l.unidade);
    }
    const ConsumoDoPeriodo feito = CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs);
    std::vector<std::string> totais;
    for (const auto& t : feito.totais) {
        totais.push_back(std::to_string(t.codigo) + " " + t.nomeInsumo + " " +
                         t.unidade.value_or("") + " " + t.qdeTotal.toString());
    }
    EXPECT_EQ(totais, (std::vector<std::string>{"1 Ácido Fólico g 30", "0 Nistatina UI 1200000000",
                                                "2 Zinco g 5"}));
    EXPECT_EQ(queryDirect(*m_suite, "select list(NOMEINSUMO, '|') from "
                                    "(select NOMEINSUMO from RP_CONSMP order by CODIGOCONSMP)")
                  .rows[0][0]
                  .asString(),
              "Ácido Fólico|Zinco");
    EXPECT_EQ(textoRessalvas(feito.carga.ressalvas),
              std::vector<std::string>{
                  "O total de Nistatina (1.200.000.000 UI) está neste relatório, mas passa do "
                  "maior número que o sistema guarda (999.999.999,999999): os outros programas "
                  "que leem os totais gravados não o verão."});
    EXPECT_TRUE(msgs.textos.empty());
}

TEST_F(Carga, ARunIsAllOrNothing)
{
    const auto tabela = [&](const char* nome, const char* chave) {
        return queryDirect(*m_suite, std::string("select * from ") + nome + " order by " + chave)
            .rows;
    };
    const auto executar = [&] {
        return CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs);
    };
    // Another station's detail, and this station's run of the month.
    linhaDeAntes(1, kLojaA, "02", "outra");
    pedidoDeUmIngrediente(1, "Ácido Fólico");
    const ConsumoDoPeriodo feito = executar();
    EXPECT_EQ(feito.carga.linhas, 1u);
    ASSERT_EQ(feito.totais.size(), 1u);
    EXPECT_EQ(feito.totais[0].qdeTotal.toString(), "30");
    const auto detalheAntes = tabela("RP_VENDAMP", "CODIGOVENDA");
    const auto totaisAntes = tabela("RP_CONSMP", "CODIGOCONSMP");
    ASSERT_EQ(detalheAntes.size(), 2u);

    // Two orders whose rows each fit their column, and whose sum does not: the
    // consolidation fails after the load wrote its rows.
    for (int n : {2, 3}) {
        umPedido("01", n);
        formula("01", n, 1, "Cápsula", 1, 1);
        ingrediente("01", n, 1, "Cafeína", 600000000, "g");
    }
    try {
        executar();
        ADD_FAILURE() << "a total above 999,999,999.999999 was written";
    } catch (const ValorForaDaColuna& e) {
        EXPECT_EQ(std::string(e.what()),
                  "O consumo total da matéria prima \"Cafeína\" (1200000000) passa do maior valor "
                  "que o relatório grava (999999999.999999). A consolidação foi interrompida e "
                  "nada foi gravado.");
    }
    // Neither the detail nor the totals changed.
    EXPECT_EQ(tabela("RP_VENDAMP", "CODIGOVENDA"), detalheAntes);
    EXPECT_EQ(tabela("RP_CONSMP", "CODIGOCONSMP"), totaisAntes);

    // A conflict in the consolidation runs the load again with it: another
    // transaction holds a row that the totals' insert updates, and commits it
    // once the server counts the insert's wait for that row.
    s_suite->run("delete from PEDIDOS where NPEDIDO = 3; delete from COMPEDID where NPEDIDO = 3");
    sql("create table MARCA (N integer)");
    sql("insert into MARCA values (0)");
    sql("create trigger MARCA_CONSMP for RP_CONSMP after insert as begin "
        "update MARCA set N = N + 1; end");
    struct SemGatilho // MARCA stays: the program's connections have used it
    {
        Connection& c;
        ~SemGatilho()
        {
            try {
                executeDirect(c, "drop trigger MARCA_CONSMP");
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    } semGatilho{*m_suite};
    Transaction outra(*m_suite);
    outra.execute("update MARCA set N = 100");
    bool esperou = false;
    // From before the first wait to the release: how long the run could wait.
    const auto inicioDaEspera = steady_clock::now();
    steady_clock::time_point soltou;
    std::thread solta([&] {
        // Each query sees a new snapshot of the server's activity. The wait is
        // counted before it starts, and from then on the commit makes the
        // update conflict, however late the insert gets to its wait.
        try {
            Connection vigia(s_suite->suiteSettings());
            const auto limite = steady_clock::now() + seconds(60);
            while (!esperou && steady_clock::now() < limite) {
                esperou = queryDirect(vigia, "select count(*) from MON$TRANSACTIONS t "
                                             "join MON$RECORD_STATS r on r.MON$STAT_ID = "
                                             "t.MON$STAT_ID where r.MON$RECORD_WAITS > 0")
                              .rows[0][0]
                              .asInt() > 0;
                std::this_thread::sleep_for(milliseconds(20));
            }
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
        try {
            outra.commit();
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
        soltou = steady_clock::now();
    });
    ConsumoDoPeriodo deNovo;
    try {
        deNovo = executar();
    } catch (...) {
        solta.join();
        throw;
    }
    solta.join();
    EXPECT_TRUE(esperou) << "the totals' insert never waited for MARCA";
    // Once, then once more for the conflict; and once more for each second
    // the wait lasted (a wait inside the run's writing ends after a second,
    // and the run starts over), no more.
    EXPECT_GE(deNovo.carga.tentativas, 2);
    EXPECT_LE(deNovo.carga.tentativas,
              2 + static_cast<int>(std::ceil(duration<double>(soltou - inicioDaEspera).count())));
    EXPECT_EQ(deNovo.carga.linhas, 2u);
    std::vector<std::string> totais;
    for (const auto& t : deNovo.totais) {
        totais.push_back(t.nomeInsumo + " " + t.qdeTotal.toString());
    }
    EXPECT_EQ(totais, (std::vector<std::string>{"Ácido Fólico 30", "Cafeína 600000000"}));
    // Only the rows of the attempt that committed: the first one's are gone.
    EXPECT_EQ(detalhe("ESTLOCAL = '01'").rows.size(), 2u);
    EXPECT_EQ(queryDirect(*m_suite, "select count(*) from RP_CONSMP").rows[0][0].asInt(), 2);
}

TEST_F(Carga, SeveralWorkstationsLoadAndConsolidateAtOnce)
{
    // Every load reads the same orders: 40 orders of 2 formulas of 3 ingredients.
    for (int n = 1; n <= 40; ++n) {
        umPedido("01", n);
        for (int f = 1; f <= 2; ++f) {
            formula("01", n, f);
            for (const char* nome : {"Ácido Fólico", "Biotina", "Zinco"}) {
                ingrediente("01", n, f, nome, 100.0 * f);
            }
        }
    }
    struct Estacao
    {
        const char* loja;
        const char* estacao;
    };
    const Estacao estacoes[] = {{kLojaA, "01"}, {kLojaA, "02"}, {kLojaB, "04"}};
    std::vector<std::string> erros;
    std::mutex trava;
    std::vector<std::thread> threads;
    for (const auto& e : estacoes) {
        threads.emplace_back([&, e] {
            DM d;
            DM2 d2;
            ParamRelatorio c;
            Mensagens m;
            ligar(d, d2, c, e.loja, e.estacao);
            try {
                for (int vez = 0; vez < 6; ++vez) {
                    // The run's load and consolidation in one transaction, or
                    // (every other time) each in its own.
                    ResumoCarga r;
                    std::vector<TotalConsumo> totais;
                    if (vez % 2 == 0) {
                        ConsumoDoPeriodo consumo = CarregarEConsolidar(c, d.suite, d2.reporting, m);
                        r = consumo.carga;
                        totais = std::move(consumo.totais);
                    } else {
                        r = CarregarConsumo(c, d.suite, d2.reporting, m);
                        totais = ConsolidarConsumo(c, d2.reporting, m, r.codigos);
                    }
                    const std::lock_guard g(trava);
                    if (r.linhas != 240) {
                        erros.push_back("linhas " + std::to_string(r.linhas));
                    }
                    // Each consolidation gets its own totals, whoever consolidates meanwhile.
                    if (totais.size() != 3) {
                        erros.push_back("totais " + std::to_string(totais.size()));
                    }
                    for (const auto& t : totais) {
                        if (t.cnpj != e.loja || t.estacao != e.estacao ||
                            t.qdeTotal.toString() != "1440") {
                            erros.push_back(t.cnpj + "/" + t.estacao + " " + t.nomeInsumo + " " +
                                            t.qdeTotal.toString());
                        }
                    }
                }
            } catch (const DatabaseError& x) {
                const std::lock_guard g(trava);
                std::string codigos;
                for (const auto codigo : x.codes()) {
                    codigos += " " + std::to_string(codigo);
                }
                erros.push_back(std::string(x.what()) + " [" + codigos + " ]");
            } catch (const std::exception& x) {
                const std::lock_guard g(trava);
                erros.push_back(x.what());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
    // Each store and station holds exactly the rows of its last load; the
    // totals are those of the consolidation that committed last.
    for (const auto& e : estacoes) {
        EXPECT_EQ(queryDirect(*m_suite,
                              "select count(*) from RP_VENDAMP where CNPJ = ? and ESTLOCAL = ?",
                              {e.loja, e.estacao})
                      .rows[0][0]
                      .asInt(),
                  240);
    }
    EXPECT_EQ(queryDirect(*m_suite, "select count(*) from RP_VENDAMP").rows[0][0].asInt(), 720);
    const RowSet consmp = queryDirect(*m_suite, "select distinct CNPJ, ESTLOCAL from RP_CONSMP");
    EXPECT_EQ(consmp.rows.size(), 1u);
}

TEST_F(Carga, InsumosIsRebuiltWhole)
{
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB, FATORCORRECAO) values "
        "('1', 'Cafeína', 'MP', '01553', 1.05)");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('2', 'Cafeína Citrato', "
        "'MP', '01553')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('3', ?, 'MP', '02000')",
        {std::string(70, 'N')});
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('4', 'Revenda', 'REV', "
        "'03000')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('5', 'Homeopatia', 'HOM', "
        "'04000')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, DCB) values ('6', 'Sem grupo', '05000')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('7', 'Sem DCB', '')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, DCB) values ('8', '', 'MP', '06000')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('9', 'Zinco', 'MP')");
    sql("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('10', 'Ácido Fólico', 'MP')");
    sql("insert into INSUMOS (DCB, DESCRICAO) values ('99999', 'de antes')");

    const auto materias = reconstruirInsumos(dm);
    EXPECT_EQ(materias, (std::vector<std::string>{"Todas as matérias primas", "Ácido Fólico",
                                                  "Cafeína", "Cafeína Citrato",
                                                  std::string(70, 'N'), "Sem DCB", "Zinco"}));
    const RowSet i =
        queryDirect(*m_suite, "select DCB, DESCRICAO, FATCORR from INSUMOS order by DCB");
    ASSERT_EQ(i.rows.size(), 3u);
    EXPECT_EQ(i.at(0, "DESCRICAO").asString(), "Cafeína"); // the first of the shared DCB
    EXPECT_EQ(i.at(0, "FATCORR").asString(), "1.05");
    EXPECT_EQ(i.at(1, "DESCRICAO").asString(), std::string(60, 'N'));
    EXPECT_EQ(i.at(2, "DCB").asString(), "06000");

    // A rebuild that fails leaves INSUMOS as it was, never empty.
    sql("create exception RECUSADO 'recusado'");
    sql("create trigger RECUSA for INSUMOS before insert as begin "
        "if (new.DCB = '06000') then exception RECUSADO; end");
    EXPECT_THROW(reconstruirInsumos(dm), DatabaseError);
    sql("drop trigger RECUSA");
    sql("drop exception RECUSADO");
    EXPECT_EQ(queryDirect(*m_suite, "select count(*) from INSUMOS").rows[0][0].asInt(), 3);
}

TEST_F(Carga, TheGaugeCountsEveryOrderOnce)
{
    umPedido("01", 1);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "A");
    ingrediente("01", 1, 1, "B");
    formula("01", 1, 2);
    ingrediente("01", 1, 2, "C");
    umPedido("01", 2); // no formula
    umPedido("01", 3);
    formula("01", 3, 1); // a formula without ingredients
    umPedido("", 4);     // no station
    umPedido("02", 5);
    formula("02", 5, 1);
    ingrediente("02", 5, 1, "D");
    umPedido("02", 6, "Orçam"); // another type: not counted

    const ResumoCarga r = carregar();
    EXPECT_EQ(r.pedidos, 5);
    EXPECT_EQ(r.linhas, 4u);
    // The gauge ends full: one step per order, with or without detail rows.
    EXPECT_EQ(msgs.maximoProgresso, 5);
    EXPECT_EQ(msgs.posicoes, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Carga, AStoreTypedPunctuatedFindsItsRowsAgain)
{
    // DADOSGER may hold the CNPJ punctuated: 18 characters for the 14 of the
    // detail's and totals' CNPJ columns, which get its digits.
    const std::string pontuada = "12.345.678/0001-90";
    const std::string gravada = "12345678000190";
    sql("insert into DADOSGER (CGC) values (?)", {pontuada});
    solicitacao.CNPJLoja = pontuada;
    umPedido("01", 1);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "Ácido Fólico");
    ingrediente("01", 1, 1, "Cafeína", 100);
    umPedido("01", 2);
    formula("01", 2, 1);
    ingrediente("01", 2, 1, "Cafeína", 50);

    // The store check passes it as typed; the second load, typed bare,
    // replaces the first one's rows.
    ASSERT_TRUE(lojaCadastrada(dm.suite, solicitacao.CNPJLoja));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        solicitacao.CNPJLoja = vez == 1 ? pontuada : gravada;
        const ResumoCarga r = carregar();
        EXPECT_EQ(r.linhas, 3u);
        // The second load replaces the first one's rows.
        EXPECT_EQ(detalhe("CNPJ = '" + gravada + "'").rows.size(), 3u);
        EXPECT_EQ(detalhe().rows.size(), 3u);

        std::vector<std::string> lidos;
        for (const auto& t : ConsolidarConsumo(solicitacao, dm2.reporting, msgs, r.codigos)) {
            lidos.push_back(t.nomeInsumo + " " + t.qdeTotal.toString());
            EXPECT_EQ(t.cnpj, gravada);
        }
        EXPECT_EQ(lidos, (std::vector<std::string>{"Ácido Fólico 30", "Cafeína 18"}));
        EXPECT_EQ(lerDetalheConsumo(dm2.reporting, solicitacao, [](const LinhaDetalhe&) {}), 3u);
    }
}

TEST_F(Carga, AFigureTooLargeForItsColumnStopsTheLoadWithNothingChanged)
{
    // numeric(15,6) takes up to 999,999,999.999999; the server does not hold a
    // scaled 64-bit column to that, and beyond about 9.2e12 no 64-bit decimal
    // of six places holds the value at all.
    const struct
    {
        const char* nome;
        double qde;
        const char* unid;
        int capsulas;
        int rotulos;
        const char* preco; // PEDIFORM.PRECOFORMULA, when not the usual one
        const char* naMensagem;
    } casos[] = {
        {"QDEPORUNID of 5e12 g", 5e12, "g", 60, 2, nullptr, "(Qde: 5000000000000 g)"},
        {"QDEPORUNID beyond 64 bits", 1e13, "g", 60, 2, nullptr, "(Qde: 10000000000000 g)"},
        {"mg beyond 64 bits", 2e16, "mg", 60, 2, nullptr, "(Qde: 2E16 mg)"},
        {"QDETOTAL only", 1e8, "g", 60, 2, nullptr, "(Qde: 100000000 g)"},
        {"QDEUNIDFARMAC", 1, "g", 600000000, 2, nullptr, "(Qde: 1 g)"},
        {"QDEUNIDFARMAC beyond 64 bits", 1, "g", 2000000000, 2000000000, nullptr, "(Qde: 1 g)"},
        {"PRECOTOTAL", 1, "g", 60, 2, "1000000000.00", "o preço da fórmula (1000000000)"},
    };
    umPedido("01", 1);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "A");
    ASSERT_EQ(carregar().linhas, 1u);
    const RowSet antes = detalhe();

    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        umPedido("01", 2);
        formula("01", 2, 3, "Cápsula", c.capsulas, c.rotulos);
        if (c.preco) {
            sql("update PEDIFORM set PRECOFORMULA = cast(? as numeric(15,2)) where NPEDIDO = 2",
                {c.preco});
        }
        ingrediente("01", 2, 3, "Cafeína", c.qde, c.unid);
        try {
            carregar();
            ADD_FAILURE() << "the load went through";
        } catch (const ValorForaDaColuna& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("Favor verificar o pedido nº 01.2.3, matéria prima \"Cafeína\": ", 0),
                      0u)
                << m;
            EXPECT_NE(m.find(c.naMensagem), std::string::npos) << m;
            EXPECT_NE(m.find("nada foi gravado"), std::string::npos) << m;
        }
        const RowSet depois = detalhe();
        ASSERT_EQ(depois.rows.size(), antes.rows.size());
        for (std::size_t i = 0; i < antes.rows.size(); ++i) {
            EXPECT_EQ(depois.rows[i], antes.rows[i]);
        }
        s_suite->run("delete from PEDIFORM where NPEDIDO = 2; delete from COMPEDID where NPEDIDO "
                     "= 2; delete from PEDIDOS where NPEDIDO = 2");
    }

    // The largest figures the columns take go through exactly.
    umPedido("01", 2);
    formula("01", 2, 1, "Cápsula", 1, 1);
    ingrediente("01", 2, 1, "Cafeína", 999999999.999999, "g");
    EXPECT_EQ(carregar().linhas, 2u);
    EXPECT_EQ(detalhe("NOMEINSUMO starting with 'Caf'").at(0, "QDETOTAL").asString(),
              "999999999.999999");
}

// The order type as people write it is the suite's own; one the suite does
// not have is refused before anything is written, naming the suite's types.
TEST_F(Carga, TheOrderTypeIsMatchedToTheSuitesOwn)
{
    pedidoDeUmIngrediente(1, "Ácido Fólico");
    umPedido("01", 2, "Orçam");
    formula("01", 2, 1);
    ingrediente("01", 2, 1, "Cafeína");
    const std::string tipos = "(Pedido, Orçam, Repos, Cancel ou Próprio)";
    const struct
    {
        const char* digitado;
        const char* tipo;     // the suite's spelling the run took; none: refused
        const char* mensagem; // the refusal
    } casos[] = {
        {"Pedido", "Pedido", nullptr},
        {"pedido", "Pedido", nullptr},
        {"  PEDIDO ", "Pedido", nullptr},
        {"orçam", "Orçam", nullptr},
        {"Orcamento", nullptr, "\"Orcamento\""},
        {"Pedidos cancelados", nullptr, "\"Pedidos"},
        {"orc", "Orçam", nullptr},
        {"Venda", nullptr, "\"Venda\""},
        {"p", nullptr, "\"p\""},
        {"", nullptr, "Informe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.textos.clear();
        solicitacao.TipoPedido = c.digitado;
        bool aceita = false;
        const ResultadoRelatorio r = montar(&aceita);
        EXPECT_EQ(aceita, c.tipo != nullptr);
        if (c.tipo) {
            EXPECT_EQ(r.recusa, ResultadoRelatorio::Recusa::nenhuma);
            EXPECT_EQ(r.solicitacao.TipoPedido, c.tipo);
            EXPECT_EQ(r.carga.pedidos, 1);
            EXPECT_TRUE(msgs.textos.empty());
            continue;
        }
        EXPECT_EQ(r.recusa, ResultadoRelatorio::Recusa::tipoPedido);
        ASSERT_EQ(msgs.textos.size(), 1u);
        EXPECT_NE(msgs.textos[0].find(c.mensagem), std::string::npos) << msgs.textos[0];
        EXPECT_NE(msgs.textos[0].find(tipos.substr(1, tipos.size() - 2)), std::string::npos)
            << msgs.textos[0];
    }
    // Two spellings of one type in the orders: the one typed exactly; two
    // types that begin alike: neither.
    EXPECT_EQ(tipoDoSistema("Pedido", {"PEDIDO", "Pedido"}), "Pedido");
    EXPECT_EQ(tipoDoSistema("rep", {"Repos", "Reposição"}), std::nullopt);
}

// A request that would read no order keeps the month saved before, and says
// so: none of its type in the period, or a store without stations among
// several.
TEST_F(Carga, ARequestWithNoOrdersLeavesTheSavedMonthAsItWas)
{
    const auto tabela = [&](const char* nome) {
        return queryDirect(*m_suite, std::string("select * from ") + nome + " order by 1").rows;
    };
    pedidoDeUmIngrediente(1, "Ácido Fólico");
    ASSERT_EQ(montar().carga.linhas, 1u);
    const auto detalheAntes = tabela("RP_VENDAMP");
    const auto totaisAntes = tabela("RP_CONSMP");
    ASSERT_EQ(totaisAntes.size(), 1u);
    const Date abril{year{2008}, month{4}, day{1}};
    const struct
    {
        const char* tipo;
        Date ate;
        bool duasLojas;
        std::string mensagem;
    } casos[] = {
        {"Repos", k31Mar, false,
         "Nenhum pedido do tipo \"Repos\" da loja 11.222.333/0001-81 de 01/03/08 a 31/03/08: "
         "nada foi gravado; os números gravados antes ficam como estavam."},
        {"Pedido", abril, true,
         "Nenhum pedido da loja 11.222.333/0001-81 de 01/03/08 a 01/04/08: a loja não tem "
         "estações no cadastro de estações, e só os pedidos das estações de uma loja são dela. "
         "Nada foi gravado; os números gravados antes ficam como estavam."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        s_suite->run("delete from ESTACOES");
        if (c.duasLojas) {
            sql("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values ('02', 'u2', ?)", {kLojaB});
            sql("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values ('03', 'u3', ?)",
                {"99888777000166"});
        }
        msgs.textos.clear();
        solicitacao.TipoPedido = c.tipo;
        solicitacao.DataFinal = c.ate;
        bool aceita = false;
        const ResultadoRelatorio r = montar(&aceita);
        EXPECT_EQ(r.recusa, ResultadoRelatorio::Recusa::semPedidos);
        EXPECT_FALSE(aceita);
        EXPECT_EQ(msgs.textos, std::vector<std::string>{c.mensagem});
        EXPECT_EQ(tabela("RP_VENDAMP"), detalheAntes);
        EXPECT_EQ(tabela("RP_CONSMP"), totaisAntes);
        EXPECT_EQ(dm2.periodoGuardado(), (PeriodoGuardado{k1Mar, k31Mar}));
    }
}

// A store is found however its CNPJ is written, in the request and DADOSGER
// (ESTACOES has room for the digits only), among two stores; its rows carry
// the CNPJ's digits, so a load typed one way replaces the rows of one typed
// the other.
TEST_F(Carga, AStoreIsFoundHoweverItsCnpjIsWritten)
{
    const std::string nua = kLojaA, pontuada = "11.222.333/0001-81";
    umPedido("01", 1);
    formula("01", 1, 1);
    ingrediente("01", 1, 1, "Ácido Fólico");
    ingrediente("01", 1, 1, "Cafeína");
    pedidoDeUmIngrediente(2, "Ácido Fólico");
    umPedido("03", 3); // the other store's
    formula("03", 3, 1);
    ingrediente("03", 3, 1, "Outra loja");
    sql("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values ('01', 'u1', ?)", {nua});
    sql("insert into ESTACOES (ESTACAO, USUARIO, CNPJ) values ('03', 'u3', ?)", {kLojaB});
    const struct
    {
        std::string dadosGer, pedida;
    } casos[] = {
        {nua, pontuada}, {pontuada, pontuada}, {pontuada, nua}, {nua, " " + pontuada + " "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dadosGer + " | " + c.pedida);
        s_suite->run("delete from DADOSGER");
        sql("insert into DADOSGER (CGC) values (?)", {c.dadosGer});
        sql("insert into DADOSGER (CGC) values (?)", {kLojaB});
        msgs.textos.clear();
        solicitacao.CNPJLoja = c.pedida;
        const ResultadoRelatorio r = montar();
        EXPECT_EQ(r.recusa, ResultadoRelatorio::Recusa::nenhuma);
        EXPECT_TRUE(msgs.textos.empty()) << msgs.textos.front();
        EXPECT_EQ(r.carga.pedidos, 2);
        EXPECT_TRUE(r.carga.ressalvas.vazia());
        EXPECT_EQ(detalhe().rows.size(), 3u);
        EXPECT_EQ(detalhe("CNPJ = '" + nua + "'").rows.size(), 3u);
        ASSERT_EQ(r.totais.size(), 2u);
        EXPECT_EQ(r.totais[0].cnpj, nua);
    }
}

// While another workstation or program holds the reporting tables, the run
// says it is waiting, about every second; it gives up after its limit, or
// stops at a Cancel within about a second, with nothing written. A Cancel
// during the load stops it the same way.
TEST_F(Carga, AWaitForTheReportingTablesIsSaidAndEnds)
{
    const auto tabela = [&](const char* nome) {
        return queryDirect(*m_suite, std::string("select * from ") + nome + " order by 1").rows;
    };
    pedidoDeUmIngrediente(1, "Ácido Fólico");
    pedidoDeUmIngrediente(2, "Cafeína");
    ASSERT_EQ(CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs).carga.linhas, 2u);
    const auto detalheAntes = tabela("RP_VENDAMP");

    // A Cancel heard at the load's second order.
    msgs.cancelarAoAvancar = true;
    EXPECT_THROW(CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs),
                 ExecucaoCancelada);
    EXPECT_EQ(tabela("RP_VENDAMP"), detalheAntes);
    msgs.cancelarAoAvancar = false;
    msgs.cancelar = false;

    // Another program's write to RP_CONSMP, not committed.
    Connection outro(s_suite->suiteSettings());
    auto segura = std::make_unique<Transaction>(outro);
    segura->execute("insert into RP_CONSMP (CODIGOCONSMP, NOMEINSUMO) values (999999, 'x')");

    // The server's own time-out is no conflict: a run does not start over
    // for it, waiting again.
    try {
        Transaction(dm2.reporting, {"RP_CONSMP"}, 1);
        ADD_FAILURE() << "the held table was reserved";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.isLockTimeout()) << e.what();
        EXPECT_FALSE(e.isConflict()) << e.what();
    }

    // The limit.
    const auto inicio = steady_clock::now();
    try {
        CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs, {}, 3);
        ADD_FAILURE() << "the run did not wait for the held table";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.isLockTimeout());
        EXPECT_FALSE(e.isConflict());
        EXPECT_EQ(std::string(e.what()).rfind("Outra estação ou outro programa da suíte está "
                                              "gravando o relatório de consumo há mais de 3 "
                                              "segundos, e este relatório não pôde esperar mais. "
                                              "Nada foi gravado",
                                              0),
                  0u)
            << e.what();
    }
    const auto esperou = steady_clock::now() - inicio;
    EXPECT_GE(esperou, seconds(3));
    EXPECT_LT(esperou, seconds(10));
    ASSERT_GE(msgs.esperas.size(), 3u);
    EXPECT_LE(msgs.esperas.front().first, 2);
    EXPECT_EQ(msgs.esperas.front().second, 3);
    EXPECT_GE(msgs.esperas.back().first, 3);
    EXPECT_EQ(tabela("RP_VENDAMP"), detalheAntes);

    // The Cancel, once the wait has been said.
    msgs.esperas.clear();
    std::exception_ptr falha;
    std::thread execucao([&] {
        try {
            CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs, {}, 60);
        } catch (...) {
            falha = std::current_exception();
        }
    });
    const auto limite = steady_clock::now() + seconds(30);
    while (msgs.quantasEsperas() == 0 && steady_clock::now() < limite) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    const auto cancelado = steady_clock::now();
    msgs.cancelar = true;
    execucao.join();
    EXPECT_LT(steady_clock::now() - cancelado, seconds(3));
    ASSERT_TRUE(falha);
    EXPECT_THROW(std::rethrow_exception(falha), ExecucaoCancelada);
    EXPECT_EQ(tabela("RP_VENDAMP"), detalheAntes);
    msgs.cancelar = false;

    // The tables free again: the run goes through without a word of waiting.
    segura->rollback();
    msgs.esperas.clear();
    EXPECT_EQ(CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, msgs, {}, 3).carga.linhas,
              2u);
    EXPECT_TRUE(msgs.esperas.empty());
}
