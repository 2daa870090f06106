#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zandoval::teste {

// The middle of the times measured; of an even count, the mean of the middle two.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t meio = v.size() / 2;
    return v.size() % 2 ? v[meio] : (v[meio - 1] + v[meio]) / 2;
}

// The times measured in the order taken, two places each: " 1.40 1.41 1.36".
inline std::string emOrdem(const std::vector<double>& tempos)
{
    std::string sequencia;
    for (const double t : tempos) {
        char texto[16];
        std::snprintf(texto, sizeof texto, " %.2f", t);
        sequencia += texto;
    }
    return sequencia;
}

} // namespace zandoval::teste
