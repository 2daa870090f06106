#include "BuscaNasPaginas.h"

#include "ComparacaoTexto.h"

#include <map>
#include <string>

namespace zandoval {

namespace {

// A text as the find compares it: each character's weight in the dictionary
// order's first comparison, with, for each byte of those weights, the bytes
// of the character it comes from.
struct TextoComparado
{
    std::string pesos;
    std::vector<std::size_t> inicio;
    std::vector<std::size_t> fim;
};

class Comparacao
{
public:
    TextoComparado comparar(std::string_view texto)
    {
        TextoComparado r;
        for (std::size_t i = 0; i < texto.size();) {
            const std::size_t comeco = i;
            proximo(texto, i);
            const std::string& peso = pesoDe(texto.substr(comeco, i - comeco));
            r.pesos += peso;
            r.inicio.insert(r.inicio.end(), peso.size(), comeco);
            r.fim.insert(r.fim.end(), peso.size(), i);
        }
        return r;
    }

private:
    // The end of the UTF-8 character at i (one byte for a malformed one).
    static void proximo(std::string_view t, std::size_t& i)
    {
        const auto c = static_cast<unsigned char>(t[i++]);
        const std::size_t seguintes = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        for (std::size_t k = 0;
             k < seguintes && i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80;
             ++k) {
            ++i;
        }
    }
    const std::string& pesoDe(std::string_view caractere)
    {
        const auto [it, novo] = m_pesos.try_emplace(std::string(caractere));
        if (novo) {
            const std::string chave = chaveDicionario(caractere);
            it->second = chave.substr(0, chave.find('\0'));
        }
        return it->second;
    }

    std::map<std::string, std::string, std::less<>> m_pesos;
};

} // namespace

std::vector<Trecho> buscarNasPaginas(const DocumentoRelatorio& documento,
                                     std::string_view procurado)
{
    Comparacao comparacao;
    const std::string agulha = comparacao.comparar(procurado).pesos;
    std::vector<Trecho> achados;
    if (agulha.empty()) {
        return achados;
    }
    for (std::size_t p = 0; p < documento.paginas.size(); ++p) {
        const auto& textos = documento.paginas[p].textos;
        for (std::size_t t = 0; t < textos.size(); ++t) {
            const TextoComparado c = comparacao.comparar(textos[t].texto);
            // A match begins and ends with whole characters: a weight of
            // several bytes must not be matched by half.
            const auto limite = [&](std::size_t j) {
                return j == 0 || j == c.pesos.size() || c.inicio[j] != c.inicio[j - 1];
            };
            for (std::size_t i = c.pesos.find(agulha); i != std::string::npos;) {
                if (limite(i) && limite(i + agulha.size())) {
                    achados.push_back(
                        {static_cast<int>(p + 1), t, c.inicio[i], c.fim[i + agulha.size() - 1]});
                    i = c.pesos.find(agulha, i + agulha.size());
                } else {
                    i = c.pesos.find(agulha, i + 1);
                }
            }
        }
    }
    return achados;
}

} // namespace zandoval
