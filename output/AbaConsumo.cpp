// The sheet "Consumo": the header block, the run's account and the totals.
#include "AbasPlanilha.h"
#include "RotulosPlanilha.h"

#include <algorithm>
#include <array>

namespace zandoval::xlsx {

namespace {

// Rows of the sheet "Consumo": the title, whose report it is, the header
// block, then the totals' header row; the run's account, when there is one,
// goes between the header block and the totals.
constexpr lxw_row_t kLinhaLoja = 1;
constexpr lxw_row_t kPrimeiraDoBloco = 2;
constexpr lxw_row_t kLinhaCabecalhoConsumo = 7;

using namespace planilha;

// The totals' columns (kTitulosDosTotais): least widths and header formats.
constexpr std::array<double, 3> kLarguras = {50, 14, 9};
constexpr std::array<lxw_format * Formatos::*, 3> kCabecalhos = {
    &Formatos::cabecalho, &Formatos::cabecalhoNumero, &Formatos::cabecalhoCentro};
// The three columns together, across which a note of the account wraps.
constexpr double kLarguraConsumo = kLarguras[0] + kLarguras[1] + kLarguras[2];

} // namespace

void abaConsumo(const Livro& livro, const Formatos& f, const DadosPlanilha& d)
{
    Aba s(livro, workbook_add_worksheet(livro.get(), "Consumo"));
    for (lxw_col_t c = 0; c < kLarguras.size(); ++c) {
        s.coluna(c, kLarguras[c]);
    }
    s.textoCelula(0, 0, d.titulo, f.titulo);
    linhaDaLoja(livro, f, s.get(), kLinhaLoja, kTotalUnidade, kLarguraConsumo, d.loja);
    // The header block under the title, a fact a row: its label, and the row
    // for its value beside it (the rows are written in order, each whole).
    const auto rotulo = [&](LinhaDoBloco b) {
        const lxw_row_t linha = kPrimeiraDoBloco + static_cast<lxw_row_t>(b);
        s.textoCelula(linha, 0, kRotulosDoBloco[b], f.rotulo);
        return linha;
    };
    s.textoCelula(rotulo(kBlocoCnpj), 1, cnpjExibicao(d.cnpjLoja));
    s.data(rotulo(kBlocoInicio), 1, d.inicio, f.data);
    s.data(rotulo(kBlocoFim), 1, d.fim, f.data);
    s.data(rotulo(kBlocoEmissao), 1, d.emissao, f.data);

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
    for (lxw_col_t c = 0; c < kTitulosDosTotais.size(); ++c) {
        s.textoCelula(h, c, kTitulosDosTotais[c], f.*kCabecalhos[c]);
    }
    lxw_row_t l = h + 1;
    s.medirTextosDesde(l);
    for (const auto& t : d.totais) {
        s.textoCelula(l, kTotalMateria, t.nomeInsumo);
        s.numero(l, kTotalQuantidade, t.qdeTotal.toDouble(), formatoDaUnidade(f, t.unidade));
        s.textoCelula(l, kTotalUnidade, t.unidade.value_or(""), f.centro);
        ++l;
    }
    s.ajustarLarguras();
    worksheet_freeze_panes(s.get(), h + 1, 0);
    imprimirComoTabela(s.get(), d, h, false);
    livro.verificar(worksheet_autofilter(s.get(), h, 0, std::max(h, l - 1), kTotalUnidade));
}

} // namespace zandoval::xlsx
