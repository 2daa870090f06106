#include "CarregarConsumo.h"

#include "TamanhosColunas.h"

#include "Acompanhamento.h"
#include "Brancos.h"
#include "BulkInsert.h"
#include "ComparacaoTexto.h"
#include "FormatarCNPJ.h"
#include "NumerosEmTexto.h"
#include "ParamRelatorio.h"
#include "RegrasQuantidade.h"
#include "Retentativa.h"
#include "Statement.h"
#include "Transaction.h"
#include "Unidades.h"
#include "Utf8.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace zandoval {

namespace {

// The CONVUNID rows between two units of mass or of volume that disagree
// with the units' fixed factor (a relative difference past a billionth). The
// figures use the fixed factors; the run says which rows disagree, once each.
std::vector<RessalvasConsumo::ConversaoContrariada> conversoesContrariadas(Transaction& t)
{
    std::vector<RessalvasConsumo::ConversaoContrariada> contrariadas;
    const RowSet linhas = t.query("Select UNIDORIG, UNIDDEST, DIVISOR from CONVUNID");
    const std::size_t cOrigem = linhas.column("UNIDORIG"), cDestino = linhas.column("UNIDDEST"),
                      cDivisor = linhas.column("DIVISOR");
    for (const auto& l : linhas.rows) {
        // Two units of one kind of measure (UI to UI is not one).
        const std::string de = unidadeComparada(l[cOrigem].asString());
        const std::optional<int> potencia =
            deslocamento(de, unidadeComparada(l[cDestino].asString()));
        if (!potencia || !unidadeMedida(de)) {
            continue; // a conversion the rules do not use
        }
        const double fixo = potenciaDeDez(*potencia);
        RessalvasConsumo::ConversaoContrariada c{l[cOrigem].asString(), l[cDestino].asString(),
                                                 std::nullopt, fixo};
        if (!l[cDivisor].isNull()) {
            c.divisor = l[cDivisor].asDouble();
            if (std::fabs(*c.divisor - fixo) <= fixo * 1e-9) {
                continue;
            }
        }
        if (std::find(contrariadas.begin(), contrariadas.end(), c) == contrariadas.end()) {
            contrariadas.push_back(std::move(c));
        }
    }
    return contrariadas;
}

// Which orders are the store's. With one store in ESTACOES (or none), every
// order of the period is; with several, only those taken at the store's
// stations, by the two-character code the workstations use. Stores are told
// apart by their CNPJ's letters and digits, however each table writes it.
struct EstacoesDaLoja
{
    bool filtrar = false;
    std::set<std::string> daLoja;  // the store's station codes
    std::set<std::string> comLoja; // the codes some store claims

