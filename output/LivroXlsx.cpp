// The workbook wrapper: the workbook and its numbers in the "C" locale, the
// shared cell formats, dates, a unit's places, printing and bar charts.
#include "LivroXlsx.h"

#include <cstdint>
#include <initializer_list>

#include "Arquivos.h"
#include "Papeis.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <system_error>

#include <locale.h>

namespace zandoval::xlsx {

namespace fs = std::filesystem;

// The workbook writer prints its numbers (cell values, column widths, page
// margins, chart scales) with the C library's printf, which follows the
// numeric locale: under pt_BR it would write "12,5" and no reader would open
// the file. While it exists, this thread prints numbers in the "C" locale;
// the previous one comes back when it goes, whatever the process set.
class NumerosEmC
{
public:
#ifdef _WIN32
    // _configthreadlocale returns the previous mode, which is kept so it can be restored. With
    // per-thread locales on, the setlocale calls below change this thread only. The previous
    // numeric locale name is saved, falling back to "C" when setlocale returns null.
    NumerosEmC()
        : m_modo(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
    {
        const char* antes = std::setlocale(LC_NUMERIC, nullptr);
        m_antes = antes ? antes : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    // Restores the locale name while per-thread mode is still on, so the process's locale is
    // untouched, and only then restores the previous mode.
    ~NumerosEmC()
    {
        std::setlocale(LC_NUMERIC, m_antes.c_str());
        _configthreadlocale(m_modo);
    }
#else
    NumerosEmC()
    {
        // The thread's other categories (texts, collation) stay as they are.
        const locale_t atual = duplocale(uselocale(static_cast<locale_t>(0)));
        // uselocale(0) only reads the thread's locale. A copy is taken because newlocale reuses or
        // frees its base: on success the base belongs to m_c and is not freed here, and on failure
        // it stays valid and is freed below.
        m_c = atual ? newlocale(LC_NUMERIC_MASK, "C", atual) : static_cast<locale_t>(0);
        if (!m_c) {
            if (atual) {
                freelocale(atual);
            }
            throw RecusaDoConteudo("memória insuficiente. Feche outros programas e grave de novo.");
        }
        // uselocale returns the locale that was in force before, which the destructor puts back.
        m_antes = uselocale(m_c);
    }
    ~NumerosEmC()
    {
        // The thread must stop using m_c before it is freed, hence this order.
        uselocale(m_antes);
        freelocale(m_c);
    }
#endif
    // Copying is deleted because two objects would each restore and free the same locale.
    NumerosEmC(const NumerosEmC&) = delete;
    NumerosEmC& operator=(const NumerosEmC&) = delete;

private:
#ifdef _WIN32
    int m_modo;
    std::string m_antes;
#else
    locale_t m_c{};
    locale_t m_antes{};
#endif
};

// The "C" numeric locale lasts as long as the Livro, covering every write and the close, since
// members are destroyed only after the destructor's body has closed the workbook.
Livro::Livro(const fs::path& arquivo, const std::string& pastaTemporaria)
    : m_numeros(std::make_unique<NumerosEmC>())
    , m_arquivo(utf8(arquivo))
    , m_pastaTemporaria(pastaTemporaria)
{
    lxw_workbook_options opcoes{};
    // constant_memory flushes each finished row to a temporary file in tmpdir, so rows must be
    // written in order. tmpdir points into m_pastaTemporaria, so that member must outlive the
    // workbook.
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = m_pastaTemporaria.data();
    // errno is cleared so that falhou reads only what this call set.
    errno = 0;
    m_livro = workbook_new_opt(m_arquivo.c_str(), &opcoes);
    if (!m_livro) {
        falhou();
    }
}

Livro::~Livro()
{
    // Closes only when fechar has not already done so; the result is ignored here, so an error in
    // this close goes unreported.
    if (m_livro) {
        workbook_close(m_livro);
    }
}

void Livro::fechar()
{
    errno = 0;
    const lxw_error e = workbook_close(m_livro);
    // Set to null before the check, so the destructor does not close again when falhou throws.
    m_livro = nullptr;
    if (e != LXW_NO_ERROR) {
        falhou();
    }
}

void Livro::falhou() const
{
    // Only errno values that name a cause the user can act on pass through: full disk, file too
    // large, no permission, read-only medium, or quota. Any other value, 0 included, becomes EIO.
    int erro = errno;
    if (erro != ENOSPC && erro != EFBIG && erro != EACCES && erro != EPERM && erro != EROFS
#ifdef EDQUOT
        && erro != EDQUOT
#endif
    ) {
        erro = EIO;
    }
    throw std::system_error(erro, std::generic_category());
}

lxw_datetime dataExcel(const Date& d)
{
    // The time fields stay zero from value-initialization, so the cell holds only the date.
    lxw_datetime r{};
    r.year = static_cast<int>(d.year());
    r.month = static_cast<int>(static_cast<unsigned>(d.month()));
    r.day = static_cast<int>(static_cast<unsigned>(d.day()));
    return r;
}

lxw_datetime dataHoraExcel(const Timestamp& t)
{
    lxw_datetime r = dataExcel(t.date);
    r.hour = t.time.hours;
    r.min = t.time.minutes;
    r.sec = t.time.seconds;
    return r;
}

// For dates outside 1900 to 9999, or invalid ones, data writes text instead, and dataHora leaves
// the cell empty.
bool dataRepresentavel(const Date& d)
{
    const int a = static_cast<int>(d.year());
    return d.ok() && a >= 1900 && a <= 9999;
}

Formatos criarFormatos(lxw_workbook* livro)
{
    Formatos f{};
    // Formats are created in the workbook and owned by it; Formatos only holds the pointers.
    f.titulo = workbook_add_format(livro);
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 14);
    f.rotulo = workbook_add_format(livro);
    format_set_bold(f.rotulo);
    // Each heading format is bold with a thin rule below, wraps, and sits at the top.
    // format_set_align sets vertical and horizontal alignment in separate calls, and both are
    // kept.
    const auto cabecalho = [&](lxw_format_alignments alinhamento) {
        lxw_format* c = workbook_add_format(livro);
        format_set_bold(c);
        format_set_bottom(c, LXW_BORDER_THIN);
        format_set_text_wrap(c);
        format_set_align(c, LXW_ALIGN_VERTICAL_TOP);
        format_set_align(c, alinhamento);
        return c;
    };
    f.cabecalho = cabecalho(LXW_ALIGN_LEFT);
    f.cabecalhoNumero = cabecalho(LXW_ALIGN_RIGHT);
    f.cabecalhoCentro = cabecalho(LXW_ALIGN_CENTER);
    // A number format (none: nullptr) and its alignments.
    const auto formato = [&](const char* numero, std::initializer_list<std::uint8_t> alinhamentos) {
        lxw_format* c = workbook_add_format(livro);
        if (numero) {
            format_set_num_format(c, numero);
        }
        for (const std::uint8_t a : alinhamentos) {
            format_set_align(c, a);
        }
        return c;
    };
    f.data = formato("dd/mm/yyyy", {LXW_ALIGN_LEFT});
    f.dataCentro = formato("dd/mm/yyyy", {LXW_ALIGN_CENTER});
    // The cells of a row start on its first line, level with a note that
    // wraps onto more.
    f.centro = formato(nullptr, {LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_TOP});
    f.texto = formato(nullptr, {LXW_ALIGN_VERTICAL_TOP});
    f.quantidade = formato("#,##0.00", {});
    f.detalhe6 = formato("#,##0.000000", {});
    f.inteiro = formato("0", {LXW_ALIGN_VERTICAL_TOP});
    f.inteiroBloco = formato("0", {LXW_ALIGN_LEFT});
    f.dataHora = formato("dd/mm/yyyy hh:mm", {LXW_ALIGN_LEFT});
    std::string casas = "#,##0";
    // Entry i of f.casas has i places: "#,##0", "#,##0.0", "#,##0.00", and so on. The point is
    // added on the first step and one more '0' on each step after.
    for (lxw_format*& c : f.casas) {
        c = workbook_add_format(livro);
        format_set_num_format(c, casas.c_str());
        format_set_align(c, LXW_ALIGN_VERTICAL_TOP);
        casas += casas.find('.') == std::string::npos ? ".0" : "0";
    }
    f.emFalta = workbook_add_format(livro);
    format_set_bg_color(f.emFalta, 0xFFC7CE);
    format_set_font_color(f.emFalta, 0x9C0006);
    f.textoQuebrado = workbook_add_format(livro);
    format_set_text_wrap(f.textoQuebrado);
    format_set_align(f.textoQuebrado, LXW_ALIGN_VERTICAL_TOP);
    return f;
}

std::size_t caracteresDoTexto(const std::string& texto)
{
    // Counts the bytes that are not UTF-8 continuation bytes, so "ação" (6 bytes) counts 4.
    return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a UTF-8 continuation
    }));
}

