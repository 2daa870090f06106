#pragma once

#include "RessalvasConsumo.h"
#include "Transaction.h"
#include "Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandoval {

class Acompanhamento;
class Connection;
struct ParamRelatorio;

// A figure of an order that a detail column cannot take (numeric(15,6): at
// most 999,999,999.999999). The message names the order as
// ESTACAO.NPEDIDO.NFORMULA and the material; the load stops with nothing
// changed.
class ValorForaDaColuna : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// No order of the request's store, order type and period (mensagemSemPedidos):
// the load stops before it changes anything, and the detail saved before
// stays.
class NenhumPedido : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Whether a value fits numeric(15,6), the quantity columns of RP_VENDAMP and
// RP_CONSMP: at most 999,999,999.999999 either way. The server does not hold a
// scaled 64-bit column to its precision, so the program does before writing.
bool cabeNumeric15_6(const Decimal& d);

// The CODIGOVENDA of a load's rows, first to last; none when ultimo < primeiro.
struct FaixaCodigos
{
    std::int64_t primeiro = 0;
    std::int64_t ultimo = -1;
};

struct ResumoCarga
{
    int pedidos = 0;          // orders of the type and period
    std::uint64_t linhas = 0; // detail rows written
    int tentativas = 0;       // 1, or more when another workstation got in the way
    // The codes of the rows written: the store's and station's whole detail
    // once the load commits.
    FaixaCodigos codigos;
    // What the figures leave out or assume: lines without a unit, CONVUNID
    // rows against a fixed factor, quantities not divided by their volume,
    // orders of stations that no store claims.
    RessalvasConsumo ressalvas;
    // The lowest and highest codes of the store's and station's earlier rows
    // that the load deleted: the old versions the server has to clean up once
    // the load commits lie there (recolherLinhasSubstituidas).
    FaixaCodigos apagadas;
    // Whether those rows were looked for through the key, from the code the
    // caller gave (inicioAnterior), rather than through the whole table.
    bool apagadasPelaChave = false;
};

// Turns the orders of the request's order type and period into detail rows
// of RP_VENDAMP for the request's store and station: one row for every
// ingredient of every formula, with its consumption worked out by the quantity
// rules. When ESTACOES names more than one store, only the orders taken at the
// request's store's stations are its; those of a station no store claims are
// left out and counted in the account. Orders, formulas, ingredients, stations
// and suppliers are read on `suite`; the detail is written on `reporting`. The
// store was checked before (the run's check, MontagemRelatorio).
//
// The removal of the store's and station's earlier rows and the writing of the
// new ones are one transaction: on any error nothing changes and the error
// goes to the caller. A quantity or price too large for its detail column is
// such an error (ValorForaDaColuna); so is a request with no order of the
// store, type and period (NenhumPedido), which changes nothing either. The
// store goes into RP_VENDAMP as `cnpjNasTabelas()`. The gauge advances once
// per order of the store, type and period, also for an order that gives no
// detail row. Codes continue after the table's highest CODIGOVENDA; loads of
// other workstations wait for this one to commit (and it for them, within
// the run's limit), so no two take the same codes. What the rules leave
// out or assume goes into the summary's account (`ressalvas`), not to message
// boxes: the caller says it once.
//
// `inicioAnterior`, when known, is the first code of the store's and station's
// last load that wrote rows (its ResumoCarga::codigos.primeiro, once
// committed): while that row is still their first (theirs, and the row below
// it not), their earlier rows are looked for from there up, through the key,
// instead of through the whole table (kApagarDetalheAnterior).
ResumoCarga CarregarConsumo(const ParamRelatorio& solicitacao, Connection& suite,
                            Connection& reporting, Acompanhamento& acompanhamento,
                            std::optional<std::int64_t> inicioAnterior = {},
                            int esperaMaxima = kEsperaMaximaPadrao);

// The load's own work (CarregarConsumo's), in transactions the caller owns:
// `leitura` on the suite database, `escrita` on the reporting one, which has
// reserved RP_VENDAMP. Nothing is committed; `tentativas` is left for the
// caller.
ResumoCarga carregarNaTransacao(const ParamRelatorio& solicitacao, Transaction& leitura,
                                Transaction& escrita, Acompanhamento& acompanhamento,
                                std::optional<std::int64_t> inicioAnterior = {});

