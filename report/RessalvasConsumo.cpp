/*
 * Turns the account of a run's exceptions into the Portuguese sentences the report shows.
 * textoRessalvas reads the parts of a RessalvasConsumo in a fixed order: lines without a unit,
 * contradicted conversions, the three kinds of formula lines, orders of stations without a store,
 * then totals too large for the table. It adds sentences only for parts that hold something, so an
 * empty account gives an empty vector. The helpers write numbers with thousands dots and a decimal
 * comma, and join names with "e", naming at most kNomeados.
 */
#include "RessalvasConsumo.h"

#include "ComparacaoTexto.h"
#include "TamanhosColunas.h"

#include "Decimal.h"
#include "NumerosEmTexto.h"

#include <algorithm>
#include <charconv>

namespace zandoval {

namespace {

// At most this many orders or materials are named in one sentence.
constexpr std::size_t kNomeados = 10;

// A factor as people write it: thousands dots, decimal comma, no exponent,
// no trailing zeros ("0,001", "1.000", "0,000001").
std::string fatorBrasileiro(double v)
{
    std::string s;
    try {
        // Nine places come first, so 0.001 comes out as "0,001000000" before its zeros are
        // trimmed. A factor too large for nine places throws DecimalForaDoAlcance and is written
        // whole instead.
        s = numeroBrasileiro(Decimal::fromDouble(v, -9), 9);
    } catch (const DecimalForaDoAlcance&) {
        s = numeroBrasileiro(Decimal::fromDouble(v, 0), 0); // a factor past billions
    }
    // A nonzero factor whose nine places are all zeros (1e-12 gives "0,000000000") would read as
    // 0. The test looks only for zeros, commas and a minus sign.
    if (v != 0 && s.find_first_not_of("0,-") == std::string::npos) {
        // Smaller than nine places show: as the program writes it ("1E-12").
        s = formatarReal(v);
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    }
    // Trailing zeros are cut only after a comma: "2,000000000" becomes "2" and "0,001000000"
    // becomes "0,001". "1.000", whose zeros are whole thousands, stays as it is.
    if (s.find(',') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == ',') {
            s.pop_back();
        }
    }
    return s;
}

// "1 L = 1.000 ml", `fator` being how many `para` one `de` makes; turned
// round ("1 g = 1.000 mg") when `deMaior` is false, `de` being the smaller
// unit.
std::string igualdade(const std::string& de, const std::string& para, double fator, bool deMaior)
{
    // With deMaior false the factor is turned round, so 0.001 g per mg is written "1 g = 1.000 mg"
    // from 1 / 0.001. A zero factor keeps the first form and is never divided. The caller passes
    // fatorFixo >= 1 for both the divisor and the fixed factor, so the two equalities in one
    // sentence face the same way.
    return deMaior || fator == 0 ? "1 " + de + " = " + fatorBrasileiro(fator) + " " + para
                                 : "1 " + para + " = " + fatorBrasileiro(1 / fator) + " " + de;
}

std::string plural(int n, const char* singular, const char* plural)
{
    return inteiroBrasileiro(n) + " " + (n == 1 ? singular : plural);
}

// A decimal as Decimal writes it ("1414200000.5") with thousands dots and a
// decimal comma, digit for digit ("1.414.200.000,5"): no conversion that
// could round it or read it by the desk's settings.
std::string decimalBrasileiro(const std::string& numero)
{
    // npos is clamped to the size, so a number without a point is all integer part; a leading
    // minus is kept out of the grouping.
    const std::size_t ponto = std::min(numero.find('.'), numero.size());
    const std::size_t sinal = !numero.empty() && numero[0] == '-' ? 1 : 0;
    const std::string inteira = numero.substr(sinal, ponto - sinal);
    std::string s = numero.substr(0, sinal);
    for (std::size_t i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0) {
            s += '.';
        }
        s += inteira[i];
    }
    if (ponto < numero.size()) {
        s += "," + numero.substr(ponto + 1);
    }
    return s;
}

// "a, b e c"; past kNomeados names, "a, b, … e mais 5".
std::string lista(const std::vector<std::string>& itens)
{
    std::string s;
    const std::size_t nomeados = std::min(itens.size(), kNomeados);
    for (std::size_t i = 0; i < nomeados; ++i) {
        if (i > 0) {
            // " e " joins the last two names only when every name is shown; otherwise commas join
            // them and the rest are counted. So 12 names give ten names and " e mais 2", one name
            // stands alone, and none give an empty text.
            s += (i + 1 == nomeados && nomeados == itens.size()) ? " e " : ", ";
        }
        s += itens[i];
    }
    if (nomeados < itens.size()) {
        s += " e mais " + inteiroBrasileiro(static_cast<std::int64_t>(itens.size() - nomeados));
    }
    return s;
}

} // namespace

