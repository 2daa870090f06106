// The sheet "Estoque": each total beside its material's stock, what to buy
// first with a chart of its days of cover, the rows to buy highlighted.
#include "AbasPlanilha.h"
#include "RotulosPlanilha.h"

#include <algorithm>
#include <array>

namespace zandoval::xlsx {

namespace {

// Rows of the sheet "Estoque": the title, whose report it is, the header
// block, the chart, then the table.
constexpr lxw_row_t kLinhaLoja = 1;
constexpr lxw_row_t kLinhaLeitura = 2;
constexpr lxw_row_t kLinhaLimiteCobertura = kLinhaLeitura + 4; // the days of cover asked
constexpr lxw_row_t kLinhaGraficoEstoque = kLinhaLimiteCobertura + 2;
constexpr lxw_row_t kLinhaCabecalhoEstoque = kLinhaGraficoEstoque + 30; // the chart's height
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
    kColunas,
    // Hidden, beside the table: the days of cover asked, on each row the
    // chart draws, for the band that marks them on it.
    kCoberturaDesejada = kColunas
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
    double largura = 0;
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        s.coluna(c, colunas[c].largura);
        largura += colunas[c].largura;
    }
    s.coluna(kCoberturaDesejada, 8, true);

    const std::optional<std::int64_t> dias = diasDaMedia(d.inicio, d.fim, lido.lidoEm);
    s.textoCelula(0, 0, "Estoque e cobertura das matérias primas", f.titulo);
    linhaDaLoja(livro, f, s.get(), kLinhaLoja, kObservacao, largura, d.loja);
    s.textoCelula(kLinhaLeitura, 0, "Estoque lido em", f.rotulo);
    s.dataHora(kLinhaLeitura, kColunaDoValor, lido.lidoEm, f.dataHora);
    s.textoCelula(kLinhaLeitura + 1, 0, "Médias do período de", f.rotulo);
    s.data(kLinhaLeitura + 1, kColunaDoValor, d.inicio, f.data);
    s.textoCelula(kLinhaLeitura + 2, 0, "até", f.rotulo);
    s.data(kLinhaLeitura + 2, kColunaDoValor, d.fim, f.data);
    s.textoCelula(kLinhaLeitura + 3, 0, "Dias no período (até a leitura)", f.rotulo);
    if (dias) {
        s.numero(kLinhaLeitura + 3, kColunaDoValor, static_cast<double>(*dias), f.inteiroBloco);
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
    // The chart draws the first rows to buy, at most kComprasNoGrafico.
    const lxw_row_t noGrafico =
        comGrafico ? static_cast<lxw_row_t>(std::min(aComprar, kComprasNoGrafico)) : 0;
    lxw_row_t l = h + 1;
    s.medirTextosDesde(l);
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
        if (l - h <= noGrafico) {
            s.numero(l, kCoberturaDesejada, static_cast<double>(d.diasCobertura), f.inteiro);
        }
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
        const lxw_row_t fim = h + noGrafico;
        std::string titulo = "O que comprar: dias de cobertura";
        // Behind the bars, a band up to the days asked: its end is the line
        // a bar has to reach not to be bought.
        const FundoDoGrafico desejada{kCoberturaDesejada,
                                      "Cobertura desejada: " + std::to_string(d.diasCobertura) +
                                          (d.diasCobertura == 1 ? " dia" : " dias"),
                                      0xD9D9D9};
        lxw_chart* grafico = graficoDeBarras(
            livro, {nomeAba, primeira, fim, kCobertura, colunas[kCobertura].titulo, titulo,
                    colunas[kCobertura].titulo, 0xC0504D, "#,##0.0", "#,##0", desejada});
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

    s.ajustarLarguras();
    imprimirComoTabela(s.get(), d, h, true);
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(h + 1, ultima), kObservacao));
    // The workbook opens on what to buy, and a print of the open sheet is it.
    worksheet_activate(s.get());
}

} // namespace zandoval::xlsx
