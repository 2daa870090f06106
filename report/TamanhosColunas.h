#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zandoval::tamanhos {

// The sizes of the columns the request and the report's statements deal with:
// what the request keeps of a typed text, and the type a statement gives its
// parameter for that column (texto(n): "cast(? as varchar(n))"); and the
// largest value of the reporting tables' quantity columns. (The lists of every
// column of a table are in data/TodasAsColunas.h.)

inline constexpr std::size_t kLoja = 20;            // the request's store, DADOSGER.CGC
inline constexpr std::size_t kCnpjNasTabelas = 14;  // CNPJ of RP_VENDAMP and RP_CONSMP
inline constexpr std::size_t kEstacao = 2;          // ESTLOCAL, the station code
inline constexpr std::size_t kTipoPedido = 25;      // PEDIDOS.TIPOPEDIDO
inline constexpr std::size_t kNomeNosTotais = 70;   // RP_CONSMP's material name
inline constexpr std::size_t kNomeFantasia = 40;    // FORNECED.NOMEFANTASIA
inline constexpr std::size_t kUsuario = 60;         // ESTACOES.USUARIO, the logon name
inline constexpr std::size_t kDescricaoInsumo = 60; // INSUMOS.DESCRICAO
inline constexpr std::size_t kUnidadeMedida = 5;    // UNIDADEDEMEDIDA of RP_VENDAMP and RP_CONSMP

// A statement's text parameter of `n` characters.
inline std::string texto(std::size_t n)
{
    return "cast(? as varchar(" + std::to_string(n) + "))";
}

// numeric(15,6), the quantity columns of RP_VENDAMP and RP_CONSMP: the largest
// value either way, in millionths, as a double and as the messages write it.
inline constexpr std::int64_t kMaiorQuantidadeMilionesimos = 999'999'999'999'999;
inline constexpr double kMaiorQuantidade =
    static_cast<double>(kMaiorQuantidadeMilionesimos) / 1'000'000;
inline constexpr const char* kMaiorQuantidadeTexto = "999999999.999999";

// The end of the message about a figure too large for those columns:
// "<oQue> passa do maior valor que o relatório grava (999999999.999999). ".
inline std::string passaDoMaiorValor(const std::string& oQue)
{
    return oQue + " passa do maior valor que o relatório grava (" + kMaiorQuantidadeTexto + "). ";
}

} // namespace zandoval::tamanhos
