/*
 * Maps a layout option, given as a pointer to a string member of LayoutListagem, to the object
 * name of the control that holds it. It finds the name by a linear search of a fixed table.
 */
#include "ControlesLayout.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace zandoval {

const std::string& nomeDoControle(std::string LayoutListagem::*campo)
{
    using L = LayoutListagem;
    // The table is static, so the returned reference stays valid after the call.
    static const std::vector<std::pair<std::string L::*, std::string>> controles = {
        {&L::LinesPerPage, "ComboBox15"},    {&L::PaperName, "ComboBox7"},
        {&L::TitleFontName, "ComboBox9"},    {&L::TitleFontSize, "ComboBox10"},
        {&L::TitleUnderline, "ComboBox6"},   {&L::TitleBold, "ComboBox8"},
        {&L::TitleLeftMargin, "Edit2"},      {&L::ColumnTitleUnderline, "ComboBox13"},
        {&L::ColumnTitleBold, "ComboBox14"}, {&L::BodyFontName, "ComboBox11"},
        {&L::BodyFontSize, "ComboBox12"},    {&L::BodyTopMargin, "Edit4"},
        {&L::BodyLeftMargin, "Edit3"},       {&L::ByPeriod, "ComboBox3"},
    };
    for (const auto& [c, nome] : controles) {
        if (c == campo) {
            return nome;
        }
    }
    throw std::out_of_range("nenhum controle guarda esta opção de layout");
}

} // namespace zandoval
