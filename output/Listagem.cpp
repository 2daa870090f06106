/*
 * Lays out the consumption listing as fixed-width text rows on a ReportSurface. gerarListagem
 * turns each total into its cells through celulasConsumo, builds a surface over a fresh document
 * and hands everything to PrintListing. PrintListing measures column widths in characters, prints
 * a heading on each page through its cabecalhoPagina lambda, then the rows, then the notes. Two
 * checks together decide page breaks: the naPagina counter against the layout's lines per page,
 * and the surface's y position against its bottom limit. formatarMascara formats masked columns,
 * and the padding helpers count with tamanhoUtf8 rather than in bytes.
 */
#include "Listagem.h"

#include "Brancos.h"
#include "ReportSurface.h"
#include "Utf8.h"

#include <charconv>
#include <cmath>

namespace zandoval {

namespace listagem {

std::string formatarMascara(double valor, const std::string& mascara)
{
    const auto ponto = mascara.find('.');
    const std::string inteira = mascara.substr(0, ponto);
    // Every character after the point counts as a place: "0.00" gives 2, and "0" (no point) gives
    // 0. Each '0' before the point counts toward the minimum integer digits.
    const int casas = ponto == std::string::npos ? 0 : static_cast<int>(mascara.size() - ponto - 1);
    int minimoInteiro = 0;
    for (const char c : inteira) {
        minimoInteiro += c == '0' ? 1 : 0;
    }
    // Grouping is asked for only by a comma before the point.
    const bool milhares = inteira.find(',') != std::string::npos;
    const Decimal d = Decimal::fromDouble(valor, -casas);
    const bool negativo = d.units < 0;
    std::string digitos = std::to_string(negativo ? -d.units : d.units);
    // Pads with zeros so that at least one integer digit stays: units 5 with two places become
    // "005", which splits into "0" and "05".
    if (static_cast<int>(digitos.size()) < casas + 1) {
        digitos.insert(0, static_cast<std::size_t>(casas + 1) - digitos.size(), '0');
    }
    std::string parteInteira = digitos.substr(0, digitos.size() - static_cast<std::size_t>(casas));
    const std::string fracao = digitos.substr(digitos.size() - static_cast<std::size_t>(casas));
    // Strips leading zeros only while more than one digit and more than the mask's '0's remain; it
    // removes digits and adds none.
    while (parteInteira.size() > 1 && parteInteira[0] == '0' &&
           static_cast<int>(parteInteira.size()) > minimoInteiro) {
        parteInteira.erase(0, 1);
    }
    // A mask with no '0' before the point shows a zero integer part as nothing: 5 units under
    // ".00" read ".05".
    if (minimoInteiro == 0 && parteInteira == "0" && casas > 0) {
        parteInteira.clear();
    }
    if (milhares) {
        // Commas go in every three digits counting from the right, and inserting at the higher
        // index first keeps the lower indices valid: "1234567" becomes "1,234,567".
        for (int i = static_cast<int>(parteInteira.size()) - 3; i > 0; i -= 3) {
            parteInteira.insert(static_cast<std::size_t>(i), ",");
        }
    }
    // The sign comes from the rounded units, so a value that rounds to zero prints without one.
    std::string s = (negativo && d.units != 0 ? "-" : "") + parteInteira;
    if (casas > 0) {
        s += "." + fracao;
    }
    return s;
}

} // namespace listagem

namespace {

// Report units between the header's lines and from the last to the column
// titles.
constexpr double kEntreLinhasDoCabecalho = 0.35;

// Pads with blanks on the right up to `largura`, counting with tamanhoUtf8 rather than bytes; a
// longer text is returned whole, not cut.
std::string preencherDireita(std::string s, std::size_t largura)
{
    const std::size_t n = tamanhoUtf8(s);
    if (n < largura) {
        s.append(largura - n, ' ');
    }
    return s;
}

// Works like preencherDireita but puts the blanks in front, which right-aligns the text.
std::string preencherEsquerda(std::string s, std::size_t largura)
{
    const std::size_t n = tamanhoUtf8(s);
    if (n < largura) {
        s.insert(0, largura - n, ' ');
    }
    return s;
}

// A text broken into lines of at most `largura` characters, between words
// (a word longer than a line stands alone on its own).
std::vector<std::string> quebrarEmLinhas(const std::string& texto, std::size_t largura)
{
    std::vector<std::string> linhas;
    std::string linha;
    std::size_t inicio = 0;
    // Words are split at each single blank, so two blanks in a row yield an empty word and keep a
    // doubled blank inside a line; an empty text gives no lines. With largura 5, "aa bb cc" gives
    // "aa bb" and "cc".
    while (inicio < texto.size()) {
        const std::size_t fim = std::min(texto.find(' ', inicio), texto.size());
        const std::string palavra = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && tamanhoUtf8(linha) + 1 + tamanhoUtf8(palavra) > largura) {
            linhas.push_back(std::move(linha));
            linha.clear();
        }
        linha += (linha.empty() ? "" : " ") + palavra;
    }
    if (!linha.empty()) {
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

} // namespace

// Built on the first call and returned by reference after that. The titles' leading blank counts
// in the column width but is stripped when the heading prints; the `true` marks the quantity as a
// number column.
const std::vector<ColunaListagem>& colunasConsumo()
{
    static const std::vector<ColunaListagem> colunas = {
        {" Nome do Insumo", "NOMEINSUMO"},
        {" Qde. Consumida", "QDETOTAL", true},
        {"(unid.)", "UNIDADEDEMEDIDA"},
    };
    return colunas;
}

std::vector<std::string> celulasConsumo(const TotalConsumo& total, const LayoutConvertido& layout)
{
    // The cell order must match colunasConsumo; a missing unit becomes an empty cell.
    return {total.nomeInsumo, layout.quantidade(total.qdeTotal), total.unidade.value_or("")};
}

void PrintListing(ReportSurface& surface, const LayoutConvertido& l,
                  const std::vector<ColunaListagem>& colunas,
                  const std::vector<std::vector<std::string>>& linhas, const FontesListagem& fontes,
                  const std::vector<std::string>& observacoes)
{
    // Column widths in characters: the caption, or the longest cell.
    std::vector<std::size_t> larguras;
    // Every row needs a cell for each column, since linha[c] is read without a bounds check.
    // Widths include the title's leading blank, so " Nome do Insumo" counts 15.
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        std::size_t w = tamanhoUtf8(colunas[c].titulo);
        for (const auto& linha : linhas) {
            w = std::max(w, tamanhoUtf8(linha[c]));
        }
        larguras.push_back(w);
    }
    // One line of the layout's count is kept back, so a layout of 60 lines puts 59 rows on a page.
    // With 1 or fewer, the counter (at least 1 when compared) never matches, and only the bottom
    // margin breaks pages.
    const int linhasPorPagina = l.linhasPorPagina - 1;

