#pragma once

#include "PaginaRelatorio.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zandoval {

// A stretch of one text of a report's page: the page (from 1), the text's
// index among the page's texts, and the bytes [inicio, fim) of its UTF-8 text.
struct Trecho
{
    int pagina = 0;
    std::size_t texto = 0;
    std::size_t inicio = 0;
    std::size_t fim = 0;

    friend bool operator==(const Trecho&, const Trecho&) = default;
};

// Every place of the pages where `procurado` is written, page by page, text by
// text, left to right. Letter case and accents do not count, as in the
// dictionary order's first comparison (chaveDicionario): "acido" finds
// "Ácido" and "ÁCIDO". A search for nothing finds nothing.
std::vector<Trecho> buscarNasPaginas(const DocumentoRelatorio& documento,
                                     std::string_view procurado);

} // namespace zandoval
