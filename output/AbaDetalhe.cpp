// The sheet "Detalhe": the run's detail rows, one a row, dates as dates.
#include "AbasPlanilha.h"
#include "RotulosPlanilha.h"

#include <algorithm>
#include <array>

namespace zandoval::xlsx {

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

} // namespace zandoval::xlsx
