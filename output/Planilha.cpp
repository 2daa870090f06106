#include "Planilha.h"

#include "Arquivos.h"
#include "ComparacaoTexto.h"
#include "FormatarCNPJ.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <fstream>
#include <map>
#include <system_error>

#include <locale.h>

namespace zandoval {

namespace fs = std::filesystem;

namespace {

const char* const kUnidadesGrafico[] = {"g", "ml", "un"};
constexpr std::size_t kMaioresNoGrafico = 20;

std::string dataLonga(const std::optional<Date>& d)
{
    return d ? formatarDataLonga(*d) : std::string();
}

// ---------------------------------------------------------------- XLSX

// The workbook writer prints its numbers (cell values, column widths, page
// margins, chart scales) with the C library's printf, which follows the
// numeric locale: under pt_BR it would write "12,5" and no reader would open
// the file. While it exists, this thread prints numbers in the "C" locale;
// the previous one comes back when it goes, whatever the process set.
class NumerosEmC
{
public:
#ifdef _WIN32
    NumerosEmC()
        : m_modo(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
    {
        const char* antes = std::setlocale(LC_NUMERIC, nullptr);
        m_antes = antes ? antes : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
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
        m_c = atual ? newlocale(LC_NUMERIC_MASK, "C", atual) : static_cast<locale_t>(0);
        if (!m_c) {
            if (atual) {
                freelocale(atual);
            }
            throw RecusaDoConteudo("memória insuficiente. Feche outros programas e grave de novo.");
        }
        m_antes = uselocale(m_c);
    }
    ~NumerosEmC()
    {
        uselocale(m_antes);
        freelocale(m_c);
    }
#endif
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

// The workbook being written; closed (and so freed) whatever happens.
class Livro
{
public:
    // Writes to `arquivo`, the new file beside the one the user chose.
    Livro(const fs::path& arquivo, const std::string& pastaTemporaria)
        : m_arquivo(utf8(arquivo))
        , m_pastaTemporaria(pastaTemporaria)
    {
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        opcoes.tmpdir = m_pastaTemporaria.data();
        errno = 0;
        m_livro = workbook_new_opt(m_arquivo.c_str(), &opcoes);
        if (!m_livro) {
            falhou();
        }
    }
    ~Livro()
    {
        if (m_livro) {
            workbook_close(m_livro);
        }
    }
    Livro(const Livro&) = delete;
    Livro& operator=(const Livro&) = delete;

    lxw_workbook* operator->() const { return m_livro; }
    lxw_workbook* get() const { return m_livro; }

    void fechar()
    {
        errno = 0;
        const lxw_error e = workbook_close(m_livro);
        m_livro = nullptr;
        if (e != LXW_NO_ERROR) {
            falhou();
        }
    }

    // The writer leaves the system's error of a failed write in errno; the
    // caller (gravarAtomico) turns it into the message naming the file. Only
    // an error a write can give is taken: errno may hold an older one.
    [[noreturn]] void falhou() const
    {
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

    void verificar(lxw_error e) const
    {
        if (e != LXW_NO_ERROR) {
            falhou();
        }
    }

private:
    std::string m_arquivo;
    std::string m_pastaTemporaria;
    lxw_workbook* m_livro = nullptr;
};

lxw_datetime dataExcel(const Date& d)
{
    lxw_datetime r{};
    r.year = static_cast<int>(d.year());
    r.month = static_cast<int>(static_cast<unsigned>(d.month()));
    r.day = static_cast<int>(static_cast<unsigned>(d.day()));
    return r;
}

// The dates a worksheet can hold as dates; others are written as text.
bool dataRepresentavel(const Date& d)
{
    const int a = static_cast<int>(d.year());
    return d.ok() && a >= 1900 && a <= 9999;
}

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

Formatos criarFormatos(lxw_workbook* livro)
{
    Formatos f{};
    f.titulo = workbook_add_format(livro);
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 14);
    f.rotulo = workbook_add_format(livro);
    format_set_bold(f.rotulo);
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
    f.data = workbook_add_format(livro);
    format_set_num_format(f.data, "dd/mm/yyyy");
    format_set_align(f.data, LXW_ALIGN_LEFT);
    f.dataCentro = workbook_add_format(livro);
    format_set_num_format(f.dataCentro, "dd/mm/yyyy");
    format_set_align(f.dataCentro, LXW_ALIGN_CENTER);
    // The cells of a row start on its first line, level with a note that
    // wraps onto more.
    f.centro = workbook_add_format(livro);
    format_set_align(f.centro, LXW_ALIGN_CENTER);
    format_set_align(f.centro, LXW_ALIGN_VERTICAL_TOP);
    f.texto = workbook_add_format(livro);
    format_set_align(f.texto, LXW_ALIGN_VERTICAL_TOP);
    f.quantidade = workbook_add_format(livro);
    format_set_num_format(f.quantidade, "#,##0.00");
    f.detalhe6 = workbook_add_format(livro);
    format_set_num_format(f.detalhe6, "#,##0.000000");
    f.inteiro = workbook_add_format(livro);
    format_set_num_format(f.inteiro, "0");
    format_set_align(f.inteiro, LXW_ALIGN_VERTICAL_TOP);
    f.inteiroBloco = workbook_add_format(livro);
    format_set_num_format(f.inteiroBloco, "0");
    format_set_align(f.inteiroBloco, LXW_ALIGN_LEFT);
    f.dataHora = workbook_add_format(livro);
    format_set_num_format(f.dataHora, "dd/mm/yyyy hh:mm");
    format_set_align(f.dataHora, LXW_ALIGN_LEFT);
    std::string casas = "#,##0";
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
    void data(lxw_row_t l, lxw_col_t c, const std::optional<Date>& d, lxw_format* f)
    {
        if (!d) {
            return;
        }
        if (dataRepresentavel(*d)) {
            lxw_datetime dt = dataExcel(*d);
            m_livro.verificar(worksheet_write_datetime(m_aba, l, c, &dt, f));
        } else {
            textoCelula(l, c, formatarDataLonga(*d));
        }
    }

private:
    const Livro& m_livro;
    lxw_worksheet* m_aba;
};

// Rows of the sheet "Consumo" before the totals, without the run's account;
// the account, when there is one, goes between the header block and the totals.
constexpr lxw_row_t kLinhaCabecalhoConsumo = 6;

std::uint8_t codigoPapel(const DadosPlanilha& d)
{
    return static_cast<std::uint8_t>(papelPorNome(d.papel).codigoPlanilha);
}

// Decimal places of a quantity on every sheet: a milligram or a
// microlitre for grams and millilitres, whole units, two for any other unit.
int casasDaUnidade(const std::optional<std::string>& unidade)
{
    std::string u = unidade.value_or("");
    std::transform(u.begin(), u.end(), u.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return u == "g" || u == "ml" ? 3 : u == "un" ? 0 : 2;
}

// The format of a quantity in `unidade`, thousands grouped.
lxw_format* formatoDaUnidade(const Formatos& f, const std::optional<std::string>& unidade)
{
    return f.casas[casasDaUnidade(unidade)];
}

// The same number format as text, for a chart's labels.
std::string formatoTextoDaUnidade(const std::optional<std::string>& unidade)
{
    const int casas = casasDaUnidade(unidade);
    return "#,##0" + (casas > 0 ? "." + std::string(static_cast<std::size_t>(casas), '0') : "");
}

// A sheet of rows under a header row as it prints: as wide as the paper
// (as many pages down as it takes), the header row on every page, the
// sheet's name and the page on the foot of each.
void imprimirComoTabela(lxw_worksheet* aba, const DadosPlanilha& d, lxw_row_t cabecalho,
                        bool paisagem)
{
    worksheet_repeat_rows(aba, cabecalho, cabecalho);
    if (paisagem) {
        worksheet_set_landscape(aba);
    }
    worksheet_set_paper(aba, codigoPapel(d));
    worksheet_set_margins(aba, 0.4, 0.4, 0.5, 0.6);
    worksheet_fit_to_pages(aba, 1, 0);
    worksheet_set_footer(aba, "&L&A&RPágina &P de &N");
}

int linhasDoTexto(const std::string& texto, double largura);

// The widths of the sheet "Consumo"'s three columns, and all of them.
constexpr double kLarguraMateria = 50, kLarguraQuantidade = 14, kLarguraUnidade = 9;
constexpr double kLarguraConsumo = kLarguraMateria + kLarguraQuantidade + kLarguraUnidade;

void abaConsumo(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    Aba s(livro, workbook_add_worksheet(livro.get(), "Consumo"));
    worksheet_set_column(s.get(), 0, 0, kLarguraMateria, nullptr);
    worksheet_set_column(s.get(), 1, 1, kLarguraQuantidade, nullptr);
    worksheet_set_column(s.get(), 2, 2, kLarguraUnidade, nullptr);
    s.textoCelula(0, 0, d.titulo, f.titulo);
    s.textoCelula(1, 0, "CNPJ da loja", f.rotulo);
    s.textoCelula(1, 1, planilha::cnpjExibicao(d.cnpjLoja));
    s.textoCelula(2, 0, "Início do período", f.rotulo);
    s.data(2, 1, d.inicio, f.data);
    s.textoCelula(3, 0, "Fim do período", f.rotulo);
    s.data(3, 1, d.fim, f.data);
    s.textoCelula(4, 0, "Data de emissão", f.rotulo);
    s.data(4, 1, d.emissao, f.data);

    lxw_row_t h = kLinhaCabecalhoConsumo;
    if (!d.observacoes.empty()) {
        // Each note wrapped across the three columns, its row as tall as its
        // lines: a note left to run on would widen what prints.
        s.textoCelula(h, 0, std::string(kTituloRessalvas) + ":", f.rotulo);
        for (const auto& o : d.observacoes) {
            ++h;
            livro.verificar(worksheet_merge_range(s.get(), h, 0, h, 2, o.c_str(), f.textoQuebrado));
            const int linhas = linhasDoTexto(o, kLarguraConsumo);
            worksheet_set_row(s.get(), h, 15.0 * std::max(linhas, 1), nullptr);
        }
        h += 2;
    }
    s.textoCelula(h, 0, "Matéria prima", f.cabecalho);
    s.textoCelula(h, 1, "Quantidade", f.cabecalhoNumero);
    s.textoCelula(h, 2, "Unidade", f.cabecalhoCentro);
    lxw_row_t l = h + 1;
    for (const auto& t : d.totais) {
        s.textoCelula(l, 0, t.nomeInsumo);
        s.numero(l, 1, t.qdeTotal.toDouble(), formatoDaUnidade(f, t.unidade));
        s.textoCelula(l, 2, t.unidade.value_or(""), f.centro);
        ++l;
    }
    worksheet_freeze_panes(s.get(), h + 1, 0);
    imprimirComoTabela(s.get(), d, h, false);
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(h, l - 1), 2));
}

// A column of a sheet with a header row: its title, width and header format.
struct Coluna
{
    const char* titulo;
    double largura;
    lxw_format* Formatos::*cabecalho;
};

void abaDetalhe(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    Aba s(livro, workbook_add_worksheet(livro.get(), "Detalhe"));
    static const std::array<Coluna, 11> colunas = {{
        {"Pedido", 11, &Formatos::cabecalho},
        {"Fórmula", 8, &Formatos::cabecalhoNumero},
        {"Data", 12, &Formatos::cabecalhoCentro},
        {"Matéria prima", 40, &Formatos::cabecalho},
        {"Qde. por unidade", 12, &Formatos::cabecalhoNumero},
        {"Unidade", 8, &Formatos::cabecalhoCentro},
        {"Unid. farmacêutica", 13, &Formatos::cabecalhoCentro},
        {"Unid. farmacêuticas dispensadas", 13, &Formatos::cabecalhoNumero},
        {"Qde. total", 13, &Formatos::cabecalhoNumero},
        {"CNPJ do fornecedor", 21, &Formatos::cabecalhoCentro},
        {"Lote", 20, &Formatos::cabecalho},
    }};
    worksheet_set_row(s.get(), 0, 45, nullptr);
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        worksheet_set_column(s.get(), c, c, colunas[c].largura, nullptr);
        s.textoCelula(0, c, colunas[c].titulo, f.*colunas[c].cabecalho);
    }
    lxw_row_t l = 0;
    if (d.detalhe) {
        d.detalhe([&](const LinhaDetalhe& r) {
            if (l + 1 >= LXW_ROW_MAX) {
                throw RecusaDoConteudo(
                    "o detalhe tem mais linhas do que uma planilha do Excel comporta (" +
                    std::to_string(LXW_ROW_MAX - 1) +
                    "). Escolha um período menor e grave de novo.");
            }
            ++l;
            s.textoCelula(l, 0, r.pedido);
            if (r.formula) {
                s.numero(l, 1, static_cast<double>(*r.formula), f.inteiro);
            }
            s.data(l, 2, r.data, f.dataCentro);
            s.textoCelula(l, 3, r.materia);
            s.numero(l, 4, r.qdePorUnidade, f.detalhe6);
            s.textoCelula(l, 5, r.unidade, f.centro);
            s.textoCelula(l, 6, r.unidadeFarmaceutica, f.centro);
            s.numero(l, 7, r.qdeUnidadesFarmaceuticas, f.quantidade);
            s.numero(l, 8, r.qdeTotal, f.detalhe6);
            s.textoCelula(l, 9, planilha::cnpjExibicao(r.cnpjFornecedor), f.centro);
            s.textoCelula(l, 10, r.lote);
        });
    }
    worksheet_freeze_panes(s.get(), 1, 0);
    imprimirComoTabela(s.get(), d, 0, true);
    livro.verificar(worksheet_autofilter(s.get(), 0, 0, std::max<lxw_row_t>(l, 1), 10));
}

// The units that get a chart: "g", "ml" and "un" first, then any other unit
// the totals carry; a total without a unit is drawn on no axis.
std::vector<std::string> unidadesDoGrafico(const std::vector<TotalConsumo>& totais)
{
    std::vector<std::string> unidades;
    for (const char* u : kUnidadesGrafico) {
        if (std::any_of(totais.begin(), totais.end(),
                        [&](const auto& t) { return t.unidade.value_or("") == u; })) {
            unidades.emplace_back(u);
        }
    }
    std::vector<std::string> outras;
    for (const auto& t : totais) {
        const std::string u = t.unidade.value_or("");
        if (!u.empty() && std::find(unidades.begin(), unidades.end(), u) == unidades.end() &&
            std::find(outras.begin(), outras.end(), u) == outras.end()) {
            outras.push_back(u);
        }
    }
    std::sort(outras.begin(), outras.end(),
              [](const std::string& a, const std::string& b) { return antesNoDicionario(a, b); });
    unidades.insert(unidades.end(), outras.begin(), outras.end());
    return unidades;
}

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

lxw_chart* graficoDeBarras(const Livro& livro, const BarrasDoGrafico& b)
{
    lxw_chart* grafico = workbook_add_chart(livro.get(), LXW_CHART_BAR);
    if (!grafico) {
        livro.falhou();
    }
    lxw_chart_series* serie = chart_add_series(grafico, nullptr, nullptr);
    chart_series_set_categories(serie, b.aba, b.primeira, 0, b.ultima, 0);
    chart_series_set_values(serie, b.aba, b.primeira, b.valores, b.ultima, b.valores);
    chart_series_set_name(serie, b.serie.c_str());
    lxw_chart_fill preenchimento{};
    preenchimento.color = b.cor;
    chart_series_set_fill(serie, &preenchimento);
    chart_set_series_gap(grafico, 60);
    chart_series_set_labels(serie);
    chart_series_set_labels_num_format(serie, b.formatoRotulos);
    chart_title_set_name(grafico, b.titulo.c_str());
    // In a bar chart the x axis is the horizontal one, the values'.
    chart_axis_set_name(grafico->x_axis, b.eixo.c_str());
    chart_axis_set_num_format(grafico->x_axis, b.formatoEixo);
    chart_axis_set_reverse(grafico->y_axis);
    chart_axis_set_crossing_max(grafico->y_axis);
    chart_legend_set_position(grafico, LXW_CHART_LEGEND_NONE);
    return grafico;
}

void abaGrafico(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    const char* const nomeAba = "Gráfico";
    Aba s(livro, workbook_add_worksheet(livro.get(), nomeAba));
    worksheet_set_column(s.get(), 0, 0, 40, nullptr);
    worksheet_set_column(s.get(), 1, 1, 16, nullptr);
    worksheet_set_landscape(s.get());
    worksheet_set_paper(s.get(), codigoPapel(d));
    worksheet_fit_to_pages(s.get(), 1, 0);

    // Each unit: its 20 largest totals as a small table, the chart beside it.
    constexpr lxw_row_t kLinhasPorBloco = 30;
    lxw_row_t inicio = 0;
    for (const auto& unidade : unidadesDoGrafico(d.totais)) {
        std::vector<const TotalConsumo*> maiores;
        for (const auto& t : d.totais) {
            if (t.unidade.value_or("") == unidade) {
                maiores.push_back(&t);
            }
        }
        std::stable_sort(maiores.begin(), maiores.end(), [](const auto* a, const auto* b) {
            return a->qdeTotal.toDouble() > b->qdeTotal.toDouble();
        });
        if (maiores.size() > kMaioresNoGrafico) {
            maiores.resize(kMaioresNoGrafico);
        }

        const std::string titulo = "Maiores consumos em " + unidade;
        const std::string quantidade = "Quantidade (" + unidade + ")";
        s.textoCelula(inicio, 0, titulo, f.titulo);
        s.textoCelula(inicio + 1, 0, "Matéria prima", f.cabecalho);
        s.textoCelula(inicio + 1, 1, quantidade, f.cabecalhoNumero);
        const lxw_row_t primeira = inicio + 2;
        lxw_row_t l = primeira;
        for (const auto* t : maiores) {
            s.textoCelula(l, 0, t->nomeInsumo);
            s.numero(l, 1, t->qdeTotal.toDouble(), formatoDaUnidade(f, unidade));
            ++l;
        }
        const lxw_row_t ultima = l - 1;

        // The labels in the unit's places, as the table; the axis in
        // "General", which shows 0.003 and 1250 alike where fixed places
        // would show a small scale as 0.
        const std::string rotulos = formatoTextoDaUnidade(unidade);
        lxw_chart* grafico =
            graficoDeBarras(livro, {nomeAba, primeira, ultima, 1, quantidade, titulo, quantidade,
                                    0x2E75B6, rotulos.c_str(), "General"});

        lxw_chart_options o{};
        o.x_offset = 10;
        o.x_scale = 2.0;
        o.y_scale = 1.9;
        std::string alt = titulo;
        o.description = alt.data();
        livro.verificar(worksheet_insert_chart_opt(s.get(), inicio, 3, grafico, &o));
        inicio += kLinhasPorBloco;
    }
    if (inicio == 0) {
        s.textoCelula(0, 0, "Nenhum total com unidade para desenhar.");
    }
    // Printed, each unit's table and chart on a page of their own.
    std::vector<lxw_row_t> quebras;
    for (lxw_row_t q = kLinhasPorBloco; q < inicio; q += kLinhasPorBloco) {
        quebras.push_back(q);
    }
    if (!quebras.empty()) {
        quebras.push_back(0);
        livro.verificar(worksheet_set_h_pagebreaks(s.get(), quebras.data()));
    }
}

lxw_datetime dataHoraExcel(const Timestamp& t)
{
    lxw_datetime r = dataExcel(t.date);
    r.hour = t.time.hours;
    r.min = t.time.minutes;
    r.sec = t.time.seconds;
    return r;
}

// Rows of the sheet "Estoque": the header block, the chart, then the table.
constexpr lxw_row_t kLinhaGraficoEstoque = 7;
constexpr lxw_row_t kLinhaCabecalhoEstoque = 37;
constexpr lxw_row_t kLinhaLimiteCobertura = 5; // the header's days of cover
// The chart of what to buy draws at most this many rows.
constexpr std::size_t kComprasNoGrafico = 30;

// The lines a text takes in a column of `largura` characters that wraps it,
// so the row is that tall however the reader measures it (a reader that
// does not fit the rows to their notes would print them over each other).
int linhasDoTexto(const std::string& texto, double largura)
{
    const auto porLinha = static_cast<std::size_t>(std::max(1.0, largura - 2));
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

void abaEstoque(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    const char* const nomeAba = "Estoque";
    const EstoqueLido lido = d.estoque(d.totais);
    const std::vector<LinhaEstoque> linhas =
        coberturaDoEstoque(d.totais, lido, d.inicio, d.fim, d.diasCobertura);

    Aba s(livro, workbook_add_worksheet(livro.get(), nomeAba));
    enum : lxw_col_t { kComprar = 9, kMotivo = 11, kObservacao = 13 };
    static const std::array<Coluna, 14> colunas = {{
        // Wide enough for the header block's labels.
        {"Matéria prima", 34, &Formatos::cabecalho},
        // Wide enough for the header block's date and time.
        {"Unidade", 17, &Formatos::cabecalhoCentro},
        {"Consumo no período", 15, &Formatos::cabecalhoNumero},
        {"Dias no período", 8, &Formatos::cabecalhoNumero},
        {"Média por dia", 13, &Formatos::cabecalhoNumero},
        // Wide enough for hundreds of millions of UI with their places.
        {"Estoque atual", 15, &Formatos::cabecalhoNumero},
        {"Estoque crítico", 15, &Formatos::cabecalhoNumero},
        {"Estoque máximo", 15, &Formatos::cabecalhoNumero},
        {"Dias de cobertura", 10, &Formatos::cabecalhoNumero},
        {"Comprar", 15, &Formatos::cabecalhoNumero},
        {"Unid. da compra", 8, &Formatos::cabecalhoCentro},
        {"Motivo da compra", 30, &Formatos::cabecalho},
        {"Lista (controlada)", 11, &Formatos::cabecalhoCentro},
        {"Observação", 40, &Formatos::cabecalho},
    }};
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        worksheet_set_column(s.get(), c, c, colunas[c].largura, nullptr);
    }

    const std::optional<std::int64_t> dias = diasDaMedia(d.inicio, d.fim, lido.lidoEm);
    s.textoCelula(0, 0, "Estoque e cobertura das matérias primas", f.titulo);
    s.textoCelula(1, 0, "Estoque lido em", f.rotulo);
    if (dataRepresentavel(lido.lidoEm.date)) {
        lxw_datetime dt = dataHoraExcel(lido.lidoEm);
        livro.verificar(worksheet_write_datetime(s.get(), 1, 1, &dt, f.dataHora));
    }
    s.textoCelula(2, 0, "Médias do período de", f.rotulo);
    s.data(2, 1, d.inicio, f.data);
    s.textoCelula(3, 0, "até", f.rotulo);
    s.data(3, 1, d.fim, f.data);
    s.textoCelula(4, 0, "Dias no período (até a leitura)", f.rotulo);
    if (dias) {
        s.numero(4, 1, static_cast<double>(*dias), f.inteiroBloco);
    }
    s.textoCelula(kLinhaLimiteCobertura, 0, "Comprar abaixo de (dias de cobertura)", f.rotulo);
    s.numero(kLinhaLimiteCobertura, 1, static_cast<double>(d.diasCobertura), f.inteiroBloco);

    // The rows to buy come first in the table: the chart draws them.
    const std::size_t aComprar = static_cast<std::size_t>(std::count_if(
        linhas.begin(), linhas.end(), [](const LinhaEstoque& l) { return l.aComprar; }));
    const lxw_row_t h = kLinhaCabecalhoEstoque;
    // A chart of days needs one bar at least.
    const bool comGrafico = std::any_of(linhas.begin(), linhas.end(), [](const LinhaEstoque& l) {
        return l.aComprar && l.cobertura.has_value();
    });
    if (aComprar == 0) {
        s.textoCelula(kLinhaGraficoEstoque, 0, "Nenhuma matéria prima a comprar.");
    } else if (!comGrafico) {
        s.textoCelula(kLinhaGraficoEstoque, 0,
                      "Nenhuma matéria prima a comprar tem dias de cobertura; veja a tabela.");
    }

    worksheet_set_row(s.get(), h, 30, nullptr);
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        s.textoCelula(h, c, colunas[c].titulo, f.*colunas[c].cabecalho);
    }
    lxw_row_t l = h + 1;
    for (const auto& e : linhas) {
        const int casas = casasDaUnidade(e.unidade);
        lxw_format* qtd = f.casas[casas];
        // A microgram a day of grams, a microlitre of millilitres.
        lxw_format* media = f.casas[casas == 3 ? 6 : std::max(casas, 2)];
        const int linhasDaNota = std::max(linhasDoTexto(e.observacao, colunas[kObservacao].largura),
                                          linhasDoTexto(e.motivo, colunas[kMotivo].largura));
        if (linhasDaNota > 1) {
            worksheet_set_row(s.get(), l, 14.0 * linhasDaNota, nullptr);
        }
        s.textoCelula(l, 0, e.materia, f.texto);
        s.textoCelula(l, 1, e.unidade.value_or(""), f.centro);
        s.numero(l, 2, e.consumo, qtd);
        if (e.dias) {
            s.numero(l, 3, static_cast<double>(*e.dias), f.inteiro);
        }
        if (e.mediaPorDia) {
            s.numero(l, 4, *e.mediaPorDia, media);
        }
        s.numero(l, 5, e.estoque, qtd);
        s.numero(l, 6, e.critico, qtd);
        s.numero(l, 7, e.maximo, qtd);
        s.numero(l, 8, e.cobertura, f.casas[kCasasCobertura]);
        s.numero(l, kComprar, e.comprar, f.casas[e.casasCompra]);
        if (e.comprar) {
            s.textoCelula(l, kComprar + 1, e.unidadeCompra, f.centro);
        }
        s.textoCelula(l, kMotivo, e.motivo, f.textoQuebrado);
        s.textoCelula(l, 12, e.lista, f.centro);
        s.textoCelula(l, kObservacao, e.observacao, f.textoQuebrado);
        ++l;
    }
    const lxw_row_t ultima = l - 1;

