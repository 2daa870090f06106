#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zandoval::teste {

// A spreadsheet file as a real reader sees it (tests/ler_planilha.py: openpyxl
// for the cells, the chart parts of the file for the charts, Python's csv for
// a CSV).

// One cell: the reader's type ("str", "float", "int", "datetime"), its value
// and its number format.
struct Celula
{
    std::string tipo;
    std::string valor;
    std::string formato;
};

struct Grafico
{
    std::string folha;
    std::string tipo;
    std::string titulo;
    std::vector<std::string> eixos;
    std::vector<std::string> formatosEixos;                  // number format of each value axis
    std::vector<std::string> formatosRotulos;                // of each series' data labels
    std::vector<std::pair<std::string, std::string>> barras; // name, value; every series'
    std::vector<std::vector<std::pair<std::string, std::string>>> pontos; // each series' own
    std::set<std::string> folhasDosDados;
    // Each series: its categories' and values' ranges as written, and its name.
    std::vector<std::vector<std::string>> faixas;
};

// A conditional format: the range it covers, the rule's type and formula.
struct Condicional
{
    std::string faixa;
    std::string tipo;
    std::string formula;
};

struct Leitura
{
    std::vector<std::string> folhas;
    std::map<std::string, Celula> celulas; // "Sheet!A1"
    std::map<std::string, Grafico> graficos;
    std::map<std::string, std::vector<Condicional>> condicionais; // by sheet
    // The columns given a width ("Sheet!F"), and those of them hidden.
    std::map<std::string, double> larguras;
    std::set<std::string> ocultas;

    // The cell; an empty one where the sheet has none.
    const Celula& operator[](const std::string& ref) const;
};

// The reader's output as it comes: one record a line, fields separated by
// U+001F. `modo` is "xlsx" or "csv".
std::string textoLido(const std::string& modo, const std::filesystem::path& arquivo);

// The same as records; a test failure when the reader failed.
std::vector<std::vector<std::string>> registros(const std::string& modo,
                                                const std::filesystem::path& arquivo);

Leitura lerXlsx(const std::filesystem::path& arquivo);

// The parts of an XLSX file whose names start with one of `prefixos`
// ("xl/worksheets/"), in name order: each part's name on a line, then its
// text. The zip itself carries the moment each part was written.
std::string partesPlanilha(const std::filesystem::path& arquivo,
                           const std::vector<std::string>& prefixos);

} // namespace zandoval::teste
