// The sample month the demo and the window tests run on: the same seed gives
// the same data, a pharmacist reading its doses and totals (worked out here
// by hand from the rows, grams and millilitres by their fixed factors) finds
// none absurd, and the program's load and consolidation of it write what the
// server's own SQL version of the rules writes.
#include "Acompanhamento.h"
#include "CarregarConsumo.h"
#include "Connection.h"
#include "ConsolidarConsumo.h"
#include "ConsumoNoServidor.h"
#include "GeradorAmostra.h"
#include "ParamRelatorio.h"
#include "TestServer.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// A line's quantity in grams or millilitres (or its own unit), undiluted.
const char* const kQuantidade =
    "c.QDE * case upper(trim(c.UNID)) when 'MCG' then 0.000001 when 'MG' then 0.001 "
    "when 'KG' then 1000 when 'L' then 1000 else 1 end "
    "/ case when coalesce(c.FATORDILUICAO, 0) = 0 then 1 else c.FATORDILUICAO end";
const char* const kUnidade =
    "case upper(trim(c.UNID)) when 'MCG' then 'g' when 'MG' then 'g' when 'G' then 'g' "
    "when 'KG' then 'g' when 'ML' then 'ml' when 'L' then 'ml' when 'UN' then 'un' "
    "else upper(trim(c.UNID)) end";
const char* const kLinhas =
    " from PEDIDOS p join PEDIFORM f on f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO "
    "join COMPEDID c on c.ESTACAO = f.ESTACAO and c.NPEDIDO = f.NPEDIDO and "
    "c.NFORMULA = f.NFORMULA ";
// Formulas all of whose lines carry a unit.
const char* const kTodasComUnidade =
    " and not exists (select 1 from COMPEDID x where x.ESTACAO = f.ESTACAO and "
    "x.NPEDIDO = f.NPEDIDO and x.NFORMULA = f.NFORMULA and trim(coalesce(x.UNID, '')) = '') ";

std::string texto(Connection& c, const std::string& sql)
{
    std::string t;
    for (const Row& r : queryDirect(c, sql).rows) {
        for (const Value& v : r) {
            t += v.asString() + ";";
        }
        t += "\n";
    }
    return t;
}

std::string retrato(Connection& c)
{
    return texto(c, "select ESTACAO, count(*), sum(NPEDIDO), min(DATAPEDIDO), max(DATAPEDIDO) "
                    "from PEDIDOS group by ESTACAO") +
           texto(c, "select FORMAFARMA, count(*), sum(QDECAPSULAS * QDEROTULOS), "
                    "sum(VOLUMETOTAL) from PEDIFORM group by FORMAFARMA") +
           texto(c, "select COMPONENTE, UNID, count(*), sum(QDE), sum(FATORDILUICAO) from "
                    "COMPEDID group by COMPONENTE, UNID") +
           texto(c, "select CODIGO, UNID, LISTA, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO "
                    "from COMPONEN order by CODIGO");
}

class Amostra : public ::testing::Test
{
protected:
    static void s_limpar(Connection& conexao)
    {
        executeDirect(conexao, "delete from RP_VENDAMP");
        executeDirect(conexao, "delete from RP_CONSMP");
    }
    ScratchDatabase banco{"amostra", ScratchDatabase::Schema::Suite};
    Connection c{banco.suiteSettings()};
};

} // namespace

TEST_F(Amostra, TheSameSeedGivesTheSameMonth)
{
    OpcoesAmostra o;
    o.pedidos = 150;
    o.semente = 7;
    gerarAmostra(c, o);
    const std::string primeiro = retrato(c);
    gerarAmostra(c, o);
    EXPECT_EQ(retrato(c), primeiro);
    o.semente = 8;
    gerarAmostra(c, o);
    EXPECT_NE(retrato(c), primeiro);
}