    // Among several stores, the request's has no station: no order is its.
    bool semEstacoes() const { return filtrar && daLoja.empty(); }
};

EstacoesDaLoja estacoesDaLoja(Transaction& t, const std::string& loja)
{
    EstacoesDaLoja e;
    const RowSet linhas = t.query("select ESTACAO, CNPJ from ESTACOES");
    const std::size_t cEstacao = linhas.column("ESTACAO"), cCnpj = linhas.column("CNPJ");
    std::set<std::string> lojas;
    for (const auto& l : linhas.rows) {
        const std::string cnpj = chaveCnpj(l[cCnpj].asString());
        if (cnpj.empty()) {
            continue;
        }
        const std::string codigo(
            semEspacosFinais(prefixoUtf8(l[cEstacao].asString(), tamanhos::kEstacao)));
        lojas.insert(cnpj);
        e.comLoja.insert(codigo);
        if (cnpj == chaveCnpj(loja)) {
            e.daLoja.insert(codigo);
        }
    }
    e.filtrar = lojas.size() > 1;
    return e;
}

// The orders of the period by order type (as the suite writes it, without
// trailing blanks), then by station.
using PedidosPorTipo = std::map<std::string, std::map<std::string, int>>;

PedidosPorTipo pedidosPorTipo(Transaction& t, const ParamRelatorio& solicitacao,
                              const std::optional<std::string>& tipo)
{
    const auto data = [](const std::optional<Date>& d) { return d ? Value(*d) : Value(); };
    std::vector<Value> filtro = {data(solicitacao.DataInicial), data(solicitacao.DataFinal)};
    std::string sql = "select TIPOPEDIDO, ESTACAO, count(*) as PEDIDOS from PEDIDOS "
                      "where DATAPEDIDO between ? and ?";
    if (tipo) {
        sql += " and TIPOPEDIDO = " + tamanhos::texto(tamanhos::kTipoPedido);
        filtro.push_back(*tipo);
    }
    const RowSet linhas = t.query(sql + " group by TIPOPEDIDO, ESTACAO", filtro);
    const std::size_t cTipo = linhas.column("TIPOPEDIDO"), cEstacao = linhas.column("ESTACAO"),
                      cPedidos = linhas.column("PEDIDOS");
    PedidosPorTipo r;
    for (const auto& l : linhas.rows) {
        r[std::string(semEspacosFinais(l[cTipo].asString()))]
         [std::string(semEspacosFinais(l[cEstacao].asString()))] +=
            static_cast<int>(l[cPedidos].asInt());
    }
    return r;
}

// The orders of one type that are the store's, and those of stations no
// store claims, by station.
int pedidosDaLoja(const std::map<std::string, int>& porEstacao, const EstacoesDaLoja& estacoes,
                  std::map<std::string, int>* semLoja = nullptr)
{
    int pedidos = 0;
    for (const auto& [estacao, n] : porEstacao) {
        if (!estacoes.filtrar || estacoes.daLoja.count(estacao)) {
            pedidos += n;
        } else if (semLoja && !estacoes.comLoja.count(estacao)) {
            (*semLoja)[estacao] += n;
        }
    }
    return pedidos;
}

// Supplier CNPJs by trade name, looked up once per name within a load.
class Fornecedores
{
public:
    explicit Fornecedores(Transaction& t)
        : m_consulta(t, "Select NOMEFANTASIA, CNPJ from FORNECED where NOMEFANTASIA = " +
                            tamanhos::texto(tamanhos::kNomeFantasia))
        , m_t(t)
    {
    }
    const Value& cnpj(const std::string& fantasia)
    {
        if (const auto it = m_cache.find(fantasia); it != m_cache.end()) {
            return it->second;
        }
        Value v;
        const RowSet r = m_consulta.query(m_t, {fantasia});
        if (!r.empty() && r.at(0, "NOMEFANTASIA").asString() == fantasia) {
            v = r.at(0, "CNPJ");
        }
        return m_cache.emplace(fantasia, std::move(v)).first->second;
    }

private:
    Statement m_consulta;
    Transaction& m_t;
    std::unordered_map<std::string, Value> m_cache;
};

Value opcional(const std::optional<std::string>& s)
{
    return s ? Value(*s) : Value();
}

Value opcional(const std::optional<Decimal>& d)
{
    return d ? Value(*d) : Value();
}

// The detail's columns that the load works out or takes from the formula and
// the ingredient. CNPJ, ESTLOCAL and PERIODO are the same for every row of a
// load and go once a block; the order's columns are filled by the server from
// the order's row (below), so each row carries only the order's key.
const std::vector<std::string> kColunasDetalhe = {
    "CODIGOVENDA", "FORMULA",         "CODIGOINSUMO", "NOMEINSUMO",    "NUMLOTE",  "CNPJFORNECEDOR",
    "QDEPORUNID",  "UNIDADEDEMEDIDA", "UNIDFARMAC",   "QDEUNIDFARMAC", "QDETOTAL", "PRECOTOTAL"};

// The order's columns of a detail row, from its PEDIDOS row. Conselho and UF
// in upper case: on these text columns the server changes only a to z, as the
// program's own rule does.
BulkInsert::Origem colunasDoPedido()
{
    return {"PEDIDOS",
            {"ESTACAO", "NPEDIDO"},
            {{"PEDIDO", "o.ESTACAO || '.' || o.NPEDIDO"},
             {"DATAVENDA", "o.DATAPEDIDO"},
             {"NOMEPRESCRITOR", "o.MEDICO"},
             {"NREGPROFPRESCRITOR", "o.CRM"},
             {"CONSELHOPROFISSIONAL", "upper(o.CONSELHOPROFISSIONAL)"},
             {"UFCONSELHO", "upper(o.UFCONSELHO)"},
             {"NOMECOMPRADOR", "o.NOME"},
             {"NOMEPACIENTE", "o.NOME"},
             {"FONEDOPACIENTE", "o.FONE"},
             {"FORMAPAGAMENTO1", "o.FORMAPAGAMENTO"},
             {"VENDEDOR", "o.VENDEDOR"}}};
}

// Every ingredient of every formula of the selected orders, walked as the
// server walks them: order by order in the table's order, then each order's
// formulas, then each formula's ingredients. The outer joins make the server
// start from the orders. Every selected order comes at least once, so that the
// gauge counts it: an order without formulas or ingredients comes as one row
// without an ingredient (COMPONENTE, part of COMPEDID's key, is NULL), and so
// does a formula without ingredients; an order whose station is empty has no
// formulas of its own. Only what the quantity rules and the detail's own
// columns need is read: the order's other columns go from table to table on
// the server. With `estacoes` stations, only the orders taken at them.
std::string consultaIngredientes(std::size_t estacoes)
{
    std::string s =
        "select P.ESTACAO, P.NPEDIDO, "
        "F.NFORMULA, F.FORMAFARMA, F.PRECOFORMULA, F.QDECAPSULAS, F.QDEROTULOS, F.VOLUMETOTAL, "
        "F.UNIDADE, C.COMPONENTE, C.QDE, C.UNID, C.CODIGOCOMP, C.LOTE, C.FORNECEDOR, "
        "C.FATORDILUICAO "
        "from PEDIDOS P "
        "left join PEDIFORM F on F.ESTACAO = P.ESTACAO and F.NPEDIDO = P.NPEDIDO and P.ESTACAO <> "
        "'' "
        "left join COMPEDID C on C.ESTACAO = F.ESTACAO and C.NPEDIDO = F.NPEDIDO and "
        "C.NFORMULA = F.NFORMULA "
        "where P.TIPOPEDIDO = " +
        tamanhos::texto(tamanhos::kTipoPedido) + " and P.DATAPEDIDO between ? and ?";
    for (std::size_t i = 0; i < estacoes; ++i) {
        s += i == 0 ? " and P.ESTACAO in (" : ", ";
        s += tamanhos::texto(tamanhos::kEstacao);
        s += i + 1 == estacoes ? ")" : "";
    }
    return s;
}

enum Col {
    cEstacao,
    cNpedido,
    cNformula,
    cForma,
    cPreco,
    cCapsulas,
    cRotulos,
    cVolume,
    cUnidade,
    cComponente,
    cQde,
    cUnid,
    cCodigo,
    cLote,
    cFornecedor,
    cDiluicao
};

} // namespace

