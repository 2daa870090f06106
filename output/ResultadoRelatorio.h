#pragma once

#include "CarregarConsumo.h"
#include "ConsolidarConsumo.h"
#include "DetalheConsumo.h"
#include "EstoqueMaterias.h"
#include "PaginaRelatorio.h"
#include "ParamRelatorio.h"

#include <functional>
#include <vector>

namespace zandoval {

// What one run of the report produced: the request as it ran, whether its
// store was refused, the load's summary, the totals, the generated listing
// with its emission date, and a way to read the run's detail rows (RP_VENDAMP
// of its store and station) from the database. The file writers take it
// whole, so a format can use the data as well as the pages.
struct ResultadoRelatorio
{
    ParamRelatorio solicitacao;
    // Why the run wrote nothing, if it did not: DADOSGER lacks the request's
    // store ("(5) …"), its order type is none of the suite's, or no order of
    // the store, type and period is there. The run said so and changed
    // nothing, not even the stored period; no totals, no listing.
    enum class Recusa { nenhuma, loja, tipoPedido, semPedidos };
    Recusa recusa = Recusa::nenhuma;
    // The store's name in the register (DADOSGER), for the headings
    // (textoDaLoja); empty when the register gives none.
    std::string nomeLoja;
    ResumoCarga carga;
    std::vector<TotalConsumo> totais;
    DocumentoRelatorio documento; // empty until generated (gerarPaginas)
    Date emissao;                 // the listing's "Data Emissão"

    // Hands each detail row of the run to `visita` (lerDetalheConsumo: in the
    // order the load wrote them, only the chosen material's when the report is
    // limited to one, no personal data). Empty for a listing opened from a
    // file; reads through the run's reporting connection, which it keeps
    // open, on the thread that reads it (never while another run uses that
    // connection).
    std::function<void(const VisitaDetalhe&)> lerDetalhe;

    // Reads the register's stock of the materials the totals name
    // (lerEstoque), on the run's connection to the suite database, which it
    // keeps open; only the spreadsheet with the stock sheet asks. Empty for a
    // listing opened from a file.
    std::function<EstoqueLido(const std::vector<TotalConsumo>&)> lerEstoque;
    // Below this many days of cover a material is to be bought: set by where
    // the report goes (DestinoRelatorio) on the result it writes.
    int diasCobertura = kDiasCoberturaPadrao;

    // Generates the listing of the totals on the request's layout, with the
    // run's emission date, telling `aoIniciarPagina` each page as it
    // starts (what it throws stops the generation). The report engine generates
    // through it after its output dialog, so its status window follows the
    // pages. Empty for a listing opened from a file.
    std::function<DocumentoRelatorio(const AoIniciarPagina& aoIniciarPagina)> gerarPaginas;

    // Whether the run's data is here, not only its pages: the spreadsheets
    // need it.
    bool temDados() const { return static_cast<bool>(lerDetalhe); }

    // A copy with its listing generated (gerarPaginas), as every output
    // writes it; the pages as they are for a listing opened from a file.
    ResultadoRelatorio comPaginas(const AoIniciarPagina& aoIniciarPagina) const
    {
        ResultadoRelatorio r = *this;
        if (r.gerarPaginas) {
            r.documento = r.gerarPaginas(aoIniciarPagina);
        }
        return r;
    }
};

} // namespace zandoval