    // The heading's lines apart by 0.35, or by a line of the body's font
    // where that is higher, so that they never overlap.
    const double entreLinhas =
        std::max(kEntreLinhasDoCabecalho, pontosParaUnidades(kAlturaDaLinha * l.corpoTamanho));
    // Calls fontes.periodo again on every page when the layout shows the period, so that function
    // must be set whenever porPeriodo is. The line is cut to 150 characters, and each store line
    // sits one entreLinhas lower than the one before.
    const auto cabecalhoLinha = [&] {
        std::string periodo;
        if (l.porPeriodo) {
            const PeriodoListagem per = fontes.periodo();
            if (per.inicio && per.fim) {
                periodo = "Período: " + textoPeriodo(per.inicio, per.fim);
            } else if (per.inicio) {
                periodo = "Período: a partir de " + formatarData(*per.inicio);
            } else if (per.fim) {
                periodo = "Período: até " + formatarData(*per.fim);
            } else {
                periodo = "Período: não informado";
            }
        }
        surface.NewLine();
        surface.MoveTo(l.tituloMargem, l.corpoTopo);
        surface.SelectFont(l.corpoFonte, l.corpoTamanho);
        std::string texto = periodo.empty()
                                ? "Data Emissão: " + formatarData(fontes.hoje)
                                : periodo + "    Data Emissão: " + formatarData(fontes.hoje);
        texto = prefixoUtf8(texto, 150);
        surface.SetUnderline(false);
        surface.SetBold(false);
        surface.PrintAt(texto, l.tituloMargem);
        double y = l.corpoTopo;
        for (const auto& linha : fontes.loja) {
            surface.NewLine();
            y += entreLinhas;
            surface.MoveTo(l.tituloMargem, y);
            surface.PrintAt(prefixoUtf8(linha, 150), l.tituloMargem);
        }
    };
    // The column titles below the header's lines.
    const double topoColunas =
        l.corpoTopo + entreLinhas * static_cast<double>(fontes.loja.size() + 1);

