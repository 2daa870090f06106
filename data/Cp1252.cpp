#include "Cp1252.h"

#include "Utf8.h"

#include <algorithm>
#include <array>

namespace zandoval {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the range maps to itself.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the leading run of ASCII bytes.
std::size_t prefixoAscii(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) {
        ++i;
    }
    return i;
}

char byteCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t k = 0; k < kAltos.size(); ++k) {
        if (kAltos[k] == c) {
            return static_cast<char>(0x80 + k);
        }
    }
    return '?';
}

} // namespace

std::string paraCp1252(std::string_view utf8)
{
    // Most texts are plain ASCII, the same in both encodings: copied as they are.
    const std::size_t ascii = prefixoAscii(utf8);
    std::string saida(utf8.substr(0, ascii));
    if (ascii == utf8.size()) {
        return saida;
    }
    saida.reserve(utf8.size());
    for (std::size_t i = ascii; i < utf8.size();) {
        saida.push_back(byteCp1252(proximoCodigoUtf8(utf8, i)));
    }
    return saida;
}

std::string deCp1252(std::string_view bytes)
{
    const std::size_t ascii = prefixoAscii(bytes);
    std::string saida(bytes.substr(0, ascii));
    if (ascii == bytes.size()) {
        return saida;
    }
    saida.reserve(bytes.size() + bytes.size() / 8);
    bytes.remove_prefix(ascii);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            saida.push_back(ch);
        } else if (b < 0xA0) {
            anexarUtf8(saida, kAltos[b - 0x80u]);
        } else {
            anexarUtf8(saida, b);
        }
    }
    return saida;
}

bool daCp1252(char32_t c)
{
    return c <= 0xFF || std::find(kAltos.begin(), kAltos.end(), c) != kAltos.end();
}

} // namespace zandoval
