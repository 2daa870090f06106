#pragma once

#include <algorithm>
#include <vector>

namespace zandoval::teste {

// The middle of the times measured; of an even count, the mean of the middle two.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t meio = v.size() / 2;
    return v.size() % 2 ? v[meio] : (v[meio - 1] + v[meio]) / 2;
}

} // namespace zandoval::teste