    // With two store lines and entreLinhas 0.35, the header line is at corpoTopo, the store lines
    // at +0.35 and +0.70, and the column titles at +1.05, one step below the last.
    const auto cabecalhoPagina = [&] {
        surface.SelectFont(l.tituloFonte, l.tituloTamanho);
        // Underline and bold are cleared before the layout's flags are set, both for the title and
        // again for the column titles; both are cleared at the end, so the body starts plain.
        surface.SetUnderline(false);
        surface.SetBold(false);
        surface.SetUnderline(l.tituloSublinhado);
        surface.SetBold(l.tituloNegrito);
        surface.PrintAt(l.titulo, l.tituloMargem);
        cabecalhoLinha();
        surface.NewLine();
        surface.MoveTo(l.tituloMargem, topoColunas);
        surface.SetUnderline(false);
        surface.SetBold(false);
        surface.SetUnderline(l.colunasSublinhado);
        surface.SetBold(l.colunasNegrito);
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            // A number's title over its right-aligned figures.
            const std::string legenda(semEspacosIniciais(colunas[c].titulo));
            // Titles are left-aligned except for number columns in the reader's format. The
            // leading blank is dropped first, so a title is never cut: the column's width already
            // holds the full title.
            const std::string titulo = prefixoUtf8(colunas[c].numero && !l.numerosComPonto
                                                       ? preencherEsquerda(legenda, larguras[c])
                                                       : preencherDireita(legenda, larguras[c]),
                                                   larguras[c]);
            // Three blanks go before every column but the first, matching the rows.
            surface.PrintAtCursor(c == 0 ? titulo : "   " + titulo);
        }
        surface.SetUnderline(false);
        surface.SetBold(false);
    };