// The detail's highest code, over every store's and station's rows, and the
// removal of this store's and station's rows of their last load, in one
// statement. RP_VENDAMP's only index is its primary key, ascending: the highest
// code is found on it by halving the range of codes, one look-up per bit (the
// lowest code at or above a value is the index's first entry there), so it
// costs the same whatever the table holds. The highest code is taken before
// the delete, so that it counts the rows deleted here too.
//
// The store's and station's rows are found in one of two ways. Every load
// deletes the station's earlier rows and writes its own as one unbroken run of
// codes above the highest code, one load at a time: so where the row of a code
// is the station's and the row just below it is not, that code is the first of
// the station's rows, and nothing of the station's lies below it. Given the
// code the station's last load started at (DESDE), and while that still holds
// of it, the rows are read through the key, from that code up: what the last
// load wrote and what other stations wrote since, whatever the table holds of
// other months. Otherwise (the row gone or another's, the station loaded
// elsewhere since from a lower code, after a restore or with the table
// emptied), or without a code, the server reads the table through and its own
// filter picks the rows. The codes of the deleted rows, lowest and highest, tell the
// clean-up after the run where to look (recolherLinhasSubstituidas).
namespace {

std::string apagarUmaAUma(const char* cursor, const std::string& onde)
{
    return std::string("for select CODIGOVENDA from RP_VENDAMP where ") + onde +
           " into :CODIGOLIDO as cursor " + cursor +
           " do "
           "begin "
           "  if (PRIMEIRAAPAGADA is null or CODIGOLIDO < PRIMEIRAAPAGADA) then "
           "    PRIMEIRAAPAGADA = CODIGOLIDO; "
           "  if (ULTIMAAPAGADA is null or CODIGOLIDO > ULTIMAAPAGADA) then "
           "    ULTIMAAPAGADA = CODIGOLIDO; "
           "  delete from RP_VENDAMP where current of " +
           cursor +
           "; "
           "end ";
}

} // namespace

