// The papers' sizes and file codes, and the rule that finds a paper by name.
#include "Papeis.h"

#include "ParamRelatorio.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zandoval {

const std::vector<Papel>& papeis()
{
    // In the order offered; the first is the default (kPapelPadrao).
    static const std::vector<Papel> lista = {
        {kPapelPadrao, 8.27, 11.69, "A4", "210mm", "297mm", 9},
        {"A5", 5.83, 8.27, "A5", "148mm", "210mm", 11},
        {"Letter", 8.5, 11, "letter", "8.5in", "11in", 1},
    };
    return lista;
}

const std::vector<std::string>& nomesDosPapeis()
{
    static const std::vector<std::string> nomes = [] {
        std::vector<std::string> r;
        for (const auto& p : papeis()) {
            r.push_back(p.nome);
        }
        return r;
    }();
    return nomes;
}

std::optional<std::size_t> escolherPapel(const std::vector<std::string>& nomes,
                                         const std::string& papel)
{
    if (papel.empty()) {
        return std::nullopt;
    }
    // Paper names are ASCII; other bytes compare as they are.
    const auto minusculas = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
            return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
        });
        return s;
    };
    const std::string procurado = minusculas(papel);
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (minusculas(nomes[i]).find(procurado) != std::string::npos) {
            return i;
        }
    }
    return std::nullopt;
}

const Papel& papelPorNome(const std::string& nome)
{
    // papeis() in the order of the names, the default first.
    return papeis()[escolherPapel(nomesDosPapeis(), nome).value_or(0)];
}

const Papel* papelDaLista(const std::string& nome)
{
    for (const auto& p : papeis()) {
        if (p.nome == nome) {
            return &p;
        }
    }
    return nullptr;
}

} // namespace zandoval
