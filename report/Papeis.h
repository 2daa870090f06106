// The papers the outputs lay pages out on: each paper's size, how the files
// name it (CSS, a spreadsheet's paper code), and the one rule that turns a
// paper's name into a paper.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zandoval {

// A paper the listing can be laid out on: its name as offered and chosen
// (nomesDosPapeis), its size in inches as the page description records it,
// and how the files name it: the CSS page size with the sheet's width and
// height, and the paper code of a spreadsheet's page setup (0: none, the
// reader's default).
struct Papel
{
    std::string nome;
    double larguraPolegadas;
    double alturaPolegadas;
    std::string tamanhoCss = {};
    std::string larguraCss = {};
    std::string alturaCss = {};
    int codigoPlanilha = 0;
};
// Every paper the listing offers, in the order offered; the first is the
// default (kPapelPadrao).
const std::vector<Papel>& papeis();
// Their names, in that order.
const std::vector<std::string>& nomesDosPapeis();

// The one rule that turns a paper name into a paper, for the printer and for
// every file: the first of `nomes` that contains `papel`, ignoring case ("A4"
// takes "A4 Small" when it comes before "A4", "letter" takes "Letter"); none
// when no name matches or `papel` is empty (an empty name would otherwise
// match the first paper of any list).
std::optional<std::size_t> escolherPapel(const std::vector<std::string>& nomes,
                                         const std::string& papel);
// The paper of a name among papeis() by that rule; the default paper
// (kPapelPadrao, the first) when none matches.
const Papel& papelPorNome(const std::string& nome);
// The paper among papeis() named exactly `nome`; none for any other paper (a
// printer's own).
const Papel* papelDaLista(const std::string& nome);

} // namespace zandoval