const std::string kApagarDetalheAnterior =
    "execute block (LOJA varchar(" + std::to_string(tamanhos::kLoja) + ") = ?, ESTACAO varchar(" +
    std::to_string(tamanhos::kEstacao) +
    ") = ?, DESDE bigint = ?) "
    "returns (MAIORCODVENDA type of column RP_VENDAMP.CODIGOVENDA, "
    "PRIMEIRAAPAGADA type of column RP_VENDAMP.CODIGOVENDA, "
    "ULTIMAAPAGADA type of column RP_VENDAMP.CODIGOVENDA, "
    "PELACHAVE smallint) as "
    "declare CODIGOLIDO type of column RP_VENDAMP.CODIGOVENDA; "
    "declare ACIMA type of column RP_VENDAMP.CODIGOVENDA; "
    "declare TETO bigint; "
    "declare MEIO bigint; "
    "begin "
    // From the lowest code up to the highest, by halving the range above it.
    "  MAIORCODVENDA = (select min(CODIGOVENDA) from RP_VENDAMP); "
    "  TETO = 2147483647; "
    "  while (MAIORCODVENDA is not null and MAIORCODVENDA < TETO) do "
    "  begin "
    "    MEIO = MAIORCODVENDA + (TETO - MAIORCODVENDA + 1) / 2; "
    "    ACIMA = (select min(CODIGOVENDA) from RP_VENDAMP where CODIGOVENDA >= :MEIO); "
    "    if (ACIMA is null) then TETO = MEIO - 1; else MAIORCODVENDA = ACIMA; "
    "  end "
    "  PELACHAVE = iif(exists(select 1 from RP_VENDAMP where CODIGOVENDA = :DESDE "
    "                         and CNPJ = :LOJA and ESTLOCAL = :ESTACAO) "
    "                  and not exists(select 1 from RP_VENDAMP where CODIGOVENDA = :DESDE - 1 "
    "                                 and CNPJ = :LOJA and ESTLOCAL = :ESTACAO), 1, 0); "
    "  if (PELACHAVE = 1) then " +
    apagarUmaAUma("DESDECODIGO", "CODIGOVENDA >= :DESDE and CNPJ = :LOJA and ESTLOCAL = :ESTACAO") +
    "  else " + apagarUmaAUma("TODAS", "CNPJ = :LOJA and ESTLOCAL = :ESTACAO") +
    "  suspend; "
    "end";

bool cabeNumeric15_6(const Decimal& d)
{
    if (d.scale < -6) {
        return cabeNumeric15_6(d.rescaled(-6));
    }
    std::int64_t limite = tamanhos::kMaiorQuantidadeMilionesimos;
    for (int s = d.scale; s > -6; --s) {
        limite /= 10;
    }
    return d.units <= limite && d.units >= -limite;
}

namespace {

ValorForaDaColuna foraDaColuna(const Ingrediente& ing, const Value& material,
                               const std::string& oQue)
{
    return ValorForaDaColuna(regras::pedidoAVerificar(ing) + ", matéria prima \"" +
                             material.asString() + "\": " + tamanhos::passaDoMaiorValor(oQue) +
                             "A carga foi interrompida e nada foi gravado.");
}

// The quantity rules for one ingredient, with every figure checked against
// its column: a value that a column cannot take (a mistyped quantity of
// millions of kilos) ends the load, naming the order and the material.
Consumo consumoQueCabe(const Ingrediente& ing, const std::function<void(const std::string&)>& aviso,
                       const Value& material, const Value& preco)
{
    const auto quantidade = [&] {
        return foraDaColuna(ing, material,
                            "o consumo calculado da quantidade (Qde: " + formatarReal(ing.qde) +
                                " " + ing.unid + ")");
    };
    if (const auto* d = std::get_if<Decimal>(&preco.storage()); d && !cabeNumeric15_6(*d)) {
        throw foraDaColuna(ing, material, "o preço da fórmula (" + d->toString() + ")");
    }
    Consumo c;
    try {
        c = calcularConsumo(ing, aviso);
    } catch (const DecimalForaDoAlcance&) {
        throw quantidade();
    }
    if (!cabeNumeric15_6(c.qdePorUnid) || !cabeNumeric15_6(c.qdeTotal) ||
        (c.qdeUnidFarmac && !cabeNumeric15_6(*c.qdeUnidFarmac))) {
        throw quantidade();
    }
    return c;
}

} // namespace

