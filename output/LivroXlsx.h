// The workbook as the spreadsheet sheets write it: libxlsxwriter's workbook
// and worksheets behind small wrappers that turn a failed write into the
// system's error, the cell formats every sheet shares, and the helpers for
// dates, a unit's decimal places, printing and bar charts.
#pragma once

#include "Planilha.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zandoval::xlsx {

class NumerosEmC;

// The workbook being written; closed (and so freed) whatever happens. While
// it exists, this thread prints numbers in the "C" locale (the writer prints
// them with printf, which under pt_BR would write "12,5").
class Livro
{
public:
    // Writes to `arquivo`, the new file beside the one the user chose; the
    // writer's row files go to `pastaTemporaria`.
    Livro(const std::filesystem::path& arquivo, const std::string& pastaTemporaria);
    ~Livro();
    Livro(const Livro&) = delete;
    Livro& operator=(const Livro&) = delete;

    lxw_workbook* get() const { return m_livro; }

    void fechar();

    // The writer leaves the system's error of a failed write in errno; the
    // caller (gravarAtomico) turns it into the message naming the file. Only
    // an error a write can give is taken: errno may hold an older one.
    [[noreturn]] void falhou() const;

    void verificar(lxw_error e) const
    {
        if (e != LXW_NO_ERROR) {
            falhou();
        }
    }

private:
    std::unique_ptr<NumerosEmC> m_numeros; // first made, last gone
    std::string m_arquivo;
    std::string m_pastaTemporaria;
    lxw_workbook* m_livro = nullptr;
};

lxw_datetime dataExcel(const Date& d);
lxw_datetime dataHoraExcel(const Timestamp& t);

// The dates a worksheet can hold as dates; others are written as text.
bool dataRepresentavel(const Date& d);

struct Formatos
{
    lxw_format* titulo;
    lxw_format* rotulo;
    // Column titles, aligned as their column's cells: text to the left,
    // numbers to the right, short codes (dates, units, CNPJs) centred, so a
    // right-aligned number never runs into the text beside it. They wrap onto
    // two lines where a column is narrow.
    lxw_format* cabecalho;
    lxw_format* cabecalhoNumero;
    lxw_format* cabecalhoCentro;
    lxw_format* data;       // in the header block
    lxw_format* dataCentro; // in a column
    lxw_format* centro;
    lxw_format* quantidade;
    lxw_format* detalhe6;
    lxw_format* inteiro;
    lxw_format* inteiroBloco;  // in the header block, to the left as its dates
    lxw_format* dataHora;      // in the header block
    lxw_format* casas[7];      // 0 to 6 decimal places, thousands grouped
    lxw_format* emFalta;       // a row to buy (conditional)
    lxw_format* textoQuebrado; // a note that wraps
    lxw_format* texto;         // a name beside notes that wrap
};

Formatos criarFormatos(lxw_workbook* livro);

// A worksheet of the workbook; every write checked.
class Aba
{
public:
    Aba(const Livro& livro, lxw_worksheet* aba)
        : m_livro(livro)
        , m_aba(aba)
    {
        if (!m_aba) {
            m_livro.falhou();
        }
    }
    lxw_worksheet* get() const { return m_aba; }

    void textoCelula(lxw_row_t l, lxw_col_t c, const std::string& t, lxw_format* f = nullptr)
    {
        if (!t.empty()) {
            m_livro.verificar(worksheet_write_string(m_aba, l, c, t.c_str(), f));
        }
    }
    void numero(lxw_row_t l, lxw_col_t c, double v, lxw_format* f)
    {
        m_livro.verificar(worksheet_write_number(m_aba, l, c, v, f));
    }
    void numero(lxw_row_t l, lxw_col_t c, const std::optional<Decimal>& v, lxw_format* f)
    {
        if (v) {
            numero(l, c, v->toDouble(), f);
        }
    }
    void data(lxw_row_t l, lxw_col_t c, const std::optional<Date>& d, lxw_format* f);

private:
    const Livro& m_livro;
    lxw_worksheet* m_aba;
};

// A column of a sheet with a header row: its title, width and header format.
struct Coluna
{
    const char* titulo;
    double largura;
    lxw_format* Formatos::*cabecalho;
};

// A column's letters as a formula names them, fixed ("$F").
std::string letrasDaColuna(lxw_col_t coluna);
// A cell as a formula names it, fixed ("$B$6").
std::string celulaFixa(lxw_row_t linha, lxw_col_t coluna);

// Decimal places of a quantity on every sheet: a milligram or a
// microlitre for grams and millilitres, whole units, two for any other unit.
int casasDaUnidade(const std::optional<std::string>& unidade);

// The format of a quantity in `unidade`, thousands grouped.
lxw_format* formatoDaUnidade(const Formatos& f, const std::optional<std::string>& unidade);

// The same number format as text, for a chart's labels.
std::string formatoTextoDaUnidade(const std::optional<std::string>& unidade);

// The spreadsheet paper code of the paper the sheets print on.
std::uint8_t codigoPapel(const DadosPlanilha& d);

// A sheet of rows under a header row as it prints: as wide as the paper
// (as many pages down as it takes), the header row on every page, the
// sheet's name and the page on the foot of each.
void imprimirComoTabela(lxw_worksheet* aba, const DadosPlanilha& d, lxw_row_t cabecalho,
                        bool paisagem);

// The lines a text takes in a column of `largura` characters that wraps it,
// so the row is that tall however the reader measures it (a reader that
// does not fit the rows to their notes would print them over each other).
int linhasDoTexto(const std::string& texto, double largura);

// A bar chart of one column of a sheet's rows: the names in its first column,
// a bar a row with its value beside it, the first row on top as the table
// reads, the values' axis at the bottom, no legend.
struct BarrasDoGrafico
{
    const char* aba;
    lxw_row_t primeira;
    lxw_row_t ultima;
    lxw_col_t valores;
    std::string serie;
    std::string titulo;
    std::string eixo;
    lxw_color_t cor;
    const char* formatoRotulos;
    const char* formatoEixo;
};

lxw_chart* graficoDeBarras(const Livro& livro, const BarrasDoGrafico& b);

} // namespace zandoval::xlsx