std::string textoNoFormato(double valor, std::string_view formato)
{
    char algarismos[400];
    if (!std::isfinite(valor)) {
        return "#NUM!";
    }
    // Only a non-empty format made of '#', ',', '0' and '.' is computed here; any other format
    // falls back to the general form.
    const bool fixo =
        !formato.empty() && formato.find_first_not_of("#,0.") == std::string_view::npos;
    if (!fixo) {
        // "General": the shortest figure that reads back, in at most 11
        // characters (a longer one is rounded or put in powers of ten).
        const auto r = std::to_chars(algarismos, algarismos + sizeof algarismos, valor);
        std::string t(algarismos, r.ptr);
        // The text uses a decimal comma: 12.5 gives "12,5". A longer figure keeps only its first
        // 11 characters.
        std::replace(t.begin(), t.end(), '.', ',');
        return t.size() > 11 ? t.substr(0, 11) : t;
    }
    const auto ponto = formato.find('.');
    // The places are the '0's after the point: "#,##0.00" gives 2.
    const int casas =
        ponto == std::string_view::npos
            ? 0
            : static_cast<int>(std::count(formato.begin() + static_cast<std::ptrdiff_t>(ponto),
                                          formato.end(), '0'));
    const bool milhares = formato.find(',') != std::string_view::npos;
    const auto r = std::to_chars(algarismos, algarismos + sizeof algarismos, std::abs(valor),
                                 std::chars_format::fixed, casas);
    if (r.ec != std::errc{}) {
        return std::string(sizeof algarismos, '0');
    }
    const std::string_view fixado(algarismos, static_cast<std::size_t>(r.ptr - algarismos));
    const std::string_view inteira = fixado.substr(0, fixado.find('.'));
    std::string t = valor < 0 ? "-" : "";
    // A '.' goes before each digit that has a multiple of three digits after it, and the fraction
    // follows a ',': 1234.5 with "#,##0.00" becomes "1.234,50".
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        if (milhares && i > 0 && (inteira.size() - i) % 3 == 0) {
            t += '.';
        }
        t += inteira[i];
    }
    if (casas > 0) {
        t += ',';
        t += fixado.substr(inteira.size() + 1);
    }
    return t;
}