// A run's writing, which starts with the load: a reading transaction on
// `suite` and a writing one on `reporting` that reserves `tabelas` when it
// starts, `trabalho` in them, then the saving notice, the reading committed
// and the writing committed, all again when a conflict with another
// workstation makes it start over (comRetentativa). The progress surfaces go
// away however it ends. Returns the attempts made.
//
// While another workstation's run or another program writes those tables,
// the wait is said (Acompanhamento::aguardando) about every second; it ends
// with the user's Cancel or after `esperaMaxima` seconds
// (DatabaseError::esperaEsgotada). A Cancel is heard until the commit begins
// (ExecucaoCancelada); either way nothing is written.
int naEscrita(Connection& suite, Connection& reporting, const std::vector<std::string>& tabelas,
              Acompanhamento& acompanhamento,
              const std::function<void(Transaction& leitura, Transaction& escrita)>& trabalho,
              int esperaMaxima = kEsperaMaximaPadrao);

// The statement that starts a load, in its writing transaction (parameters:
// the store as in the tables, the station, the first code of their last load
// or NULL): the table's highest CODIGOVENDA (MAIORCODVENDA), then the store's
// and station's rows deleted, the lowest and highest of their codes
// (PRIMEIRAAPAGADA, ULTIMAAPAGADA; NULL when none), and whether they were
// looked for through the key from the code given, its row being their first
// (PELACHAVE 1), or through the whole table (0).
extern const std::string kApagarDetalheAnterior;

// The store-missing message of a request ("(5) …") and of the activation checks ("(2) …").
std::string mensagemLojaAusente(int numero, const std::string& cnpj);

// Whether DADOSGER has the store: a row whose CGC is the same store
// (mesmaLoja: the same letters and digits, punctuated or not). An empty CNPJ
// is no store.
bool lojaCadastrada(Connection& suite, const std::string& cnpj);

// The store's name as DADOSGER gives it (FARMACIA, without surrounding
// blanks; empty when the row has none), or nothing when DADOSGER lacks the
// store (as lojaCadastrada).
std::optional<std::string> nomeDaLoja(Connection& suite, const std::string& cnpj);
// The same in a register read once (lerCadastroDeLojas: CGC, FARMACIA).
RowSet lerCadastroDeLojas(Connection& suite);
std::optional<std::string> nomeNoCadastro(const RowSet& cadastro, const std::string& cnpj);

// The order type `digitado` as the suite writes it, one of `tipos`: the one
// written exactly so, or else the one equal to it ignoring case, accents and
// blanks ("pedido" is "Pedido"), or else the only one that begins with it
// (three letters at least: "orc" is "Orçam"). None when none or several
// match: a longer word ("Orçamento") is no type, for it may name another.
std::optional<std::string> tipoDoSistema(const std::string& digitado,
                                         const std::vector<std::string>& tipos);

// What a request finds before anything is written: its order type among the
// suite's, and how many orders of it in its period are its store's.
struct PedidosDaSolicitacao
{
    // The request's order type as the suite writes it (tipoDoSistema); empty
    // when it is none of theirs.
    std::string tipo;
    // The suite's order types: those the parameters panel offers, in its
    // order, each as the period's orders write it when they do, then the
    // other types of the period's orders.
    std::vector<std::string> tipos;
    // The orders of that type in the period that are the store's (the load's
    // `pedidos`).
    int pedidos = 0;
    // Among several stores, the request's has no station (so no orders).
    bool lojaSemEstacoes = false;
};
PedidosDaSolicitacao pedidosDaSolicitacao(Connection& suite, const ParamRelatorio& solicitacao);

// The refusal of an order type that is none of the suite's, naming theirs.
std::string mensagemTipoRecusado(const std::string& digitado,
                                 const std::vector<std::string>& tipos);
// "Nenhum pedido … de … a …: … os números gravados antes ficam como estavam."
std::string mensagemSemPedidos(const ParamRelatorio& solicitacao, bool lojaSemEstacoes);

} // namespace zandoval