TEST_F(Amostra, DosesAndTotalsReadAsAPharmacys)
{
    OpcoesAmostra o;
    gerarAmostra(c, o);

    // A capsule holds at most 0,9 g of powder; a cream or lotion is made up
    // to the weight or volume on its label (formulas with a line that lost
    // its unit aside).
    const RowSet capsulas = queryDirect(
        c, std::string("select f.NPEDIDO, sum(") + kQuantidade + ")" + kLinhas +
               "where upper(f.FORMAFARMA) like '%PSULA' and " + kUnidade + " = 'g'" +
               kTodasComUnidade + "group by f.ESTACAO, f.NPEDIDO, f.NFORMULA having sum(" +
               kQuantidade + ") > 0.9");
    EXPECT_TRUE(capsulas.empty()) << capsulas.rows.size() << " capsules over 0,9 g";
    const RowSet topicos = queryDirect(
        c, std::string("select f.NPEDIDO, round(f.VOLUMETOTAL, 0), sum(") + kQuantidade + ")" +
               kLinhas + "where upper(f.UNIDADE) in ('G', 'ML') and f.VOLUMETOTAL >= 10 and " +
               "upper(f.FORMAFARMA) not similar to '(XARO|DOSE)%' and " + kUnidade +
               " in ('g', 'ml')" + kTodasComUnidade +
               "group by f.ESTACAO, f.NPEDIDO, f.NFORMULA, " + "f.VOLUMETOTAL having abs(sum(" +
               kQuantidade + ") - round(f.VOLUMETOTAL, 0)) > 0.02 * round(f.VOLUMETOTAL, 0)");
    EXPECT_TRUE(topicos.empty()) << topicos.rows.size() << " containers not made up to volume";

    // The month's totals of the Matriz's orders of type Pedido, each line
    // counted as the form dispenses it.
    const std::string total =
        std::string("select c.COMPONENTE, ") + kUnidade + ", sum(" + kQuantidade +
        " * case when upper(f.FORMAFARMA) like '%PSULA' or upper(f.FORMAFARMA) like 'COMP%' "
        "or (upper(f.FORMAFARMA) similar to '(XARO|DOSE)%' and f.VOLUMETOTAL <> 0) "
        "then f.QDECAPSULAS * f.QDEROTULOS when upper(f.UNIDADE) in ('G', 'ML') and "
        "round(f.VOLUMETOTAL, 0) <> 0 then f.QDEROTULOS * f.VOLUMETOTAL / round(f.VOLUMETOTAL, 0) "
        "else 0 end)" +
        kLinhas +
        "where p.TIPOPEDIDO = 'Pedido' and p.DATAPEDIDO between '2008-03-01' and '2008-03-31' "
        "and p.ESTACAO in ('01', '02', '03') and trim(coalesce(c.UNID, '')) <> '' "
        "group by 1, 2";
    std::map<std::string, double> totais;
    for (const Row& r : queryDirect(c, total).rows) {
        totais[r[0].asString() + " " + r[1].asString()] = r[2].asDouble();
    }
    struct Caso
    {
        const char* total;
        double minimo;
        double maximo;
    };
    // About 900 orders a month at the Matriz.
    const Caso casos[] = {
        {"Finasterida g", 1, 60},
        {"Clonazepam g", 0.2, 30},
        {"Levotiroxina Sódica g", 0.01, 3},
        {"Fluoxetina Cloridrato g", 10, 600},
        {"Vitamina D3 (Colecalciferol) UI", 1e6, 1e9},
        {"Nistatina UI", 1e6, 1e10},
        {"Excipiente para Cápsulas g", 2000, 60000},
        {"Cápsula Gelatinosa Incolor un", 20000, 300000},
        {"Base Creme Não Iônico g", 1000, 60000},
        {"Xarope Simples ml", 500, 20000},
        {"Hidroquinona g", 5, 1000},
        {"Ácido Retinoico g", 0.05, 20},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.total);
        ASSERT_TRUE(totais.contains(k.total));
        EXPECT_GE(totais[k.total], k.minimo);
        EXPECT_LE(totais[k.total], k.maximo);
    }
    // Nothing an order counts in more than 100 kg (or 100 l) in a month.
    for (const auto& [nome, q] : totais) {
        if (nome.ends_with(" g") || nome.ends_with(" ml")) {
            EXPECT_LT(q, 100000) << nome;
        }
    }
}

// The month's detail rows and totals of the Matriz's orders of type Pedido at
// station 01 (syrups and doses, creams, capsules and tablets, lines in kg, l,
// mcg and UI, lines diluted, lines without a unit, another store's and an
// unclaimed station's orders left out), as the program writes them and as the
// server's SQL writes them: every column of every row the same. A column read
// into the wrong field, or without its decimals, shows here.
TEST_F(Amostra, TheLoadWritesWhatTheServersOwnRulesWrite)
{
    gerarAmostra(c, OpcoesAmostra{});
    ParamRelatorio p;
    p.CNPJLoja = kLojaMatriz;
    p.EstacaoLocal = "01";
    p.TipoPedido = "Pedido";
    const Date de{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{1}};
    const Date ate{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{31}};
    p.DataInicial = de;
    p.DataFinal = ate;

    // Every column but the code, row by row; the totals by material and unit.
    const auto detalhe = [&] {
        std::vector<std::vector<std::string>> linhas;
        const RowSet r = queryDirect(c, "select * from RP_VENDAMP order by CODIGOVENDA");
        const std::size_t codigo = r.column("CODIGOVENDA");
        for (const Row& l : r.rows) {
            std::vector<std::string> campos;
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i != codigo) {
                    campos.push_back(r.columns->names()[i] + "=" + l[i].asString());
                }
            }
            linhas.push_back(std::move(campos));
        }
        return linhas;
    };
    const auto totais = [&] {
        return texto(c, "select NOMEINSUMO, UNIDADEDEMEDIDA, QDETOTAL, CODIGOINSUMO, PERIODO, "
                        "CNPJ, ESTLOCAL from RP_CONSMP order by NOMEINSUMO, UNIDADEDEMEDIDA");
    };

    class Silencioso : public Acompanhamento
    {
    public:
        void mensagem(const std::string&) override {}
    } silencioso;
    Connection reporting(banco.suiteSettings());
    const ConsumoDoPeriodo programa = CarregarEConsolidar(p, c, reporting, silencioso);
    ASSERT_GT(programa.carga.linhas, 1000u);
    auto doPrograma = detalhe();
    const std::string totaisDoPrograma = totais();

    s_limpar(c);
    {
        Transaction t(c);
        t.execute(kInsertSelect, {0, "Pedido", de, ate});
        t.execute(kTotaisDoServidor, {0});
        // The lines without a unit add up to no total of the report's.
        t.execute("delete from RP_CONSMP where coalesce(UNIDADEDEMEDIDA, '') = ''");
        t.commit();
    }
    auto doServidor = detalhe();
    // Each row against its match, whatever order the two walks took.
    std::sort(doPrograma.begin(), doPrograma.end());
    std::sort(doServidor.begin(), doServidor.end());
    ASSERT_EQ(doPrograma.size(), doServidor.size());
    for (std::size_t i = 0; i < doPrograma.size() && !HasFailure(); ++i) {
        for (std::size_t j = 0; j < doPrograma[i].size(); ++j) {
            EXPECT_EQ(doPrograma[i][j], doServidor[i][j]) << "row " << i + 1;
        }
    }
    EXPECT_EQ(totaisDoPrograma, totais());
}
