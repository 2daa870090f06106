#pragma once

#include "Papeis.h"
#include "ParamRelatorio.h"

#include <functional>
#include <string>
#include <vector>

namespace zandoval {

// A font as the listing chooses it: the family name as given, the size in
// points and the two styles it uses.
struct Fonte
{
    std::string familia;
    double tamanho = 10;
    bool negrito = false;
    bool sublinhado = false;

    friend bool operator==(const Fonte&, const Fonte&) = default;
};

// A line of text is this many times its font's size high, on the pages and
// in every file drawn from them.
inline constexpr double kAlturaDaLinha = 1.2;

// One piece of text on a page: its left edge and baseline in report units
// (1/1.77 inch) from the page's left and top edges.
struct TextoPosicionado
{
    double x = 0;
    double y = 0;
    std::string texto; // UTF-8
    Fonte fonte;

    friend bool operator==(const TextoPosicionado&, const TextoPosicionado&) = default;
};

struct Pagina
{
    std::vector<TextoPosicionado> textos;
    friend bool operator==(const Pagina&, const Pagina&) = default;
};

// The device-independent description of a generated report: its pages and the
// paper they were laid out for. Every renderer draws from it, and it can be
// saved to a file and opened again.
struct DocumentoRelatorio
{
    static constexpr double kUnidadesPorPolegada = 1.77;

    std::string titulo;
    std::string papel = kPapelPadrao; // paper name as chosen
    // Its size, as the paper table has it.
    double larguraPolegadas = papelPorNome(papel).larguraPolegadas;
    double alturaPolegadas = papelPorNome(papel).alturaPolegadas;
    std::vector<Pagina> paginas;

    friend bool operator==(const DocumentoRelatorio&, const DocumentoRelatorio&) = default;

    // Paper size in inches for a paper name, by papelPorNome's rule (a name
    // no paper matches takes the default paper, A4).
    void definirPapel(const std::string& nome);

    // The snapshot file: a text format of our own, one line per item.
    std::string serializar() const;
    // Throws std::runtime_error when the text is not a snapshot.
    static DocumentoRelatorio desserializar(const std::string& texto);
};

// Told the number of each page as its generation starts (1 for the first);
// what it throws stops the generation.
using AoIniciarPagina = std::function<void(int)>;

// Points (1/72 inch) in report units, and back.
inline double pontosParaUnidades(double pontos)
{
    return pontos / 72.0 * DocumentoRelatorio::kUnidadesPorPolegada;
}
inline double unidadesParaPontos(double unidades)
{
    return unidades / DocumentoRelatorio::kUnidadesPorPolegada * 72.0;
}

} // namespace zandoval
