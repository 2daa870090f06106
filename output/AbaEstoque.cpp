// The sheet "Estoque": each total beside its material's stock, what to buy
// first with a chart of its days of cover, the rows to buy highlighted.
#include "AbasPlanilha.h"
#include "RotulosPlanilha.h"

#include <algorithm>
#include <array>

namespace zandoval::xlsx {

namespace {

// Rows of the sheet "Estoque": the header block, the chart, then the table.
constexpr lxw_row_t kLinhaGraficoEstoque = 7;
constexpr lxw_row_t kLinhaCabecalhoEstoque = 37;
constexpr lxw_row_t kLinhaLimiteCobertura = 5; // the header's days of cover
// The header block: labels in the first column, their values beside them.
constexpr lxw_col_t kColunaDoValor = 1;
// The chart of what to buy draws at most this many rows.
constexpr std::size_t kComprasNoGrafico = 30;

// The table's columns, in the order of `colunas` below.
enum ColunaEstoque : lxw_col_t {
    kMateria,
    kUnidade,
    kConsumo,
    kDiasNoPeriodo,
    kMediaPorDia,
    kEstoqueAtual,
    kCritico,
    kMaximo,
    kCobertura,
    kComprar,
    kUnidadeCompra,
    kMotivo,
    kLista,
    kObservacao,
    kColunas
};

} // namespace

void abaEstoque(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    const char* const nomeAba = "Estoque";
    const EstoqueLido lido = d.estoque(d.totais);
    const std::vector<LinhaEstoque> linhas =
        coberturaDoEstoque(d.totais, lido, d.inicio, d.fim, d.diasCobertura);

    Aba s(livro, workbook_add_worksheet(livro.get(), nomeAba));
    static const std::array<Coluna, kColunas> colunas = {{
        // Wide enough for the header block's labels.
        {planilha::kRotuloMateria, 34, &Formatos::cabecalho},
        // Wide enough for the header block's date and time.
        {planilha::kRotuloUnidade, 17, &Formatos::cabecalhoCentro},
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
        livro.verificar(worksheet_write_datetime(s.get(), 1, kColunaDoValor, &dt, f.dataHora));
    }
    s.textoCelula(2, 0, "Médias do período de", f.rotulo);
    s.data(2, kColunaDoValor, d.inicio, f.data);
    s.textoCelula(3, 0, "até", f.rotulo);
    s.data(3, kColunaDoValor, d.fim, f.data);
    s.textoCelula(4, 0, "Dias no período (até a leitura)", f.rotulo);
    if (dias) {
        s.numero(4, kColunaDoValor, static_cast<double>(*dias), f.inteiroBloco);
    }
    s.textoCelula(kLinhaLimiteCobertura, 0, "Comprar abaixo de (dias de cobertura)", f.rotulo);
    s.numero(kLinhaLimiteCobertura, kColunaDoValor, static_cast<double>(d.diasCobertura),
             f.inteiroBloco);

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
        s.textoCelula(l, kMateria, e.materia, f.texto);
        s.textoCelula(l, kUnidade, e.unidade.value_or(""), f.centro);
        s.numero(l, kConsumo, e.consumo, qtd);
        if (e.dias) {
            s.numero(l, kDiasNoPeriodo, static_cast<double>(*e.dias), f.inteiro);
        }
        if (e.mediaPorDia) {
            s.numero(l, kMediaPorDia, *e.mediaPorDia, media);
        }
        s.numero(l, kEstoqueAtual, e.estoque, qtd);
        s.numero(l, kCritico, e.critico, qtd);
        s.numero(l, kMaximo, e.maximo, qtd);
        s.numero(l, kCobertura, e.cobertura, f.casas[kCasasCobertura]);
        s.numero(l, kComprar, e.comprar, f.casas[e.casasCompra]);
        if (e.comprar) {
            s.textoCelula(l, kUnidadeCompra, e.unidadeCompra, f.centro);
        }
        s.textoCelula(l, kMotivo, e.motivo, f.textoQuebrado);
        s.textoCelula(l, kLista, e.lista, f.centro);
        s.textoCelula(l, kObservacao, e.observacao, f.textoQuebrado);
        ++l;
    }
    const lxw_row_t ultima = l - 1;

    if (!linhas.empty()) {
        // The rows to buy stand out: at or below the critical level, or
        // under the header's days of cover (Excel's row numbers from 1).
        // The formula is the first row's; each row reads it on its own cells.
        const std::string r = std::to_string(h + 2);
        const std::string estoque = letrasDaColuna(kEstoqueAtual) + r;
        const std::string critico = letrasDaColuna(kCritico) + r;
        const std::string cobertura = letrasDaColuna(kCobertura) + r;
        const std::string limite = celulaFixa(kLinhaLimiteCobertura, kColunaDoValor);
        std::string formula = "=OR(AND(ISNUMBER(" + estoque + "),ISNUMBER(" + critico + ")," +
                              estoque + "<=" + critico + "),AND(ISNUMBER(" + cobertura + ")," +
                              cobertura + "<" + limite + "))";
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
        std::string titulo = "O que comprar: dias de cobertura";
        lxw_chart* grafico = graficoDeBarras(
            livro, {nomeAba, primeira, fim, kCobertura, colunas[kCobertura].titulo, titulo,
                    colunas[kCobertura].titulo, 0xC0504D, "#,##0.0", "#,##0"});
        // Small enough for every material's name beside its bar.
        lxw_chart_font nomes{};
        nomes.size = 8;
        chart_axis_set_num_font(grafico->y_axis, &nomes);
        lxw_chart_options o{};
        o.x_offset = 10;
        o.y_offset = 4;
        o.x_scale = 2.4;
        o.y_scale = 2.0;
        o.description = titulo.data();
        livro.verificar(worksheet_insert_chart_opt(s.get(), kLinhaGraficoEstoque, 0, grafico, &o));
    }

    imprimirComoTabela(s.get(), d, h, true);
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(h + 1, ultima), kObservacao));
    // The workbook opens on what to buy, and a print of the open sheet is it.
    worksheet_activate(s.get());
}

} // namespace zandoval::xlsx
