#pragma once

#include "Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zandoval {

// One material of a store's and station's detail, as the consolidation sums
// it: the period, material code and unit of its first row, the sum of its
// quantities and its number of rows.
struct GrupoDetalhe
{
    std::string nome; // NOMEINSUMO as stored
    Value periodo;
    Value codigoInsumo;
    Value unidade;
    Decimal total{0, -6};
    std::int64_t linhas = 0;
};

// The groups of detail rows summed as the rows are written, so that the
// consolidation after a load need not read them back. Materials are told
// apart and ordered as the server does on RP_VENDAMP's NOMEINSUMO (character
// set NONE): by the name as stored, cut to its column, byte by byte with the
// shorter name padded with blanks, then the shorter first; so "Ácido" comes
// after "Z", and "A" and "A " are two materials.
class SomaDetalhe
{
public:
    // The widths of NOMEINSUMO and CODIGOINSUMO, in bytes.
    SomaDetalhe(std::size_t larguraNome, std::size_t larguraCodigo);

    // One row as written (texts before they are cut to their columns).
    void somar(const std::string& nome, const Value& periodo, const Value& codigoInsumo,
               const Value& unidade, const Decimal& qdeTotal);

    std::vector<GrupoDetalhe> grupos() const;

    // The order of two names as stored (Windows-1252 bytes).
    struct Ordem
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

private:
    std::size_t m_larguraNome;
    std::size_t m_larguraCodigo;
    std::map<std::string, GrupoDetalhe, Ordem> m_grupos;
};

} // namespace zandoval
