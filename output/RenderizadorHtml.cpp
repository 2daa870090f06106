#include "Renderizadores.h"

#include "LinhasDaPagina.h"

namespace zandoval {

using namespace renderizacao;

namespace {

std::string html(const std::string& s)
{
    std::string r;
    for (const char c : s) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        default:
            r += c;
        }
    }
    return r;
}

// The listing's paper for CSS: the @page size and the sheet's width and height.
struct PapelCss
{
    std::string nome;
    std::string largura;
    std::string altura;
};

PapelCss papelCss(const DocumentoRelatorio& d)
{
    if (const Papel* p = papelDaLista(d.papel)) {
        return {p->tamanhoCss, p->larguraCss, p->alturaCss};
    }
    const std::string l = numero(d.larguraPolegadas) + "in";
    const std::string a = numero(d.alturaPolegadas) + "in";
    return {l + " " + a, l, a};
}

} // namespace

std::string renderizarHtml(const DocumentoRelatorio& d)
{
    const PapelCss papel = papelCss(d);
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        html(d.titulo) +
        "</title>\n<style>\n"
        "@page { size: " +
        papel.nome +
        "; margin: 0; }\n"
        "body { background: #ddd; margin: 0; padding: 1em 0; }\n"
        ".pagina { position: relative; background: #fff; margin: 0 auto 1em auto; "
        "box-shadow: 0 1px 4px #888; width: " +
        numero(d.larguraPolegadas) + "in; height: " + numero(d.alturaPolegadas) +
        "in; overflow: hidden; }\n"
        ".linha { position: absolute; white-space: pre; line-height: 1; "
        "font-family: 'Lucida Console', 'DejaVu Sans Mono', 'Courier New', monospace; }\n"
        "b { font-weight: bold; } u { text-decoration: underline; }\n"
        // Printed, each page of the listing is one sheet of its paper, without
        // the screen's grey band, shadow and gaps.
        "@media print {\n"
        "  body { background: none; padding: 0; }\n"
        "  .pagina { margin: 0; box-shadow: none; width: " +
        papel.largura + "; height: " + papel.altura +
        "; break-after: page; page-break-after: always; }\n"
        "  .pagina:last-child { break-after: auto; page-break-after: auto; }\n"
        "}\n"
        "</style>\n</head>\n<body>\n";
    for (const auto& p : d.paginas) {
        s += "<div class=\"pagina\">\n";
        for (const auto& linha : linhasDaPagina(p)) {
            const auto* primeiro = linha.front();
            // The line's box starts at its ascent above the baseline. It has
            // the size of its text, or the page's default size would set a
            // taller line and push the baseline down.
            s += "<div class=\"linha\" style=\"left: " +
                 numero(primeiro->x / DocumentoRelatorio::kUnidadesPorPolegada) + "in; top: calc(" +
                 numero(primeiro->y / DocumentoRelatorio::kUnidadesPorPolegada) + "in - " +
                 numero(primeiro->fonte.tamanho * 0.8) +
                 "pt); font-size: " + numero(primeiro->fonte.tamanho) + "pt;\">";
            for (const auto* t : linha) {
                std::string trecho = html(t->texto);
                if (t->fonte.sublinhado) {
                    trecho = "<u>" + trecho + "</u>";
                }
                if (t->fonte.negrito) {
                    trecho = "<b>" + trecho + "</b>";
                }
                s += "<span style=\"font-size: " + numero(t->fonte.tamanho) + "pt\">" + trecho +
                     "</span>";
            }
            s += "</div>\n";
        }
        s += "</div>\n";
    }
    return s + "</body>\n</html>\n";
}

} // namespace zandoval