void Aba::coluna(lxw_col_t c, double minima, bool oculta)
{
    // Grows the list so that c has an entry; any columns skipped in between stay undeclared, and
    // ajustarLarguras leaves them alone.
    if (m_larguras.size() <= c) {
        m_larguras.resize(c + 1u);
    }
    Largura& l = m_larguras[c];
    l.dada = true;
    l.oculta = oculta;
    l.minima = minima;
}

void Aba::medir(lxw_col_t c, std::size_t caracteres, bool numero)
{
    // Only columns already declared with coluna are measured. The longest text and the longest
    // number are kept apart because only text is capped.
    if (c < m_larguras.size()) {
        std::size_t& maior = numero ? m_larguras[c].numero : m_larguras[c].texto;
        maior = std::max(maior, caracteres);
    }
}

void Aba::ajustarLarguras()
{
    for (lxw_col_t c = 0; c < m_larguras.size(); ++c) {
        const Largura& l = m_larguras[c];
        if (!l.dada) {
            continue;
        }
        // Starts from the declared minimum. Text raises it up to kLarguraMaximaTexto at most, and
        // numbers raise it with no such cap; the result is then held to kLarguraMaximaColuna.
        double largura = l.minima;
        if (l.texto > 0) {
            largura = std::max(largura, std::min(larguraPara(l.texto), kLarguraMaximaTexto));
        }
        if (l.numero > 0) {
            largura = std::max(largura, larguraPara(l.numero));
        }
        lxw_row_col_options opcoes{};
        opcoes.hidden = l.oculta ? LXW_TRUE : LXW_FALSE;
        m_livro.verificar(worksheet_set_column_opt(
            m_aba, c, c, std::min(largura, kLarguraMaximaColuna), nullptr, &opcoes));
    }
}

void Aba::data(lxw_row_t l, lxw_col_t c, const std::optional<Date>& d, lxw_format* f)
{
    // A missing date leaves the cell empty.
    if (!d) {
        return;
    }
    // A representable date is measured by the length of the format's pattern, or 10 when no format
    // is given. Any other date is written as the text from formatarDataLonga.
    if (dataRepresentavel(*d)) {
        lxw_datetime dt = dataExcel(*d);
        m_livro.verificar(worksheet_write_datetime(m_aba, l, c, &dt, f));
        // "dd/mm/yyyy" shows as many characters as it has.
        medir(c, f ? std::strlen(f->num_format) : 10, true);
    } else {
        textoCelula(l, c, formatarDataLonga(*d));
    }
}