std::vector<std::string> textoRessalvas(const RessalvasConsumo& r)
{
    std::vector<std::string> frases;
    if (!r.semUnidade.empty()) {
        // The materials in dictionary order, as the totals list them.
        std::vector<std::pair<std::string, int>> materias(r.semUnidade.begin(), r.semUnidade.end());
        // The map is in byte order; the stable sort reorders it by chaveDicionario and keeps byte
        // order among names whose keys are equal.
        std::stable_sort(materias.begin(), materias.end(), [](const auto& a, const auto& b) {
            return chaveDicionario(a.first) < chaveDicionario(b.first);
        });
        int linhas = 0;
        std::vector<std::string> nomes;
        for (const auto& [nome, n] : materias) {
            linhas += n;
            nomes.push_back(inteiroBrasileiro(n) + " de " + nome);
        }
        frases.push_back(plural(linhas, "linha de fórmula sem unidade de medida ficou",
                                "linhas de fórmula sem unidade de medida ficaram") +
                         " fora dos totais (" + lista(nomes) +
                         "): informe a unidade do insumo na fórmula e gere o relatório de novo.");
    }
    // One sentence per conversion, repeats included. Without a divisor, it says the table gives
    // none, then states the fixed factor used.
    for (const auto& c : r.conversoes) {
        frases.push_back(
            "A tabela de conversões do sistema " +
            (c.divisor ? "diz que " + igualdade(c.de, c.para, *c.divisor, c.fatorFixo >= 1)
                       : "não diz quantos " + c.para + " há em 1 " + c.de) +
            ": o relatório usou " + igualdade(c.de, c.para, c.fatorFixo, c.fatorFixo >= 1) +
            ". Se a tabela estiver errada, peça a correção a quem cuida do sistema.");
    }
    // "N linhas da fórmula F ficaram <como>: <porquê>; <o que fazer>."
    const auto porFormula = [&](const RessalvasConsumo::LinhasDeFormulas& l, const char* como,
                                const char* porqueUma, const char* porqueVarias,
                                const char* fazer) {
        if (l.formulas.empty()) {
            return;
        }
        // "da fórmula" or "das fórmulas" follows the number of formulas, while the count and
        // "ficou" or "ficaram" follow the number of lines. Three lines of one formula read "3
        // linhas da fórmula X ficaram".
        const bool uma = l.formulas.size() == 1;
        frases.push_back(plural(l.linhas, "linha", "linhas") +
                         (uma ? " da fórmula " : " das fórmulas ") + lista(l.formulas) + " " +
                         (l.linhas == 1 ? "ficou" : "ficaram") + " " + como + ": " +
                         (uma ? porqueUma : porqueVarias) + "; " + fazer + ".");
    };
    porFormula(r.semVolume, "com consumo 0", "o volume total da fórmula é 0",
               "o volume total dessas fórmulas é 0", "corrija o pedido e gere o relatório de novo");
    porFormula(r.semDivisao, "com a quantidade sem dividir pelo volume total",
               "o volume total da fórmula é pequeno demais para a divisão",
               "o volume total dessas fórmulas é pequeno demais para a divisão",
               "confira o volume no pedido e gere o relatório de novo");
    porFormula(r.semForma, "com consumo 0",
               "o relatório não sabe contar a forma farmacêutica da fórmula (nem cápsula, "
               "comprimido, xarope ou dose, nem fórmula em ml, mg ou g)",
               "o relatório não sabe contar a forma farmacêutica dessas fórmulas (nem cápsula, "
               "comprimido, xarope ou dose, nem fórmula em ml, mg ou g)",
               "confira a forma no pedido e gere o relatório de novo");
    if (!r.pedidosSemLoja.empty()) {
        int pedidos = 0;
        std::vector<std::string> estacoes;
        for (const auto& [estacao, n] : r.pedidosSemLoja) {
            pedidos += n;
            // A blank station code is written "sem código". The verb and pronoun follow the number
            // of orders, and the station wording follows the number of stations.
            estacoes.push_back(estacao.empty() ? "sem código" : estacao);
        }
        const bool uma = estacoes.size() == 1;
        frases.push_back(
            plural(pedidos, "pedido", "pedidos") + (uma ? " da estação " : " das estações ") +
            lista(estacoes) + " " + (pedidos == 1 ? "ficou" : "ficaram") +
            " fora: " + (uma ? "a estação não pertence" : "essas estações não pertencem") +
            " a nenhuma loja no cadastro de estações. Para contá-" + (pedidos == 1 ? "lo" : "los") +
            ", ligue " + (uma ? "a estação" : "as estações") +
            " à loja no cadastro e gere o relatório de novo.");
    }
    for (const auto& t : r.totaisForaDaTabela) {
        // The total is kept as text and regrouped digit for digit, so no conversion rounds it; the
        // limit shows as "999.999.999,999999".
        frases.push_back(
            "O total de " + t.materia + " (" + decimalBrasileiro(t.total) + " " + t.unidade +
            ") está neste relatório, mas passa do maior número que o sistema guarda (" +
            decimalBrasileiro(tamanhos::kMaiorQuantidadeTexto) +
            "): os outros programas que leem os totais gravados não o verão.");
    }
    return frases;
}

} // namespace zandoval
