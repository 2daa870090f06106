/*
 * Finds a column's position by name, comparing case-insensitively in ASCII, and reads a row's
 * value through that lookup.
 */
#include "Rows.h"

#include <stdexcept>

namespace zandoval {

namespace {
bool iguaisSemCaixa(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Only a to z are folded, 32 being the ASCII gap between the cases. Any other byte,
        // including those of accented letters, must match exactly.
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 32);
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 32);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}
} // namespace

int ColumnNames::indexOf(std::string_view name) const
{
    // A linear scan: when names repeat, ignoring case, the first one wins.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (iguaisSemCaixa(m_names[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::size_t ColumnNames::at(std::string_view name) const
{
    const int i = indexOf(name);
    if (i < 0) {
        throw std::out_of_range("coluna desconhecida: " + std::string(name));
    }
    return static_cast<std::size_t>(i);
}

const Value& RowSet::at(std::size_t row, std::string_view column) const
{
    return rows.at(row).at(columns->at(column));
}

} // namespace zandoval