std::string mensagemLojaAusente(int numero, const std::string& cnpj)
{
    return "(" + std::to_string(numero) + ") Não foi encontrado o registro da loja \"" +
           FormatarCNPJ(cnpj) +
           "\" no sistema. Entre em contato com o suporte da VEK SISTEMAS e solicite a inclusão do "
           "registro na tabela \"DADOS GERAIS\" antes de continuar.";
}

RowSet lerCadastroDeLojas(Connection& suite)
{
    // DADOSGER holds a row a store, read whole.
    return queryDirect(suite, "select CGC, FARMACIA from DADOSGER");
}

std::optional<std::string> nomeNoCadastro(const RowSet& cadastro, const std::string& cnpj)
{
    // A workstation without a store CNPJ has no store (mesmaLoja): "no row"
    // must not pass as the empty CGC it reads as.
    for (const Row& l : cadastro.rows) {
        if (mesmaLoja(l[0].asString(), cnpj)) {
            return std::string(semBrancos(l[1].isNull() ? std::string() : l[1].asString()));
        }
    }
    return std::nullopt;
}

std::optional<std::string> nomeDaLoja(Connection& suite, const std::string& cnpj)
{
    return nomeNoCadastro(lerCadastroDeLojas(suite), cnpj);
}

bool lojaCadastrada(Connection& suite, const std::string& cnpj)
{
    return nomeDaLoja(suite, cnpj).has_value();
}

std::optional<std::string> tipoDoSistema(const std::string& digitado,
                                         const std::vector<std::string>& tipos)
{
    const std::string chave = chaveSemAcentos(digitado);
    if (chave.empty()) {
        return std::nullopt;
    }
    const std::string exato(semBrancos(digitado));
    if (std::find(tipos.begin(), tipos.end(), exato) != tipos.end()) {
        return exato;
    }
    for (const auto& t : tipos) {
        if (chaveSemAcentos(t) == chave) {
            return t;
        }
    }
    // The beginning of one type only ("orc" is "Orçam").
    constexpr std::size_t kMinimo = 3;
    std::optional<std::string> achado;
    for (const auto& t : tipos) {
        const std::string k = chaveSemAcentos(t);
        if (chave.size() < kMinimo || k.rfind(chave, 0) != 0) {
            continue;
        }
        if (achado && chaveSemAcentos(*achado) != k) {
            return std::nullopt; // more than one
        }
        if (!achado) {
            achado = t;
        }
    }
    return achado;
}

PedidosDaSolicitacao pedidosDaSolicitacao(Connection& suite, const ParamRelatorio& solicitacao)
{
    PedidosDaSolicitacao r;
    Transaction t(suite);
    const PedidosPorTipo porTipo = pedidosPorTipo(t, solicitacao, std::nullopt);
    // The panel's types in its order, each as the period's orders write it
    // when they do, then the other types of the period's orders.
    std::vector<std::string> doPeriodo;
    for (const auto& [tipo, porEstacao] : porTipo) {
        if (!tipo.empty()) {
            doPeriodo.push_back(tipo);
        }
    }
    for (const auto& tipo : tiposDePedido()) {
        const auto escrito = std::find_if(doPeriodo.begin(), doPeriodo.end(), [&](const auto& d) {
            return chaveSemAcentos(d) == chaveSemAcentos(tipo);
        });
        r.tipos.push_back(escrito == doPeriodo.end() ? tipo : *escrito);
    }
    for (const auto& tipo : doPeriodo) {
        if (std::find(r.tipos.begin(), r.tipos.end(), tipo) == r.tipos.end()) {
            r.tipos.push_back(tipo);
        }
    }
    if (const auto tipo = tipoDoSistema(solicitacao.TipoPedido, r.tipos)) {
        r.tipo = *tipo;
        const EstacoesDaLoja estacoes = estacoesDaLoja(t, solicitacao.CNPJLoja);
        r.lojaSemEstacoes = estacoes.semEstacoes();
        if (const auto it = porTipo.find(r.tipo); it != porTipo.end()) {
            r.pedidos = pedidosDaLoja(it->second, estacoes);
        }
    }
    t.commit();
    return r;
}

