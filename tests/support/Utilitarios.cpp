/*
 * Test helpers that capture a shell command's standard output, read a whole file as bytes, and
 * turn extracted text into normalised, non-empty lines so two programs' texts can be compared line
 * by line.
 */
#include "Utilitarios.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace zandoval::teste {

std::string comando(const std::string& linha)
{
    std::string saida;
    // When popen fails, the result is an empty string and no error is reported.
    if (FILE* p = popen(linha.c_str(), "r")) {
        char b[4096];
        std::size_t n;
        // Reads in chunks until fread returns 0, so output of any length, embedded zero bytes
        // included, is kept whole.
        while ((n = std::fread(b, 1, sizeof b, p)) > 0) {
            saida.append(b, n);
        }
        pclose(p);
    }
    return saida;
}

std::string lerArquivo(const std::filesystem::path& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> linhasLidas(const std::string& texto)
{
    static const std::regex brancos("\xC2\xA0|\xE2\x80[\x80-\x8A]|\xE2\x80\xAF|\xE2\x81\x9F|"
                                    "\xE3\x80\x80");
    static const std::regex marca("\xEF\xBB\xBF");
    const std::string limpo =
        std::regex_replace(std::regex_replace(texto, marca, ""), brancos, " ");
    std::vector<std::string> r;
    std::stringstream s(limpo);
    std::string l;
    while (std::getline(s, l)) {
        std::string c;
        for (const char ch : l) {
            if (ch == '\f' || ch == '\r') {
                continue;
            }
            // Dropping a space at the start or after another space trims leading blanks and
            // collapses runs, e.g. "  a   b " builds "a b ", and the loop below removes the last
            // space; tabs stay as they are.
            if (ch == ' ' && (c.empty() || c.back() == ' ')) {
                continue;
            }
            c += ch;
        }
        while (!c.empty() && c.back() == ' ') {
            c.pop_back();
        }
        if (!c.empty()) {
            r.push_back(c);
        }
    }
    return r;
}

} // namespace zandoval::teste
