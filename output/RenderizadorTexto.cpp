/*
 * Writes each page's lines as plain text, with a form feed before every page but the first. Each
 * line starts with blanks for the gap from the page's margin to its first text; each text then
 * gets blanks for the gap since the previous text's end, and that end is estimated from its
 * character count.
 */
#include "Renderizadores.h"

#include "Brancos.h"
#include "LinhasDaPagina.h"
#include "Utf8.h"

namespace zandoval {

using namespace renderizacao;

std::string renderizarTexto(const DocumentoRelatorio& d)
{
    std::string s;
    for (std::size_t i = 0; i < d.paginas.size(); ++i) {
        if (i > 0) {
            s += '\f';
        }
        const double margem = margemDaPagina(d.paginas[i]);
        for (const auto& linha : linhasDaPagina(d.paginas[i])) {
            std::string texto = espacos(linha.front()->x - margem, linha.front()->fonte);
            double fim = linha.front()->x;
            for (const auto* t : linha) {
                texto += espacos(t->x - fim, t->fonte) + t->texto;
                // The end is x plus character count times larguraCaractere: a text at x 100 with 3
                // characters of width 6 ends at 118, and the next text's gap is measured from
                // there.
                fim =
                    t->x + static_cast<double>(tamanhoUtf8(t->texto)) * larguraCaractere(t->fonte);
            }
            texto.resize(semEspacosFinais(texto).size());
            s += texto + '\n';
        }
    }
    return s;
}

} // namespace zandoval
