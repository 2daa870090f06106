// The sheet "Gráfico": for each unit, its largest totals as a small table
// under whose report it is, with a bar chart beside it, a page each when
// printed.
#include "AbasPlanilha.h"
#include "ComparacaoTexto.h"
#include "RotulosPlanilha.h"

#include "Cp1252.h"

#include <algorithm>
#include <vector>

namespace zandoval::xlsx {

namespace {

const char* const kUnidadesGrafico[] = {"g", "ml", "un"};
constexpr std::size_t kMaioresNoGrafico = 20;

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

} // namespace

void abaGrafico(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    const char* const nomeAba = "Gráfico";
    Aba s(livro, workbook_add_worksheet(livro.get(), nomeAba));
    s.coluna(0, 40);
    s.coluna(1, 16);
    // Whose report it is runs on under the title, above the chart.
    const auto loja = [&](lxw_row_t linha) { linhaDaLoja(livro, f, s.get(), linha, 0, 0, d.loja); };
    worksheet_set_landscape(s.get());
    worksheet_set_paper(s.get(), codigoPapel(d));
    worksheet_fit_to_pages(s.get(), 1, 0);

    // Each unit: its title, whose report it is, and its 20 largest totals as
    // a small table with the chart beside it.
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
        loja(inicio + 1);
        s.textoCelula(inicio + 2, 0, planilha::kRotuloMateria, f.cabecalho);
        s.textoCelula(inicio + 2, 1, quantidade, f.cabecalhoNumero);
        const lxw_row_t primeira = inicio + 3;
        lxw_row_t l = primeira;
        for (const auto* t : maiores) {
            s.textoCelula(l, 0, t->nomeInsumo);
            s.numero(l, 1, t->qdeTotal.toDouble(), formatoDaUnidade(f, unidade));
            ++l;
        }
        const lxw_row_t ultima = l - 1;

        // The labels in the unit's places, as the table; the axis grouped in
        // thousands, with the places its scale needs (0,0005 of a small one).
        const std::string rotulos = formatoTextoDaUnidade(unidade);
        const std::string eixo = formatoDoEixo(maiores.front()->qdeTotal.toDouble());
        lxw_chart* grafico =
            graficoDeBarras(livro, {nomeAba, primeira, ultima, 1, quantidade, titulo, quantidade,
                                    0x2E75B6, rotulos.c_str(), eixo.c_str()});

        lxw_chart_options o{};
        o.x_offset = 10;
        o.x_scale = 2.0;
        o.y_scale = 1.9;
        std::string alt = titulo;
        o.description = alt.data();
        livro.verificar(worksheet_insert_chart_opt(s.get(), inicio + 2, 3, grafico, &o));
        inicio += kLinhasPorBloco;
    }
    if (inicio == 0) {
        s.textoCelula(0, 0, "Nenhum total com unidade para desenhar.");
        loja(1);
    }
    s.ajustarLarguras();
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

} // namespace zandoval::xlsx