    if (!linhas.empty()) {
        // The rows to buy stand out: at or below the critical level, or
        // under the header's days of cover (Excel's row numbers from 1).
        const std::string r = std::to_string(h + 2);
        const std::string limite = "$B$" + std::to_string(kLinhaLimiteCobertura + 1);
        std::string formula = "=OR(AND(ISNUMBER($F" + r + "),ISNUMBER($G" + r + "),$F" + r +
                              "<=$G" + r + "),AND(ISNUMBER($I" + r + "),$I" + r + "<" + limite +
                              "))";
        lxw_conditional_format destaque{};
        destaque.type = LXW_CONDITIONAL_TYPE_FORMULA;
        destaque.value_string = formula.data();
        destaque.format = f.emFalta;
        livro.verificar(
            worksheet_conditional_format_range(s.get(), h + 1, 0, ultima, kObservacao, &destaque));
    }

    if (comGrafico) {
        const lxw_row_t primeira = h + 1;
        const lxw_row_t fim = h + static_cast<lxw_row_t>(std::min(aComprar, kComprasNoGrafico));
        lxw_chart* grafico =
            graficoDeBarras(livro, {nomeAba, primeira, fim, 8, "Dias de cobertura",
                                    "O que comprar: dias de cobertura", "Dias de cobertura",
                                    0xC0504D, "#,##0.0", "#,##0"});
        // Small enough for every material's name beside its bar.
        lxw_chart_font nomes{};
        nomes.size = 8;
        chart_axis_set_num_font(grafico->y_axis, &nomes);
        lxw_chart_options o{};
        o.x_offset = 10;
        o.y_offset = 4;
        o.x_scale = 2.4;
        o.y_scale = 2.0;
        std::string alt = "O que comprar: dias de cobertura";
        o.description = alt.data();
        livro.verificar(worksheet_insert_chart_opt(s.get(), kLinhaGraficoEstoque, 0, grafico, &o));
    }

