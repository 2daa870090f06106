#pragma once

#include "Connection.h"
#include "Listagem.h"
#include "ResultadoRelatorio.h"

#include <functional>
#include <memory>

namespace zandoval {

class Acompanhamento;
class DM;
class DM2;

// The connections a run works on, its own: the suite's (orders, store
// check), the reporting one (RP_VENDAMP, RP_CONSMP, the detail read back
// afterwards) and the workstation's (PERIODO). Built with the settings of the
// data modules' connections, so they reach the same databases; each opens with
// its first statement, or ahead of the run (abrirConexoes). Held by one owner
// at a time, and used by one thread at a time (ControleRelatorio says which).
struct ConexoesRelatorio
{
    ConexoesRelatorio(const DM& dm, const DM2& dm2);

    Connection suite;
    Connection reporting;
    Connection workstation;
};

// The connections opened ahead of a run, so that it does not wait for them.
// The first failure ends it, quietly: the run opens what is still closed and
// reports its own errors.
void abrirConexoes(ConexoesRelatorio& conexoes);

// What the listing reads besides its rows: the request's period, today's date
// and whose report it is (the store named `nomeLoja` in the register).
FontesListagem fontesDaSolicitacao(const ParamRelatorio& solicitacao, const std::string& nomeLoja);

// One run of the consumption report from a checked request to its result, the
// same for the window and the batch runner. `montar` does, in this order:
//  1. the request's store check: when DADOSGER lacks the store, the message
//     "(5) …" (or, for a CNPJ whose check digits are wrong, "O CNPJ … não
//     é válido: confira os dígitos.") and a result refused for its store
//     (`Recusa::loja`), nothing changed; then the order type, matched to
//     the suite's own (its spelling is the request's from here on), and the
//     orders of the store, type and period counted: a type that is none of
//     the suite's, or no order to read, is said and refused the same way
//     (`Recusa::tipoPedido`, `Recusa::semPedidos`), the month saved before
//     left as it was;
//  2. the request's period stored in the workstation's PERIODO;
//  3. the load of the orders into RP_VENDAMP and the consolidation into
//     RP_CONSMP, committed together (CarregarEConsolidar): a run that fails
//     there leaves both tables as they were;
//  4. the result, whose `gerarPaginas` the output step runs (the listing
//     needs the Qt application object, for its fonts) and whose `lerDetalhe`
//     reads on the run's reporting connection, kept open for it.
// Progress and messages go to `acompanhamento`; database errors to the
// caller. The run reads only its own copy of the request, and works only on
// `conexoes`, on whatever thread calls `montar`.
class MontagemRelatorio
{
public:
    // `conexoes` must outlive the result, and its copies: its lerDetalhe and
    // lerEstoque read on them during the output step.
    MontagemRelatorio(ParamRelatorio solicitacao, ConexoesRelatorio& conexoes);

    // Called on the run's thread once the store has been found and the
    // request has orders to read, before anything is written.
    std::function<void()> aoAceitarLoja;
    // How long the run waits for the reporting tables while another
    // workstation or program writes them (naEscrita).
    int esperaMaxima = kEsperaMaximaPadrao;

    ResultadoRelatorio montar(Acompanhamento& acompanhamento);

    const ParamRelatorio& solicitacao() const { return m_solicitacao; }

private:
    ParamRelatorio m_solicitacao;
    ConexoesRelatorio& m_conexoes;
};

} // namespace zandoval
