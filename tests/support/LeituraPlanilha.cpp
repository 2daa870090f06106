/*
 * Runs the spreadsheet reader named by ZANDOVAL_LER_PLANILHA through the shell and splits its
 * output into records: one per line, with fields at 0x1F and backslash escapes undone. lerXlsx
 * folds the records into a Leitura, keying cells, widths and hidden columns by "sheet!ref" and
 * gathering chart records by chart name.
 */
#include "LeituraPlanilha.h"

#include "Utilitarios.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zandoval::teste {

const Celula& Leitura::operator[](const std::string& ref) const
{
    // An unknown reference yields one shared empty Celula, so reading never inserts into the map.
    static const Celula vazia;
    const auto it = celulas.find(ref);
    return it == celulas.end() ? vazia : it->second;
}

namespace {

// A word for the shell, whatever it holds (an apostrophe in a folder's name).
std::string argumento(const std::string& t)
{
    std::string r = "'";
    for (const char c : t) {
        // Each apostrophe becomes '\'' (close the quote, an escaped quote, reopen), so a'b is
        // passed as 'a'\''b', which the shell reads as one word.
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return r + "'";
}

// A field as the reader wrote it, its escapes undone.
std::string campo(const std::string& t)
{
    std::string r;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\' || i + 1 == t.size()) {
            r += t[i];
            continue;
        }
        switch (t[++i]) {
        case 'n':
            r += '\n';
            break;
        case 'r':
            r += '\r';
            break;
        case 'u':
            r += '\x1f';
            break;
        default:
            r += t[i];
        }
    }
    return r;
}

} // namespace

std::string textoLido(const std::string& modo, const std::filesystem::path& arquivo)
{
    // The reader's errors go to the test's standard error, not among the records.
    return comando(ZANDOVAL_LER_PLANILHA " " + modo + " " + argumento(arquivo.string()));
}

std::vector<std::vector<std::string>> registros(const std::string& modo,
                                                const std::filesystem::path& arquivo)
{
    const std::string saida = textoLido(modo, arquivo);
    std::vector<std::vector<std::string>> r;
    std::istringstream linhas(saida);
    std::string linha;
    while (std::getline(linhas, linha)) {
        std::vector<std::string> campos;
        std::size_t i = 0;
        // k separators give k+1 fields, the last one taken after the loop. An empty line still
        // gives one empty field, so r[0][0] exists whenever r is nonempty.
        for (std::size_t j; (j = linha.find('\x1f', i)) != std::string::npos; i = j + 1) {
            campos.push_back(campo(linha.substr(i, j - i)));
        }
        campos.push_back(campo(linha.substr(i)));
        r.push_back(std::move(campos));
    }
    if (r.empty() || (r[0][0] != "folhas" && r[0][0] != "registro" && r[0][0] != "papel" &&
                      r[0][0] != "ativa")) {
        // The failure is not fatal: the records are still returned.
        ADD_FAILURE() << "the reader failed (its message is on standard error):\n" << saida;
    }
    return r;
}

Leitura lerXlsx(const std::filesystem::path& arquivo)
{
    Leitura l;
    for (const auto& r : registros("xlsx", arquivo)) {
        if (r[0] == "folhas") {
            l.folhas.assign(r.begin() + 1, r.end());
        } else if (r[0] == "celula" && r.size() == 6) {
            l.celulas[r[1] + "!" + r[2]] = {r[3], r[4], r[5]};
        } else if (r[0] == "largura" && r.size() == 5) {
            l.larguras[r[1] + "!" + r[2]] = std::stod(r[3]);
            if (r[4] == "True") {
                l.ocultas.insert(r[1] + "!" + r[2]);
            }
        } else if (r[0] == "condicional" && r.size() >= 4) {
            l.condicionais[r[1]].push_back({r[2], r[3], r.size() > 4 ? r[4] : ""});
        } else if (r[0] == "grafico" && r.size() >= 4) {
            Grafico& g = l.graficos[r[1]];
            if (r[2] == "folha") {
                g.folha = r[3];
            } else if (r[2] == "tipo") {
                g.tipo = r[3];
            } else if (r[2] == "titulo") {
                g.titulo = r[3];
            } else if (r[2] == "eixo") {
                g.eixos.push_back(r[3]);
            } else if (r[2] == "formato_eixo") {
                g.formatosEixos.push_back(r[3]);
            } else if (r[2] == "formato_rotulos") {
                g.formatosRotulos.push_back(r[3]);
            } else if (r[2] == "serie") {
                g.folhasDosDados.insert(r[3]);
                g.folhasDosDados.insert(r[4]);
            } else if (r[2] == "faixas") {
                // Each "faixas" record opens a new group of points, and each "barra" goes into the
                // bars and into the latest group; a bar met before any "faixas" goes into the bars
                // only.
                g.faixas.emplace_back(r.begin() + 3, r.end());
                g.pontos.emplace_back();
            } else if (r[2] == "barra") {
                g.barras.emplace_back(r[3], r[4]);
                if (!g.pontos.empty()) {
                    g.pontos.back().emplace_back(r[3], r[4]);
                }
            }
        }
    }
    return l;
}

std::string partesPlanilha(const std::filesystem::path& arquivo,
                           const std::vector<std::string>& prefixos)
{
    std::string c = ZANDOVAL_LER_PLANILHA " partes " + argumento(arquivo.string());
    for (const auto& p : prefixos) {
        c += " " + argumento(p);
    }
    return comando(c);
}

} // namespace zandoval::teste