void Aba::dataHora(lxw_row_t l, lxw_col_t c, const Timestamp& t, lxw_format* f)
{
    // f is dereferenced for the measurement, so it must not be null; a date outside the
    // representable range leaves the cell empty.
    if (dataRepresentavel(t.date)) {
        lxw_datetime dt = dataHoraExcel(t);
        m_livro.verificar(worksheet_write_datetime(m_aba, l, c, &dt, f));
        medir(c, std::strlen(f->num_format), true);
    }
}

std::string letrasDaColuna(lxw_col_t coluna)
{
    char nome[LXW_MAX_COL_NAME_LENGTH] = {};
    // With the absolute flag the name gets a leading '$': column 2 gives "$C".
    lxw_col_to_name(nome, coluna, LXW_TRUE);
    return nome;
}

std::string celulaFixa(lxw_row_t linha, lxw_col_t coluna)
{
    char nome[LXW_MAX_CELL_NAME_LENGTH] = {};
    // Row and column are both absolute and zero-based: row 2, column 1 gives "$B$3".
    lxw_rowcol_to_cell_abs(nome, linha, coluna, LXW_TRUE, LXW_TRUE);
    return nome;
}

std::uint8_t codigoPapel(const DadosPlanilha& d)
{
    // Looks up the paper by name and narrows its spreadsheet code to the byte that the worksheet
    // call takes.
    return static_cast<std::uint8_t>(papelPorNome(d.papel).codigoPlanilha);
}

int casasDaUnidade(const std::optional<std::string>& unidade)
{
    std::string u = unidade.value_or("");
    std::transform(u.begin(), u.end(), u.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Case is ignored: "G" and "ml" get 3 places, and "UN" gets none. Any other unit, or a missing
    // one, gets 2; the result also indexes f.casas.
    return u == "g" || u == "ml" ? 3 : u == "un" ? 0 : 2;
}

lxw_format* formatoDaUnidade(const Formatos& f, const std::optional<std::string>& unidade)
{
    return f.casas[casasDaUnidade(unidade)];
}

std::string formatoTextoDaUnidade(const std::optional<std::string>& unidade)
{
    const int casas = casasDaUnidade(unidade);
    // Gives the same pattern as the f.casas entry for that unit: "g" gives "#,##0.000".
    return "#,##0" + (casas > 0 ? "." + std::string(static_cast<std::size_t>(casas), '0') : "");
}

void imprimirComoTabela(lxw_worksheet* aba, const DadosPlanilha& d, lxw_row_t cabecalho,
                        bool paisagem)
{
    // The heading row repeats on each printed page. Margins are 0.4 inch left and right, 0.5 top
    // and 0.6 bottom. The sheet fits one page wide, with 0 leaving the height free. The footer
    // shows the sheet name on the left and page of total pages on the right.
    worksheet_repeat_rows(aba, cabecalho, cabecalho);
    if (paisagem) {
        worksheet_set_landscape(aba);
    }
    worksheet_set_paper(aba, codigoPapel(d));
    worksheet_set_margins(aba, 0.4, 0.4, 0.5, 0.6);
    worksheet_fit_to_pages(aba, 1, 0);
    worksheet_set_footer(aba, "&L&A&RPágina &P de &N");
}

int linhasDoTexto(const std::string& texto, double largura)
{
    // Estimates the wrapped lines of a text in a column holding `largura` less kMargemDaColuna
    // characters, at least 1. A word joins the current line when it fits after a blank, or else
    // starts a new line. A word longer than a line fills whole lines, and its rest carries on. At
    // 10 per line, "abcdef ghijkl" gives 2 and an empty text gives 0.
    const auto porLinha = static_cast<std::size_t>(std::max(1.0, largura - kMargemDaColuna));
    std::size_t linhas = 0, coluna = 0;
    std::size_t palavra = 0;
    const auto fechar = [&] {
        if (palavra == 0) {
            return;
        }
        if (coluna > 0 && coluna + 1 + palavra > porLinha) {
            ++linhas;
            coluna = 0;
        }
        coluna += (coluna > 0 ? 1 : 0) + palavra;
        while (coluna > porLinha) {
            ++linhas;
            coluna -= porLinha;
        }
        palavra = 0;
    };
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        if (c == ' ') {
            fechar();
        } else if ((c & 0xC0) != 0x80) { // one character, not a UTF-8 continuation
            ++palavra;
        }
    }
    fechar();
    return static_cast<int>(linhas + (coluna > 0 ? 1 : 0));
}

