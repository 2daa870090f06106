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
#include <string_view>
#include <vector>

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

// Column widths are in characters of the workbook's font (Calibri 11, which
// the cells keep): the width of its digit "0", which no other character of a
// formatted number (digits, ".", ",", "-") exceeds. A column of width w holds
// w - kMargemDaColuna characters, with room left for the cell's padding.
inline constexpr double kMargemDaColuna = 2;
// The widest a column grows to fit its texts; a longer text is cut by the
// cell beside it, as a material's name is in the listing.
inline constexpr double kLarguraMaximaTexto = 50;
// Excel's widest column.
inline constexpr double kLarguraMaximaColuna = 255;

// The width of a column that shows `caracteres` characters in full.
inline double larguraPara(std::size_t caracteres)
{
    return static_cast<double>(caracteres) + kMargemDaColuna;
}

// The characters of a UTF-8 text (its code points).
std::size_t caracteresDoTexto(const std::string& texto);

// A number as a Brazilian reader shows it under a number format of the
// sheets: "#,##0.000" (thousands grouped, three places) and "0" give
// "-1.234,500" and "-1235"; any other format as "General" does, in at most
// 11 characters. What a column needs to show it without "###".
std::string textoNoFormato(double valor, std::string_view formato);

// A worksheet of the workbook; every write checked. It keeps what each of
// its columns needs to show what is written in it, and sets the columns'
// widths from that once the rows are written (ajustarLarguras): a number,
// as its format shows it, never reads "###".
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

    // A column's least width, which ajustarLarguras widens for its numbers
    // and, from the row medirTextosDesde says, for its texts up to
    // kLarguraMaximaTexto. A hidden one holds what a chart draws and no reader
    // sees. Columns not given keep the sheet's default width.
    void coluna(lxw_col_t c, double minima, bool oculta = false);
    // Texts from this row on are measured: those above it (titles, the
    // header block) run on across the empty cells beside them. Texts of a
    // format that wraps never are: their rows grow instead.
    void medirTextosDesde(lxw_row_t linha) { m_textosDesde = linha; }
    // Sets the widths of the columns given (coluna), once their cells are
    // written; the writer sets them when it closes the workbook.
    void ajustarLarguras();

    void textoCelula(lxw_row_t l, lxw_col_t c, const std::string& t, lxw_format* f = nullptr)
    {
        if (!t.empty()) {
            m_livro.verificar(worksheet_write_string(m_aba, l, c, t.c_str(), f));
            if (l >= m_textosDesde && !(f && f->text_wrap)) {
                medir(c, caracteresDoTexto(t), false);
            }
        }
    }
    void numero(lxw_row_t l, lxw_col_t c, double v, lxw_format* f)
    {
        m_livro.verificar(worksheet_write_number(m_aba, l, c, v, f));
        medir(c, caracteresDoTexto(textoNoFormato(v, f ? f->num_format : "")), true);
    }
    void numero(lxw_row_t l, lxw_col_t c, const std::optional<Decimal>& v, lxw_format* f)
    {
        if (v) {
            numero(l, c, v->toDouble(), f);
        }
    }
    void data(lxw_row_t l, lxw_col_t c, const std::optional<Date>& d, lxw_format* f);
    void dataHora(lxw_row_t l, lxw_col_t c, const Timestamp& t, lxw_format* f);

private:
    struct Largura
    {
        bool dada = false;
        bool oculta = false;
        double minima = 0;
        std::size_t texto = 0;  // characters of its widest text measured
        std::size_t numero = 0; // of its widest number or date as shown
    };
    void medir(lxw_col_t c, std::size_t caracteres, bool numero);

    const Livro& m_livro;
    lxw_worksheet* m_aba;
    lxw_row_t m_textosDesde = LXW_ROW_MAX;
    std::vector<Largura> m_larguras;
};

// A column of a sheet with a header row: its title, least width (Aba::coluna)
// and header format.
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

// Whose report it is (DadosPlanilha::loja), under a sheet's title on row
// `linha`: one cell across the columns 0 to `ultima` (`largura` characters
// together), to the left in the body's font, as many lines tall as it takes;
// with `ultima` 0, the first cell, running on across the empty ones beside it.
void linhaDaLoja(const Livro& livro, const Formatos& f, lxw_worksheet* aba, lxw_row_t linha,
                 lxw_col_t ultima, double largura, const std::string& loja);

// A bar chart of one column of a sheet's rows: the names in its first column,
// a bar a row with its value beside it, the first row on top as the table
// reads, the values' axis at the bottom, no legend. With a `fundo`, a band
// of its own behind each bar, from 0 to the value of another column of the
// row (a target such as the days of cover asked), whose ends draw a line at
// that value across the chart; the legend names both.
struct FundoDoGrafico
{
    lxw_col_t valores;
    std::string nome;
    lxw_color_t cor;
};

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
    std::optional<FundoDoGrafico> fundo = std::nullopt;
};

// The number format of a values' axis whose largest value is `maior`:
// thousands grouped ("250.000.000"), and the places its steps need where
// they are below 1 (an axis up to 0,0035 steps by 0,0005).
std::string formatoDoEixo(double maior);

lxw_chart* graficoDeBarras(const Livro& livro, const BarrasDoGrafico& b);

} // namespace zandoval::xlsx
