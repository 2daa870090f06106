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
    std::vector<std::pair<std::string, std::string>> barras; // name, value
    std::set<std::string> folhasDosDados;
};

struct Leitura
{
    std::vector<std::string> folhas;
    std::map<std::string, Celula> celulas; // "Sheet!A1"
    std::map<std::string, Grafico> graficos;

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

} // namespace zandoval::teste