    cabecalhoPagina();
    // Puts the first row on its own line below the column titles.
    surface.NewLine();
    int naPagina = 0;
    for (std::size_t r = 0; r < linhas.size(); ++r) {
        // A row that would fall below the paper's bottom margin (more lines
        // to a page than the paper and font allow) goes on the next page.
        if (naPagina > 0 && surface.y() > surface.limiteInferior()) {
            surface.NewPage();
            cabecalhoPagina();
            surface.NewLine();
            naPagina = 0;
        }
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            std::string texto = linhas[r][c];
            const std::string& mascara =
                c < l.formatosColunas.size() ? l.formatosColunas[c] : std::string();
            if (!mascara.empty()) {
                try {
                    // A cell that lerReal cannot read stays as given. Either way it is then
                    // right-aligned to the title's width, leading blank included.
                    texto = listagem::formatarMascara(listagem::lerReal(texto), mascara);
                } catch (const ErroConversao&) {
                    // Not a number: printed as it is.
                }
                texto = preencherEsquerda(texto, tamanhoUtf8(colunas[c].titulo));
            }
            // Number columns are right-aligned to the full width. Every cell is then padded on the
            // right, which changes nothing for a cell already that wide.
            if (colunas[c].numero && !l.numerosComPonto) {
                texto = preencherEsquerda(texto, larguras[c]);
            }
            texto = preencherDireita(texto, larguras[c]);
            // The first cell starts at the body margin; the others follow the cursor.
            if (c == 0) {
                surface.PrintAt(texto, l.corpoMargem);
            } else {
                surface.PrintAtCursor("   " + texto);
            }
        }
        ++naPagina;
        // A page break only when rows follow: no page holding the heading alone.
        if (naPagina == linhasPorPagina && r + 1 < linhas.size()) {
            // The NewLine below moves past the new page's column titles, so this branch needs no
            // NewLine of its own.
            surface.NewPage();
            cabecalhoPagina();
            naPagina = 0;
        }
        surface.NewLine();
        surface.RefreshLineMetrics();
    }

    if (observacoes.empty()) {
        return;
    }
    // The notes under the last table, after a blank line, as wide as the
    // table (at least 80 characters); on a page of their own, with its
    // heading, when they do not fit below it.
    std::size_t largura = 0;
    // Each column's width plus its three-blank gap: widths 15, 14 and 7 give 45, which is raised
    // to 80. Lines are then wrapped at 78 to leave room for the "- " or "  " prefix.
    for (const std::size_t w : larguras) {
        largura += w + 3;
    }
    largura = std::max<std::size_t>(largura, 80);
    std::vector<std::string> texto = {std::string(kTituloRessalvas) + ":"};
    for (const auto& o : observacoes) {
        bool primeira = true;
        for (auto& linha : quebrarEmLinhas(o, largura - 2)) {
            // The first line of a note gets "- ", and its continuation lines get two blanks.
            texto.push_back((primeira ? "- " : "  ") + linha);
            primeira = false;
        }
    }
    // The lines needed are the blank one plus the notes with their title. With naPagina 0 (no
    // rows, or the rows just filled a page), the notes follow the heading with no blank line.
    if (naPagina > 0 && naPagina + 1 + static_cast<int>(texto.size()) > linhasPorPagina) {
        surface.NewPage();
        cabecalhoPagina();
        surface.NewLine();
        naPagina = 0;
    } else if (naPagina > 0) {
        surface.NewLine();
        ++naPagina;
    }
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // Only the title line is bold.
        surface.SetBold(i == 0);
        surface.PrintAt(texto[i], l.corpoMargem);
        surface.NewLine();
        // Notes longer than a page go on over the next ones.
        if (++naPagina == linhasPorPagina && i + 1 < texto.size()) {
            surface.NewPage();
            cabecalhoPagina();
            surface.NewLine();
            naPagina = 0;
        }
    }
    surface.SetBold(false);
}

} // namespace zandoval

namespace zandoval {

DocumentoRelatorio gerarListagem(const LayoutConvertido& layout,
                                 const std::vector<TotalConsumo>& totais,
                                 const FontesListagem& fontes, MetricasFonte& metricas,
                                 const AoIniciarPagina& aoIniciarPagina,
                                 const std::vector<std::string>& observacoes)
{
    DocumentoRelatorio d;
    d.titulo = layout.titulo;
    d.definirPapel(layout.papel);
    std::vector<std::vector<std::string>> linhas;
    linhas.reserve(totais.size());
    for (const auto& t : totais) {
        linhas.push_back(celulasConsumo(t, layout));
    }
    // The surface draws into d through the reference it holds; d is returned once PrintListing has
    // drawn every page.
    ReportSurface surface(d, metricas, ReportSurface::Margens{}, aoIniciarPagina);
    PrintListing(surface, layout, colunasConsumo(), linhas, fontes, observacoes);
    return d;
}

} // namespace zandoval