std::string mensagemTipoRecusado(const std::string& digitado, const std::vector<std::string>& tipos)
{
    std::string lista;
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        lista += (i == 0 ? "" : i + 1 == tipos.size() ? " ou " : ", ") + tipos[i];
    }
    if (semBrancos(digitado).empty()) {
        return "Informe o tipo de pedido: " + lista + ".";
    }
    return "O tipo de pedido \"" + digitado + "\" não é um dos tipos do sistema (" + lista +
           "). Escolha um deles; nada foi gravado.";
}

std::string mensagemSemPedidos(const ParamRelatorio& solicitacao, bool lojaSemEstacoes)
{
    const std::string periodo =
        "de " + textoPeriodo(solicitacao.DataInicial, solicitacao.DataFinal);
    const std::string loja = FormatarCNPJ(solicitacao.CNPJLoja);
    const std::string guardados = "os números gravados antes ficam como estavam.";
    if (lojaSemEstacoes) {
        return "Nenhum pedido da loja " + loja + " " + periodo +
               ": a loja não tem estações no cadastro de estações, e só os pedidos das "
               "estações de uma loja são dela. Nada foi gravado; " +
               guardados;
    }
    return "Nenhum pedido do tipo \"" + solicitacao.TipoPedido + "\" da loja " + loja + " " +
           periodo + ": nada foi gravado; " + guardados;
}

