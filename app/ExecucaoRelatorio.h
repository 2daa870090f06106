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
// runner: the load of the request's orders into RP_VENDAMP, the consolidation
// into RP_CONSMP and the generation of the listing of the totals. The run reads
// only its own copy of the request. Progress and messages go to
// `acompanhamento`.
//
// When the store is not registered the load stops before anything changes:
// the result is not `concluido()` and holds no totals and no pages. Errors (of
// the database, of a layout option that is no number) go to the caller, with
// the load's and the consolidation's tables as they were before each of them.
// Needs the Qt application object, for the fonts of the listing.
ResultadoRelatorio executarRelatorio(const ParamRelatorio& pedido, DM& dm, DM2& dm2,
                                     Acompanhamento& acompanhamento);

} // namespace zandoval
