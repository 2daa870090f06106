#pragma once

#include "CarregarConsumo.h"
#include "Value.h"

#include <optional>
#include <string>
#include <vector>

namespace zandoval {

class Acompanhamento;
class Connection;
struct ParamRelatorio;

// One total of the consolidation: one row of RP_CONSMP.
struct TotalConsumo
{
    std::int64_t codigo = 0; // CODIGOCONSMP
    std::string cnpj;
    std::string estacao;
    std::string periodo;
    std::string codigoInsumo;
    std::string nomeInsumo;
    std::optional<std::string> unidade;
    Decimal qdeTotal{0, -6};
};

// Replaces the whole of RP_CONSMP with one total per material and unit of the
// detail rows of the request's store and station (or only the material
// `MateriaPrima` unless it is "Todas as matérias primas"). A material is its
// name exactly as stored, and so is a unit; the rows of a material without a
// unit (NULL or empty) make no total (the load's account names them):
// quantities in different units are never added up, and nothing is converted.
// Each total takes period and material code from its first detail row and sums
// its quantities exactly.
//
// The totals are numbered from 1 in dictionary order (chaveDicionario: accents
// and case count only between names otherwise equal; names that still tie, by
// their bytes), the same on every workstation whatever its regional settings;
// a material's totals follow one another, by unit.
//
// The emptying, the writing and the reading back of the totals are one
// transaction; the totals returned are the ones it wrote, whatever another
// workstation consolidates at the same time (consolidations take turns). On an
// error nothing changes.
//
// Right after a load, `faixa` gives the codes that load wrote, which are then
// the store's and station's whole detail: the rows are found through the key
// instead of by reading the table through, past the earlier loads' deleted rows
// that the server has yet to clean up.
std::vector<TotalConsumo> ConsolidarConsumo(const ParamRelatorio& solicitacao,
                                            Connection& reporting, Acompanhamento& acompanhamento,
                                            std::optional<FaixaCodigos> faixa = {});

// A run's load and consolidation.
struct ConsumoDoPeriodo
{
    ResumoCarga carga;
    std::vector<TotalConsumo> totais;
};

// The load (CarregarConsumo) and the consolidation of its rows as one unit of
// work: one transaction writes RP_VENDAMP and RP_CONSMP, reserving both when
// it starts, and commits them together. On any error neither table changes;
// another workstation's run waits for this one to commit (and it for them),
// and a lost conflict runs the whole unit again. `inicioAnterior` as for
// CarregarConsumo; the wait for the tables, its limit `esperaMaxima` and a
// Cancel as for naEscrita.
ConsumoDoPeriodo CarregarEConsolidar(const ParamRelatorio& solicitacao, Connection& suite,
                                     Connection& reporting, Acompanhamento& acompanhamento,
                                     std::optional<std::int64_t> inicioAnterior = {},
                                     int esperaMaxima = kEsperaMaximaPadrao);

// Has the server clean up, now, the rows that a committed run replaced: its
// store's and station's earlier rows in RP_VENDAMP, between the codes
// `apagadas` (ResumoCarga::apagadas), and the earlier totals of RP_CONSMP. The
// server removes the old versions of deleted rows when a later transaction
// reads past them; left alone, that work falls on the next run's first read of
// RP_VENDAMP. RP_VENDAMP is read only between those codes, through its primary
// key, so the clean-up costs what the run replaced, not what the table holds
// (other stations' and stores' rows). A load's codes follow one another, so
// the range is the rows replaced; rows written before loads took turns may
// lie between them, and are read too. RP_CONSMP holds only the last
// consolidation and is read through. In a transaction of its own per table;
// called once a run has committed, off the next run's path.
void recolherLinhasSubstituidas(Connection& conexao, const FaixaCodigos& apagadas);

} // namespace zandoval
