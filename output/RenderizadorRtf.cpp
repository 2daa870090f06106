#include "Renderizadores.h"

#include "Cp1252.h"
#include "FontesQt.h"
#include "LinhasDaPagina.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace zandoval {

using namespace renderizacao;

namespace {

// Text for an RTF file, in code page 1252. In a run of blanks every blank
// after the first is set apart by an empty group: LibreOffice reads a run of
// blanks as blanks and six-per-em spaces, which doubles its width.
std::string rtf(const std::string& utf8)
{
    std::string r;
    char anterior = 0;
    for (const char ch : paraCp1252(utf8)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' && anterior == ' ') {
            r += "{} ";
        } else if (c == '\\' || c == '{' || c == '}') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c >= 0x80) {
            char b[8];
            std::snprintf(b, sizeof b, "\\'%02x", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
        anterior = ch;
    }
    return r;
}

} // namespace

std::string renderizarRtf(const DocumentoRelatorio& d)
{
    // The font table names the families the listing was laid out with here.
    std::map<std::string, FamiliaUsada> usadas;
    std::map<std::string, int> indices;
    std::string tabela;
    for (const auto& p : d.paginas) {
        for (const auto& t : p.textos) {
            if (usadas.count(t.fonte.familia)) {
                continue;
            }
            const FamiliaUsada u = familiaUsada(t.fonte);
            usadas.emplace(t.fonte.familia, u);
            if (indices.emplace(u.familia, static_cast<int>(indices.size())).second) {
                // \fmodern\fprq1: a fixed-pitch family, which a word processor
                // substitutes with another fixed-pitch font where it lacks it.
                tabela += "{\\f" + std::to_string(indices[u.familia]) +
                          (u.larguraFixa ? "\\fmodern\\fprq1" : "\\fnil\\fprq2") + "\\fcharset0 " +
                          rtf(u.familia) + ";}";
            }
        }
    }
    const auto indice = [&](const Fonte& f) { return indices[usadas.at(f.familia).familia]; };

    // Positions in twips. A line of exact height h has its baseline h less
    // the font's descent below its top, as the engine lays its lines out.
    MetricasQt metricas;
    const auto twips = [](double pontos) { return std::lround(pontos * 20); };
    const auto baseline = [&](const TextoPosicionado& t) { return twips(unidadesParaPontos(t.y)); };
    const auto descendente = [&](const Fonte& f) { return twips(metricas.descendente(f)); };
    const auto alturaLinha = [&](const Fonte& f) { return twips(kAlturaDaLinha * f.tamanho); };

    // The page margins carry the listing's: the left one is where its leftmost
    // text starts, the top one is the top of each page's first line. Word
    // processors drop the space before a paragraph after a page break, so
    // the first line of a page is placed by the margin alone.
    long esquerda = -1;
    long topo = -1;
    for (const auto& p : d.paginas) {
        if (p.textos.empty()) {
            continue;
        }
        const long x = twips(unidadesParaPontos(margemDaPagina(p)));
        const auto& primeiro = *linhasDaPagina(p).front().front();
        const long t =
            baseline(primeiro) + descendente(primeiro.fonte) - alturaLinha(primeiro.fonte);
        esquerda = esquerda < 0 ? x : std::min(esquerda, x);
        topo = topo < 0 ? t : std::min(topo, t);
    }
    esquerda = std::max(0L, esquerda);
    topo = std::max(0L, topo);

    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl" + tabela + "}\n";
    s += "\\paperw" + std::to_string(std::lround(d.larguraPolegadas * 1440)) + "\\paperh" +
         std::to_string(std::lround(d.alturaPolegadas * 1440)) + "\\margl" +
         std::to_string(esquerda) + "\\margr0\\margt" + std::to_string(topo) + "\\margb0\n";
    for (std::size_t i = 0; i < d.paginas.size(); ++i) {
        long fim = topo; // the bottom of the previous line
        bool primeira = true;
        for (const auto& linha : linhasDaPagina(d.paginas[i])) {
            const auto& t = *linha.front();
            // The line's height and the space before it put its baseline where
            // the listing has it, whatever the previous line's font.
            const long total = baseline(t) + descendente(t.fonte) - fim;
            long altura = primeira ? total : std::min(total, alturaLinha(t.fonte));
            altura = std::max(altura, 20L);
            const long antes = std::max(0L, total - altura);
            fim += antes + altura;
            s += std::string("\\pard\\plain") + (i > 0 && primeira ? "\\pagebb" : "") + "\\sb" +
                 std::to_string(antes) + "\\sa0\\sl-" + std::to_string(altura) + "\\slmult0\\li" +
                 std::to_string(twips(unidadesParaPontos(t.x)) - esquerda) + " ";
            primeira = false;
            for (const auto* r : linha) {
                s += "{\\f" + std::to_string(indice(r->fonte)) + "\\fs" +
                     std::to_string(std::lround(r->fonte.tamanho * 2)) +
                     (r->fonte.negrito ? "\\b" : "") + (r->fonte.sublinhado ? "\\ul" : "") + " " +
                     rtf(r->texto) + "}";
            }
            s += "\\par\n";
        }
    }
    return s + "}\n";
}

} // namespace zandoval