void linhaDaLoja(const Livro& livro, const Formatos& f, lxw_worksheet* aba, lxw_row_t linha,
                 lxw_col_t ultima, double largura, const std::string& loja)
{
    // An empty store line writes nothing, not even a row height.
    if (loja.empty()) {
        return;
    }
    if (ultima == 0) {
        // Alone in its row: it runs on across the empty cells beside it.
        livro.verificar(worksheet_write_string(aba, linha, 0, loja.c_str(), nullptr));
        return;
    }
    const int linhas = linhasDoTexto(loja, largura);
    // Each wrapped line gets 15 points of row height; a single line keeps the default height.
    if (linhas > 1) {
        livro.verificar(worksheet_set_row(aba, linha, 15.0 * linhas, nullptr));
    }
    // Merged across columns 0 to ultima with the wrapping format, so the text wraps within the
    // table's width.
    livro.verificar(
        worksheet_merge_range(aba, linha, 0, linha, ultima, loja.c_str(), f.textoQuebrado));
}

std::string formatoDoEixo(double maior)
{
    // The steps are about a tenth of the largest value, rounded to 1, 2 or 5
    // of a power of ten: 0,0005 for 0,0035 needs four places.
    int casas = 0;
    // Only values between 0 and 10 get places, clamped to 0 through 6. For 0.0035 it is ceil(3.46)
    // = 4, giving "#,##0.0000"; for 5 it is ceil(0.30) = 1. Values of 10 and above, or 0 and
    // below, get none.
    if (maior > 0 && maior < 10) {
        casas = std::clamp(static_cast<int>(std::ceil(-std::log10(maior / 10))), 0, 6);
    }
    return "#,##0" + (casas > 0 ? "." + std::string(static_cast<std::size_t>(casas), '0') : "");
}

lxw_chart* graficoDeBarras(const Livro& livro, const BarrasDoGrafico& b)
{
    lxw_chart* grafico = workbook_add_chart(livro.get(), LXW_CHART_BAR);
    // A failed chart creation is reported through falhou, which throws.
    if (!grafico) {
        livro.falhou();
    }
    if (b.fundo) {
        // Drawn first, so behind the bars, on the same rows.
        lxw_chart_series* fundo = chart_add_series(grafico, nullptr, nullptr);
        // Categories come from column 0 of rows primeira to ultima, the same rows for both series.
        chart_series_set_categories(fundo, b.aba, b.primeira, 0, b.ultima, 0);
        chart_series_set_values(fundo, b.aba, b.primeira, b.fundo->valores, b.ultima,
                                b.fundo->valores);
        chart_series_set_name(fundo, b.fundo->nome.c_str());
        lxw_chart_fill cor{};
        cor.color = b.fundo->cor;
        chart_series_set_fill(fundo, &cor);
        // Full overlap draws the main bar over the background bar in the same slot.
        chart_set_series_overlap(grafico, 100);
        // Its values sit in a hidden column.
        chart_show_hidden_data(grafico);
    }
    // Added after the background series, so it is drawn on top.
    lxw_chart_series* serie = chart_add_series(grafico, nullptr, nullptr);
    chart_series_set_categories(serie, b.aba, b.primeira, 0, b.ultima, 0);
    chart_series_set_values(serie, b.aba, b.primeira, b.valores, b.ultima, b.valores);
    chart_series_set_name(serie, b.serie.c_str());
    lxw_chart_fill preenchimento{};
    preenchimento.color = b.cor;
    chart_series_set_fill(serie, &preenchimento);
    // Leaves a gap of 60 between bars; each bar shows its value in formatoRotulos.
    chart_set_series_gap(grafico, 60);
    chart_series_set_labels(serie);
    chart_series_set_labels_num_format(serie, b.formatoRotulos);
    chart_title_set_name(grafico, b.titulo.c_str());
    // In a bar chart the x axis is the horizontal one, the values'.
    chart_axis_set_name(grafico->x_axis, b.eixo.c_str());
    chart_axis_set_num_format(grafico->x_axis, b.formatoEixo);
    // The category axis is reversed so that the first row's bar is at the top, and the value axis
    // crosses at its maximum so that it stays at the bottom.
    chart_axis_set_reverse(grafico->y_axis);
    chart_axis_set_crossing_max(grafico->y_axis);
    if (b.fundo) {
        // Both named: which bar is which, and where the band ends.
        chart_legend_set_position(grafico, LXW_CHART_LEGEND_TOP);
    } else {
        chart_legend_set_position(grafico, LXW_CHART_LEGEND_NONE);
    }
    return grafico;
}

} // namespace zandoval::xlsx