ResumoCarga carregarNaTransacao(const ParamRelatorio& solicitacao, Transaction& leitura,
                                Transaction& escrita, Acompanhamento& acompanhamento,
                                std::optional<std::int64_t> inicioAnterior)
{
    ResumoCarga resumo;
    const std::string loja = solicitacao.cnpjNasTabelas();
    const auto data = [](const std::optional<Date>& d) { return d ? Value(*d) : Value(); };
    const std::string periodo = textoPeriodo(solicitacao.DataInicial, solicitacao.DataFinal);

    std::vector<Value> filtro = {solicitacao.TipoPedido, data(solicitacao.DataInicial),
                                 data(solicitacao.DataFinal)};
    const EstacoesDaLoja estacoes = estacoesDaLoja(leitura, solicitacao.CNPJLoja);
    RessalvasConsumo& ressalvas = resumo.ressalvas;
    ressalvas = {};
    const PedidosPorTipo porTipo = pedidosPorTipo(leitura, solicitacao, solicitacao.TipoPedido);
    resumo.pedidos = porTipo.empty() ? 0
                                     : pedidosDaLoja(porTipo.begin()->second, estacoes,
                                                     &ressalvas.pedidosSemLoja);
    // No order to read: the detail saved before stays (the run said so
    // before it got here, unless the orders went meanwhile).
    if (resumo.pedidos == 0) {
        throw NenhumPedido(mensagemSemPedidos(solicitacao, estacoes.semEstacoes()));
    }
    if (estacoes.filtrar) {
        filtro.insert(filtro.end(), estacoes.daLoja.begin(), estacoes.daLoja.end());
    }
    acompanhamento.mostrarProgresso("Carregando as vendas", "Carregando Vendas", resumo.pedidos);

    std::int64_t codigo = 0;
    noPasso("apagando RP_VENDAMP", [&] {
        const RowSet r = escrita.query(
            kApagarDetalheAnterior,
            {loja, solicitacao.EstacaoLocal, inicioAnterior ? Value(*inicioAnterior) : Value()});
        codigo = r.at(0, "MAIORCODVENDA").asInt();
        resumo.apagadas = {};
        resumo.apagadasPelaChave = r.at(0, "PELACHAVE").asInt() == 1;
        if (!r.at(0, "PRIMEIRAAPAGADA").isNull()) {
            resumo.apagadas = {r.at(0, "PRIMEIRAAPAGADA").asInt(),
                               r.at(0, "ULTIMAAPAGADA").asInt()};
        }
    });
    resumo.codigos.primeiro = codigo + 1;

    ressalvas.conversoes = conversoesContrariadas(leitura);
    Fornecedores fornecedores(leitura);
    BulkInsert detalhe(
        escrita, "RP_VENDAMP", kColunasDetalhe,
        {{"CNPJ", loja}, {"ESTLOCAL", solicitacao.EstacaoLocal}, {"PERIODO", periodo}},
        colunasDoPedido());

    Statement ingredientes(leitura,
                           consultaIngredientes(estacoes.filtrar ? estacoes.daLoja.size() : 0));
    ingredientes.open(leitura, filtro);
    std::string pedidoAtual;
    int contagem = 0;
    // The lines whose quantity could not be divided by the volume: the
    // run's account names their formulas.
    bool semDividir = false;
    const auto avisar = [&](const std::string&) { semDividir = true; };
    while (ingredientes.fetch()) {
        const Row& l = ingredientes.row();
        std::string pedido = l[cEstacao].asString() + "." + l[cNpedido].asString();
        if (pedido != pedidoAtual) {
            pararSeCancelado(acompanhamento);
            pedidoAtual = std::move(pedido);
            acompanhamento.avancarProgresso(++contagem, "Pedido " + pedidoAtual);
        }
        if (l[cComponente].isNull()) {
            continue; // an order or formula without ingredients
        }
        Ingrediente ing;
        ing.qde = l[cQde].asDouble();
        ing.unid = l[cUnid].asString();
        ing.fatorDiluicao = l[cDiluicao].asDecimal(-2);
        ing.formaFarma = l[cForma].asString();
        ing.unidadeFormula = l[cUnidade].asString();
        ing.qdeCapsulas = l[cCapsulas].asInt();
        ing.qdeRotulos = l[cRotulos].asInt();
        ing.volumeTotal = l[cVolume].asDecimal(-2);
        ing.estacao = l[cEstacao].asString();
        ing.npedido = l[cNpedido].asString();
        ing.nformula = l[cNformula].asString();
        semDividir = false;
        const Consumo c = consumoQueCabe(ing, avisar, l[cComponente], l[cPreco]);
        if (semDividir) {
            // Undivided: consumption 0 where the formula gives no units (no
            // volume), the quantity as it was otherwise.
            (c.qdeTotal.units == 0 ? ressalvas.semVolume : ressalvas.semDivisao)
                .anotar(regras::formulaDoPedido(ing));
        }
        if (solicitacao.incluiMateria(l[cComponente].asString())) {
            if (!c.unidadeMedida) {
                ++ressalvas.semUnidade[ParamRelatorio::nomeNosTotais(l[cComponente].asString())];
            } else if (!c.unidFarmac) {
                ressalvas.semForma.anotar(regras::formulaDoPedido(ing));
            }
        }

        std::vector<Value> linha = {++codigo,
                                    l[cNformula],
                                    l[cCodigo],
                                    l[cComponente],
                                    l[cLote],
                                    fornecedores.cnpj(l[cFornecedor].asString()),
                                    c.qdePorUnid,
                                    opcional(c.unidadeMedida),
                                    opcional(c.unidFarmac),
                                    opcional(c.qdeUnidFarmac),
                                    c.qdeTotal,
                                    l[cPreco],
                                    l[cEstacao],
                                    l[cNpedido]};
        noPasso("gravando RP_VENDAMP", [&] { detalhe.add(std::move(linha)); });
    }
    noPasso("gravando RP_VENDAMP", [&] { detalhe.flush(); });
    // An order deleted or renumbered on another workstation between the
    // reading of its ingredients and the writing of its rows: the load
    // starts again, as after any other conflict.
    if (detalhe.rowsWithoutSource() > 0) {
        throw DatabaseError::conflito("Pedidos do período foram alterados em outra estação "
                                      "durante a carga. Nada foi gravado; monte o relatório "
                                      "de novo.");
    }
    resumo.linhas = detalhe.rowsWritten();
    resumo.codigos.ultimo = codigo;
    return resumo;
}

