#pragma once

#include "ConsolidarConsumo.h"
#include "MetricasFonte.h"
#include "PaginaRelatorio.h"
#include "ParamRelatorio.h"
#include "Value.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zandoval {

class ReportSurface;

// One column of the listing: its title caption and the field it shows.
struct ColunaListagem
{
    std::string titulo;
    std::string campo;
    // A number in the reader's format: right-aligned to the column's width,
    // so that digits line up (not with the point format, printed as the
    // fields' edit texts always were).
    bool numero = false;
};

// The consumption report's columns, in their order.
const std::vector<ColunaListagem>& colunasConsumo();

// The cells of one total: the name and the unit as stored, the quantity with
// two places in the layout's number format ("1.234,56", or "1234.56").
std::vector<std::string> celulasConsumo(const TotalConsumo& total, const LayoutConvertido& layout);

// The report's period; either date may be missing.
struct PeriodoListagem
{
    std::optional<Date> inicio;
    std::optional<Date> fim;
};

// What the listing reads besides the layout options and its rows: the
// request's period (asked for by each page's header line when the layout
// shows it, "Por período"), the emission date and whose report it is
// (linhasDaLoja: a line each under the header line).
struct FontesListagem
{
    std::function<PeriodoListagem()> periodo;
    Date hoje;
    std::vector<std::string> loja;
};

// Draws the whole listing: on every page the title, the header line (period and
// emission date: "Período: 01/03/08 a 31/03/08", with one date missing
// "Período: a partir de 01/03/08" or "Período: até 31/03/08", with none
// "Período: não informado"), the store's lines below it (`fontes.loja`) and
// the column titles, then the rows, `LinesPerPage` − 1 to a
// page. Columns are laid out in characters, three blanks apart; a column with a
// number format is formatted and right-aligned under its title; a number
// column (in the reader's format) is right-aligned, its title too. When the
// rows fill the last page exactly, no page holding only the heading follows;
// a row that would fall below the paper's bottom margin starts the next page.
// `observacoes`, the run's account, go under the last table, headed
// "Observações sobre os totais:", one item a paragraph; on a page of their own
// when they do not fit below it.
void PrintListing(ReportSurface& surface, const LayoutConvertido& layout,
                  const std::vector<ColunaListagem>& colunas,
                  const std::vector<std::vector<std::string>>& linhas, const FontesListagem& fontes,
                  const std::vector<std::string>& observacoes = {});

// One generation of the consumption listing into a page description: the
// engine's page settings (margins of 0.5 inch left and top, 0.25 bottom; the
// paper by name) and the listing of the totals, with the run's account
// (`observacoes`) under its last table. `aoIniciarPagina` is told each
// page as it starts; what it throws stops the generation and goes to the caller.
DocumentoRelatorio gerarListagem(const LayoutConvertido& layout,
                                 const std::vector<TotalConsumo>& totais,
                                 const FontesListagem& fontes, MetricasFonte& metricas,
                                 const AoIniciarPagina& aoIniciarPagina = {},
                                 const std::vector<std::string>& observacoes = {});

namespace listagem {
// A number formatted with a mask such as "0.00", "0" or "#,##0.00".
std::string formatarMascara(double valor, const std::string& mascara);
} // namespace listagem

} // namespace zandoval