    imprimirComoTabela(s.get(), d, h, true);
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(h + 1, ultima), kObservacao));
    // The workbook opens on what to buy, and a print of the open sheet is it.
    worksheet_activate(s.get());
}

// ---------------------------------------------------------------- CSV

bool precisaAspas(const std::string& t)
{
    return t.find_first_of(";\"\r\n") != std::string::npos ||
           (!t.empty() && (t.front() == ' ' || t.back() == ' '));
}

// A text field. A text that a spreadsheet would take as a formula gets an
// apostrophe in front, so opening the file never runs it.
std::string campoCsv(std::string t)
{
    if (!t.empty() && std::string_view("=+-@\t\r").find(t.front()) != std::string_view::npos) {
        t.insert(0, "'");
    }
    if (!precisaAspas(t)) {
        return t;
    }
    std::string r = "\"";
    for (const char c : t) {
        r += c;
        if (c == '"') {
            r += '"';
        }
    }
    return r + "\"";
}

} // namespace

namespace planilha {

std::string cnpjExibicao(const std::string& cnpj)
{
    const bool digitos = cnpj.size() == 14 && std::all_of(cnpj.begin(), cnpj.end(), [](char c) {
                             return std::isdigit(static_cast<unsigned char>(c)) != 0;
                         });
    return digitos ? FormatarCNPJ(cnpj) : cnpj;
}

std::string numeroCsv(const Decimal& d)
{
    const Decimal v = d.scale > -2 ? d.rescaled(-2) : d;
    std::string t = v.toString();
    // toString drops trailing zeros; the file keeps at least two decimals.
    auto ponto = t.find('.');
    if (ponto == std::string::npos) {
        t += ".";
        ponto = t.size() - 1;
    }
    while (t.size() - ponto - 1 < 2) {
        t += '0';
    }
    t[ponto] = ',';
    return t;
}

std::string textoCsv(const DadosPlanilha& d)
{
    const std::string fim = "\r\n";
    std::string r = "\xEF\xBB\xBF";
    r += campoCsv(d.titulo) + fim;
    r += "CNPJ da loja;" + campoCsv(cnpjExibicao(d.cnpjLoja)) + fim;
    r += "Início do período;" + dataLonga(d.inicio) + fim;
    r += "Fim do período;" + dataLonga(d.fim) + fim;
    r += "Data de emissão;" + formatarDataLonga(d.emissao) + fim;
    r += fim;
    if (!d.observacoes.empty()) {
        r += campoCsv(std::string(kTituloRessalvas) + ":") + fim;
        for (const auto& o : d.observacoes) {
            r += campoCsv(o) + fim;
        }
        r += fim;
    }
    r += "Matéria prima;Quantidade;Unidade" + fim;
    for (const auto& t : d.totais) {
        r += campoCsv(t.nomeInsumo) + ";" + numeroCsv(t.qdeTotal) + ";" +
             campoCsv(t.unidade.value_or("")) + fim;
    }
    return r;
}

} // namespace planilha

