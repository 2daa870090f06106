#pragma once

#include "Listagem.h"
#include "ResultadoRelatorio.h"

namespace zandoval {

class Acompanhamento;
class DM;
class DM2;

// Stores the request's period in this workstation's PERIODO, as confirming the
// parameters panel does: in its first row, or a new one when it has none.
void gravarPeriodo(DM2& dm2, const ParamRelatorio& pedido);

// What the listing reads besides its rows: the request's period and today's date.
FontesListagem fontesDoPedido(const ParamRelatorio& pedido);

// One run of the consumption report, the same for the window and the batch
// runner: the load of the request's orders into RP_VENDAMP and the
// consolidation into RP_CONSMP. The result carries the generation of the
// listing of the totals (`gerarPaginas`), which the output step runs: the
// report engine after its output dialog, under its status window, and the
// batch runner for a file. The run reads only its own copy of the request.
// Progress and messages go to `acompanhamento`.
//
// The load and the consolidation commit together (CarregarEConsolidar): a run
// that fails anywhere leaves RP_VENDAMP and RP_CONSMP as they were before it.
// When the store is not registered the load stops before anything changes:
// the result is not `concluido()` and holds no totals. Errors of the database
// go to the caller; those of the listing (a layout option that is no number)
// come with its generation. The listing needs the Qt application
// object, for its fonts.
ResultadoRelatorio executarRelatorio(const ParamRelatorio& pedido, DM& dm, DM2& dm2,
                                     Acompanhamento& acompanhamento);

} // namespace zandoval
