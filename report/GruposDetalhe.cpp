/*
 * Sums detail rows into one group per material while they are written. A group's key is the name
 * converted to Windows-1252 and cut to its column's bytes, and the map orders keys with Ordem. The
 * first row of a key fixes the group's period, code and unit. Later rows only add their quantity
 * and their count. grupos copies the groups out in key order.
 */
#include "GruposDetalhe.h"

#include "CarregarConsumo.h"
#include "Cp1252.h"

namespace zandoval {

namespace {

// A text as its column stores it: Windows-1252, cut to the column's bytes.
std::string comoGravado(const std::string& utf8, std::size_t largura)
{
    std::string bytes = paraCp1252(utf8);
    if (bytes.size() > largura) {
        // The cut is in Windows-1252 bytes, because the widths given to the constructor are byte
        // widths.
        bytes.resize(largura);
    }
    return bytes;
}

} // namespace

bool SomaDetalhe::Ordem::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A missing byte is read as a blank, so "A" and "A " agree over every position; the size
        // test at the end then puts "A" first, and they stay two keys.
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (x != y) {
            // Compared unsigned, so 'Á' (0xC1) sorts after 'Z' (0x5A).
            return x < y;
        }
    }
    return a.size() < b.size();
}

SomaDetalhe::SomaDetalhe(std::size_t larguraNome, std::size_t larguraCodigo)
    : m_larguraNome(larguraNome)
    , m_larguraCodigo(larguraCodigo)
{
}

void SomaDetalhe::somar(const std::string& nome, const Value& periodo, const Value& codigoInsumo,
                        const Value& unidade, const Decimal& qdeTotal)
{
    auto [it, novo] = m_grupos.try_emplace(comoGravado(nome, m_larguraNome));
    GrupoDetalhe& g = it->second;
    if (novo) {
        // The name is rebuilt from the cut key, so two names that differ only past the width share
        // one group and show the cut name.
        g.nome = deCp1252(it->first);
        g.periodo = periodo;
        g.codigoInsumo =
            codigoInsumo.isNull()
                ? Value()
                : Value(deCp1252(comoGravado(codigoInsumo.asString(), m_larguraCodigo)));
        g.unidade = unidade;
    }
    // At six places the quantity's units add directly to the total's, which is also at scale −6.
    const Decimal q = qdeTotal.rescaled(-6);
    if (__builtin_add_overflow(g.total.units, q.units, &g.total.units)) {
        throw ValorForaDaColuna("O consumo total da matéria prima \"" + g.nome +
                                "\" passa do maior valor que o relatório grava (" +
                                kMaiorNumeric15_6Texto +
                                "). A consolidação foi interrompida e nada foi gravado.");
    }
    ++g.linhas;
}

std::vector<GrupoDetalhe> SomaDetalhe::grupos() const
{
    std::vector<GrupoDetalhe> v;
    v.reserve(m_grupos.size());
    // The map's order is Ordem, so the groups come out in stored-name order.
    for (const auto& [chave, g] : m_grupos) {
        v.push_back(g);
    }
    return v;
}

} // namespace zandoval
