// The labels the CSV and the workbook share, so that both files name the
// header block's facts and the totals' columns alike.
#pragma once

#include <array>

namespace zandoval::planilha {

inline constexpr const char* kRotuloMateria = "Matéria prima";
inline constexpr const char* kRotuloUnidade = "Unidade";

// The header block under the title, in its order: each fact's label.
enum LinhaDoBloco { kBlocoCnpj, kBlocoInicio, kBlocoFim, kBlocoEmissao };
inline constexpr std::array<const char*, 4> kRotulosDoBloco = {"CNPJ da loja", "Início do período",
                                                               "Fim do período", "Data de emissão"};

// The totals' columns, in their order: each column's title.
enum ColunaDosTotais { kTotalMateria, kTotalQuantidade, kTotalUnidade };
inline constexpr std::array<const char*, 3> kTitulosDosTotais = {kRotuloMateria, "Quantidade",
                                                                 kRotuloUnidade};

} // namespace zandoval::planilha
