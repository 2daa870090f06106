// The sheet "Detalhe": whose report it is, then the run's detail rows, one a
// row, dates as dates.
#include "AbasPlanilha.h"
#include "RotulosPlanilha.h"

#include <algorithm>
#include <array>

namespace zandoval::xlsx {

// Writes the sheet "Detalhe": the store's line in row 0, the eleven column titles in row 1, then
// one row for each line that d.detalhe hands its callback. Widths are adjusted, panes frozen under
// the titles, the print setup applied and an autofilter added at the end. When d.detalhe is empty,
// the sheet holds only the titles.
void abaDetalhe(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    Aba s(livro, workbook_add_worksheet(livro.get(), "Detalhe"));
    static const std::array<Coluna, 11> colunas = {{
        {"Pedido", 11, &Formatos::cabecalho},
        {"Fórmula", 8, &Formatos::cabecalhoNumero},
        {"Data", 12, &Formatos::cabecalhoCentro},
        {planilha::kRotuloMateria, 40, &Formatos::cabecalho},
        {"Qde. por unidade", 12, &Formatos::cabecalhoNumero},
        {planilha::kRotuloUnidade, 8, &Formatos::cabecalhoCentro},
        {"Unid. farmacêutica", 13, &Formatos::cabecalhoCentro},
        {"Unid. farmacêuticas dispensadas", 13, &Formatos::cabecalhoNumero},
        {"Qde. total", 13, &Formatos::cabecalhoNumero},
        {"CNPJ do fornecedor", 21, &Formatos::cabecalhoCentro},
        {"Lote", 20, &Formatos::cabecalho},
    }};
    constexpr lxw_row_t h = 1; // the header row, under whose report it is
    double largura = 0;
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        s.coluna(c, colunas[c].largura);
        // The widths' sum is the span linhaDaLoja gets for the store's line, which ends at the
        // last column's index.
        largura += colunas[c].largura;
    }
    linhaDaLoja(livro, f, s.get(), 0, colunas.size() - 1, largura, d.loja);
    worksheet_set_row(s.get(), h, 45, nullptr);
    for (lxw_col_t c = 0; c < colunas.size(); ++c) {
        s.textoCelula(h, c, colunas[c].titulo, f.*colunas[c].cabecalho);
    }
    lxw_row_t l = h;
    s.medirTextosDesde(h + 1);
    if (d.detalhe) {
        d.detalhe([&](const LinhaDetalhe& r) {
            // The limit is checked before each row: l + 1 is the row this line would take, and
            // sheet rows run from 0 to LXW_ROW_MAX - 1. The exception leaves through d.detalhe and
            // then through this function.
            if (l + 1 >= LXW_ROW_MAX) {
                throw RecusaDoConteudo(
                    "o detalhe tem mais linhas do que uma planilha do Excel comporta (" +
                    std::to_string(LXW_ROW_MAX - 1) +
                    "). Escolha um período menor e grave de novo.");
            }
            ++l;
            s.textoCelula(l, 0, r.pedido);
            // A line with no formula leaves its cell empty.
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
    s.ajustarLarguras();
    worksheet_freeze_panes(s.get(), h + 1, 0);
    imprimirComoTabela(s.get(), d, h, true);
    // With no lines, l stays at the header row, and the filter still spans one row under it.
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(l, h + 1), 10));
}

} // namespace zandoval::xlsx
