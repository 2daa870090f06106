#pragma once

#include "ConsolidarConsumo.h"
#include "DetalheConsumo.h"
#include "EstoqueMaterias.h"
#include "GravacaoArquivo.h"
#include "ParamRelatorio.h"
#include "ResultadoRelatorio.h"
#include "Value.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandoval {

// Everything the spreadsheet files of one run hold.
struct DadosPlanilha
{
    std::string titulo = kTituloRelatorio;
    std::string cnpjLoja; // as stored; punctuated when written
    // Whose report it is (textoDaLoja: the store's name, CNPJ and the order
    // type), under the title of each sheet of the workbook; the CSV, read by
    // programs, keeps its rows as they are.
    std::string loja;
    std::optional<Date> inicio;
    std::optional<Date> fim;
    Date emissao{};
    std::string papel = kPapelPadrao; // the paper the sheets print on, by name (papelPorNome)
    std::vector<TotalConsumo> totais; // in the listing's order
    // Hands the run's detail rows to the visitor, one at a time (for instance
    // lerDetalheConsumo on an open connection). Empty: a sheet without rows.
    std::function<void(const VisitaDetalhe&)> detalhe;
    // Reads the register's stock of the materials the totals name (for
    // instance lerEstoque on an open connection), when the workbook is
    // written. Empty: no sheet "Estoque".
    std::function<EstoqueLido(const std::vector<TotalConsumo>&)> estoque;
    int diasCobertura = kDiasCoberturaPadrao; // fewer days of cover: to buy
    // The run's account (textoRessalvas): at the head of the first sheet, and
    // of the CSV, under "Observações sobre os totais"; nothing when empty.
    std::vector<std::string> observacoes;
};

// The spreadsheets' data of a run: the listing's title, the request's store
// (named as the register has it) and order type and its period, the paper of the generated pages
// (the request's when there are none), the listing's emission date, the totals in the listing's
// order and the run's detail rows. The writers are rows of formatosArquivo().
DadosPlanilha dadosPlanilha(const ResultadoRelatorio& resultado);

// Excel workbook, each sheet headed by whose report it is (`loja`) and its
// columns as wide as their figures as shown: sheet "Consumo" (header block and the totals as
// numbers), "Detalhe" (the detail rows, dates as dates), "Gráfico" (a bar chart of the 20 largest
// totals of each unit) and, when the data can read the register, "Estoque" (each total beside its
// material's stock, fewest days of cover first, with a chart of the 20 fewest; coberturaDoEstoque).
// Written row by row, so memory stays the same however many detail rows there are.
void gravarXlsx(const DadosPlanilha& dados, const std::filesystem::path& caminho);

// CSV as Excel reads it in Brazil: UTF-8 with a byte-order mark, ";" between
// fields, decimal comma, CRLF line ends, quoted fields with their quotes
// doubled. The header block's facts first, then the totals.
void gravarCsv(const DadosPlanilha& dados, const std::filesystem::path& caminho);

namespace planilha {
// The CSV text of the totals (BOM included).
std::string textoCsv(const DadosPlanilha& dados);
// A number with a decimal comma: at least two decimals, more when the value
// has them ("12,50", "0,003"), no thousands separator.
std::string numeroCsv(const Decimal& d);
// A CNPJ of 14 digits punctuated; any other text as it is.
std::string cnpjExibicao(const std::string& cnpj);
} // namespace planilha

} // namespace zandoval