void gravarXlsx(const DadosPlanilha& dados, const fs::path& caminho)
{
    gravarAtomico(caminho, [&](const fs::path& temporario) {
        const NumerosEmC numeros;
        // The writer's row files go to the system's temporary folder.
        std::error_code ec;
        const fs::path tmp = fs::temp_directory_path(ec);
        Livro livro(temporario, ec ? utf8(temporario.parent_path()) : utf8(tmp));
        lxw_doc_properties propriedades{};
        std::string titulo = dados.titulo;
        std::string programa = "Zandoval";
        propriedades.title = titulo.data();
        propriedades.author = programa.data();
        workbook_set_properties(livro.get(), &propriedades);
        const Formatos f = criarFormatos(livro.get());
        abaConsumo(livro, f, dados);
        abaDetalhe(livro, f, dados);
        abaGrafico(livro, f, dados);
        if (dados.estoque) {
            abaEstoque(livro, f, dados);
        }
        livro.fechar();
    });
}

void gravarCsv(const DadosPlanilha& dados, const fs::path& caminho)
{
    gravarAtomico(caminho, [&](const fs::path& temporario) {
        escreverBytes(temporario, planilha::textoCsv(dados));
    });
}

DadosPlanilha dadosPlanilha(const ResultadoRelatorio& r)
{
    DadosPlanilha d;
    d.titulo = r.solicitacao.layout.titulo;
    d.cnpjLoja = r.solicitacao.CNPJLoja;
    d.inicio = r.solicitacao.DataInicial;
    d.fim = r.solicitacao.DataFinal;
    d.emissao = r.emissao;
    // On the paper of the other outputs: the generated pages carry the one the
    // output dialog's printer setup chose; without them, the request's.
    d.papel = r.documento.paginas.empty() ? r.solicitacao.layout.papel : r.documento.papel;
    d.totais = r.totais;
    d.detalhe = r.lerDetalhe;
    d.estoque = r.lerEstoque;
    d.diasCobertura = r.diasCobertura;
    d.observacoes = textoRessalvas(r.carga.ressalvas);
    return d;
}

} // namespace zandoval