namespace {

// How long one try to take the tables waits: the wait is said, and a Cancel
// heard, about this often.
constexpr int kPassoDaEspera = 1;

// The writing transaction on `reporting`, once `tabelas` are free: while
// another workstation's run or another program writes them, the wait is said
// about every second, and ends with the user's Cancel (ExecucaoCancelada) or
// after `esperaMaxima` seconds (DatabaseError::esperaEsgotada), nothing
// written either way. The server's time limit for a lock holds for the whole
// transaction, the work's own waits included: with the tables reserved, none
// of the work waits on another transaction (only a trigger of another
// program's could, and such a wait, ended, is a conflict tried again).
void reservarTabelas(std::optional<Transaction>& escrita, Connection& reporting,
                     const std::vector<std::string>& tabelas, Acompanhamento& acompanhamento,
                     int esperaMaxima)
{
    const auto inicio = std::chrono::steady_clock::now();
    for (;;) {
        pararSeCancelado(acompanhamento);
        try {
            escrita.emplace(reporting, tabelas, kPassoDaEspera);
            return;
        } catch (const DatabaseError& e) {
            if (!e.isLockTimeout()) {
                throw;
            }
        }
        const auto esperou = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                  std::chrono::steady_clock::now() - inicio)
                                                  .count());
        acompanhamento.aguardando(esperou, esperaMaxima);
        if (esperou >= esperaMaxima) {
            throw DatabaseError::esperaEsgotada(
                "Outra estação ou outro programa da suíte está gravando o relatório de consumo "
                "há mais de " +
                std::to_string(esperaMaxima) +
                " segundos, e este relatório não pôde esperar mais. Nada foi gravado: os "
                "números gravados antes ficam como estavam. Espere essa gravação terminar (ou "
                "feche o programa que a mantém aberta) e monte o relatório de novo.");
        }
    }
}

} // namespace

int naEscrita(Connection& suite, Connection& reporting, const std::vector<std::string>& tabelas,
              Acompanhamento& acompanhamento,
              const std::function<void(Transaction& leitura, Transaction& escrita)>& trabalho,
              int esperaMaxima)
{
    acompanhamento.mostrarProgresso("Carregando as vendas", "Carregando Vendas", 0);
    // However the work ends, the progress surfaces go away.
    struct Paineis
    {
        Acompanhamento& a;
        ~Paineis()
        {
            a.ocultarProgresso();
            a.mostrarSalvando(false);
        }
    } paineis{acompanhamento};
    return comRetentativa([&] {
        Transaction leitura(suite);
        // One load at a time writes the detail, so that the codes read below
        // stay free until this load commits. The tables of the work that
        // commits with it are reserved in the same transaction. The server
        // takes a transaction's reservations, a lock on each table, when the
        // transaction starts, and every run reserves the same set of tables:
        // a second workstation waits at its start (reservarTabelas), with
        // nothing written, until the first one ends or its limit runs out,
        // and no two runs can each hold a table the other waits for.
        std::optional<Transaction> escrita;
        reservarTabelas(escrita, reporting, tabelas, acompanhamento, esperaMaxima);
        trabalho(leitura, *escrita);
        // The last moment to stop: from here on the work is saved.
        pararSeCancelado(acompanhamento);
        acompanhamento.ocultarProgresso();
        acompanhamento.mostrarSalvando(true);
        // The reading ends before the writing commits: a suite connection lost
        // at this point then fails the run with nothing written, instead of
        // failing it after its tables were committed.
        leitura.commit();
        std::string gravadas;
        for (const auto& tabela : tabelas) {
            gravadas += (gravadas.empty() ? "" : " e ") + tabela;
        }
        noPasso("gravando " + gravadas, [&] { escrita->commit(); });
    });
}

ResumoCarga CarregarConsumo(const ParamRelatorio& solicitacao, Connection& suite,
                            Connection& reporting, Acompanhamento& acompanhamento,
                            std::optional<std::int64_t> inicioAnterior, int esperaMaxima)
{
    ResumoCarga resumo;
    const int tentativas = naEscrita(
        suite, reporting, {"RP_VENDAMP"}, acompanhamento,
        [&](Transaction& leitura, Transaction& escrita) {
            resumo =
                carregarNaTransacao(solicitacao, leitura, escrita, acompanhamento, inicioAnterior);
        },
        esperaMaxima);
    resumo.tentativas = tentativas;
    return resumo;
}

} // namespace zandoval
