#include "RessalvasConsumo.h"

#include "ComparacaoTexto.h"
#include "TamanhosColunas.h"

#include <algorithm>
#include <charconv>

namespace zandoval {

namespace {

// At most this many orders or materials are named in one sentence.
constexpr std::size_t kNomeados = 10;

// A factor as people write it: decimal comma, no exponent, no trailing zeros
// ("0,001", "0,000001", "1000").
std::string numeroComVirgula(double v)
{
    char texto[400];
    const auto r = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::fixed, 10);
    std::string s(texto, r.ec == std::errc() ? r.ptr : texto);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string plural(int n, const char* singular, const char* plural)
{
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// "a, b e c"; past kNomeados names, "a, b, … e mais 5".
std::string lista(const std::vector<std::string>& itens)
{
    std::string s;
    const std::size_t nomeados = std::min(itens.size(), kNomeados);
    for (std::size_t i = 0; i < nomeados; ++i) {
        if (i > 0) {
            s += (i + 1 == nomeados && nomeados == itens.size()) ? " e " : ", ";
        }
        s += itens[i];
    }
    if (nomeados < itens.size()) {
        s += " e mais " + std::to_string(itens.size() - nomeados);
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
        std::stable_sort(materias.begin(), materias.end(), [](const auto& a, const auto& b) {
            return chaveDicionario(a.first) < chaveDicionario(b.first);
        });
        int linhas = 0;
        std::vector<std::string> nomes;
        for (const auto& [nome, n] : materias) {
            linhas += n;
            nomes.push_back(std::to_string(n) + " de " + nome);
        }
        frases.push_back(plural(linhas, "linha de fórmula sem unidade de medida ficou",
                                "linhas de fórmula sem unidade de medida ficaram") +
                         " fora dos totais: " + lista(nomes) + ".");
    }
    for (const auto& c : r.conversoes) {
        frases.push_back("A tabela de conversões (CONVUNID) converte \"" + c.de + "\" em \"" +
                         c.para + "\" " +
                         (c.divisor ? "pelo fator " + numeroComVirgula(*c.divisor) : "sem fator") +
                         ", mas o fator fixo é " + numeroComVirgula(c.fatorFixo) +
                         ": os totais usam o fator fixo.");
    }
    // "N linhas de <o quê> ficaram <como>; confira os pedidos …".
    const auto porFormula = [&](const RessalvasConsumo::LinhasDeFormulas& l, const char* oQue,
                                const char* como) {
        if (l.formulas.empty()) {
            return;
        }
        frases.push_back(plural(l.linhas, "linha", "linhas") + " de " + oQue + " " +
                         (l.linhas == 1 ? "ficou" : "ficaram") + " " + como + "; confira " +
                         (l.formulas.size() == 1 ? "o pedido " : "os pedidos ") +
                         lista(l.formulas) + ".");
    };
    porFormula(r.semDivisao, "xarope, dose ou forma por volume",
               "com a quantidade sem dividir pelo volume total (zero ou pequeno demais)");
    porFormula(r.semForma, "forma farmacêutica que o cálculo não conhece", "com consumo 0");
    if (!r.pedidosSemLoja.empty()) {
        int pedidos = 0;
        std::vector<std::string> estacoes;
        for (const auto& [estacao, n] : r.pedidosSemLoja) {
            pedidos += n;
            estacoes.push_back(estacao.empty() ? "(sem estação)" : estacao);
        }
        frases.push_back(plural(pedidos, "pedido ficou", "pedidos ficaram") +
                         " fora do relatório por ser de " +
                         (estacoes.size() == 1 ? "estação" : "estações") +
                         " sem loja na tabela ESTACOES: " + lista(estacoes) + ".");
    }
    const auto comVirgula = [](std::string numero) {
        std::replace(numero.begin(), numero.end(), '.', ',');
        return numero;
    };
    for (const auto& t : r.totaisForaDaTabela) {
        frases.push_back("O total de " + t.materia + " (" + comVirgula(t.total) + " " + t.unidade +
                         ") passa do maior valor que a tabela RP_CONSMP guarda (" +
                         comVirgula(tamanhos::kMaiorQuantidadeTexto) +
                         "): está no relatório, mas não na tabela.");
    }
    return frases;
}

} // namespace zandoval
