#include "Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace zandoval {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the range maps to itself.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void anexarUtf8(std::string& saida, char32_t c)
{
    if (c < 0x80) {
        saida.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        saida.push_back(static_cast<char>(0xC0 | (c >> 6)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        saida.push_back(static_cast<char>(0xE0 | (c >> 12)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        saida.push_back(static_cast<char>(0xF0 | (c >> 18)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes the code point at position i and advances i; returns U+FFFD for a
// malformed sequence (advancing by one byte).
char32_t proximoCodigo(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    char32_t minimo = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 1, c = b0 & 0x1Fu, minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2, c = b0 & 0x0Fu, minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3, c = b0 & 0x07u, minimo = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return c;
}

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
        saida.push_back(byteCp1252(proximoCodigo(utf8, i)));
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

bool utf8Valido(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t antes = i;
        const char32_t c = proximoCodigo(bytes, i);
        if (c == 0xFFFD && !(i - antes == 3 && bytes.substr(antes, 3) == "\xEF\xBF\xBD")) {
            return false;
        }
    }
    return true;
}

std::string maiusculasAscii(std::string_view texto)
{
    std::string saida(texto);
    for (char& c : saida) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return saida;
}

std::string_view semBrancosFinais(std::string_view texto)
{
    while (!texto.empty() && texto.back() == ' ') {
        texto.remove_suffix(1);
    }
    return texto;
}

namespace {

// Weights of the dictionary order. The primary weight of a character says
// which letter (or digit, blank, symbol) it is; the secondary, its accent; the
// tertiary, its case. A key never holds a zero byte but between its levels.
enum : unsigned char {
    kPesoBranco = 0x05,
    kPesoSimbolo = 0x08, // followed by the code point
    kPesoDigito = 0x40,  // 0x40 to 0x49
    kPesoLetra = 0x50,   // 0x50 to 0x69
    kPesoOutro = 0x70,   // followed by the code point: after the letters
};
enum Acento : unsigned char {
    kSem = 1,
    kAgudo,
    kGrave,
    kCircunflexo,
    kCaron,
    kAnel,
    kTrema,
    kTil,
    kCedilha,
    kBarra,
    kGancho,
    kOutroSinal,
};
enum Caixa : unsigned char {
    kMinuscula = 1,
    kMaiuscula,
    kVariante,          // ª, º, ¹, the no-break space
    kLigaduraMinuscula, // æ, œ, ß: after the letters they stand for
    kLigaduraMaiuscula,
};

struct Letra
{
    const char* base; // nullptr: not a letter
    Acento acento;
};

// U+00C0 to U+00DF; U+00E0 to U+00FF are their small letters, with ÷ for ×
// and ÿ for ß.
constexpr std::array<Letra, 32> kLatin1 = {{
    {"a", kGrave},       {"a", kAgudo}, {"a", kCircunflexo}, {"a", kTil},
    {"a", kTrema},       {"a", kAnel},  {"ae", kSem},        {"c", kCedilha},
    {"e", kGrave},       {"e", kAgudo}, {"e", kCircunflexo}, {"e", kTrema},
    {"i", kGrave},       {"i", kAgudo}, {"i", kCircunflexo}, {"i", kTrema},
    {"d", kOutroSinal},  {"n", kTil},   {"o", kGrave},       {"o", kAgudo},
    {"o", kCircunflexo}, {"o", kTil},   {"o", kTrema},       {nullptr, kSem},
    {"o", kBarra},       {"u", kGrave}, {"u", kAgudo},       {"u", kCircunflexo},
    {"u", kTrema},       {"y", kAgudo}, {"th", kSem},        {"ss", kSem},
}};

struct Pesos
{
    std::string primario;
    std::string secundario;
    std::string terciario;

    void letras(std::string_view base, Acento acento, Caixa caixa)
    {
        for (const char l : base) {
            primario.push_back(static_cast<char>(kPesoLetra + (l - 'a')));
            secundario.push_back(static_cast<char>(acento));
            terciario.push_back(static_cast<char>(caixa));
        }
    }
    void unidade(unsigned char peso, Caixa caixa = kMinuscula)
    {
        primario.push_back(static_cast<char>(peso));
        secundario.push_back(static_cast<char>(kSem));
        terciario.push_back(static_cast<char>(caixa));
    }
    // A class weight and the code point, in three bytes of seven bits plus 1.
    void porCodigo(unsigned char classe, char32_t c)
    {
        unidade(classe);
        for (const int desloca : {14, 7, 0}) {
            primario.push_back(static_cast<char>(((c >> desloca) & 0x7Fu) + 1u));
        }
    }
};

bool daCp1252(char32_t c)
{
    return c <= 0xFF || std::find(kAltos.begin(), kAltos.end(), c) != kAltos.end();
}

void pesar(char32_t c, Pesos& p)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return; // control characters: only the exact bytes see them
    }
    if (c == ' ' || c == 0xA0) {
        p.unidade(kPesoBranco, c == ' ' ? kMinuscula : kVariante);
    } else if (c >= '0' && c <= '9') {
        p.unidade(static_cast<unsigned char>(kPesoDigito + (c - '0')));
    } else if (c == 0xB9 || c == 0xB2 || c == 0xB3) { // ¹ ² ³
        p.unidade(static_cast<unsigned char>(kPesoDigito + (c == 0xB9 ? 1 : c - 0xB0)), kVariante);
    } else if (c >= 'a' && c <= 'z') {
        p.letras(std::string(1, static_cast<char>(c)), kSem, kMinuscula);
    } else if (c >= 'A' && c <= 'Z') {
        p.letras(std::string(1, static_cast<char>(c - 'A' + 'a')), kSem, kMaiuscula);
    } else if (c == 0xAA || c == 0xBA) { // ª º
        p.letras(c == 0xAA ? "a" : "o", kSem, kVariante);
    } else if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
        const bool maiuscula = c < 0xE0 && c != 0xDF;
        const Letra l = c == 0xFF ? Letra{"y", kTrema} : kLatin1[(c - 0xC0) % 32];
        const bool ligadura = l.base[1] != '\0';
        p.letras(l.base, l.acento,
                 ligadura ? (maiuscula ? kLigaduraMaiuscula : kLigaduraMinuscula)
                          : (maiuscula ? kMaiuscula : kMinuscula));
    } else if (c == 0x160 || c == 0x161 || c == 0x17D || c == 0x17E) { // Š š Ž ž
        p.letras(c < 0x17D ? "s" : "z", kCaron, c == 0x160 || c == 0x17D ? kMaiuscula : kMinuscula);
    } else if (c == 0x178) { // Ÿ
        p.letras("y", kTrema, kMaiuscula);
    } else if (c == 0x152 || c == 0x153) { // Œ œ
        p.letras("oe", kSem, c == 0x152 ? kLigaduraMaiuscula : kLigaduraMinuscula);
    } else if (c == 0x192) { // ƒ
        p.letras("f", kGancho, kMinuscula);
    } else if (daCp1252(c) && c != 0xB5) {
        p.porCodigo(kPesoSimbolo, c);
    } else {
        p.porCodigo(kPesoOutro, c); // µ and what Windows-1252 cannot hold
    }
}

} // namespace

std::string chaveDicionario(std::string_view utf8)
{
    Pesos p;
    for (std::size_t i = 0; i < utf8.size();) {
        pesar(proximoCodigo(utf8, i), p);
    }
    return p.primario + '\0' + p.secundario + '\0' + p.terciario;
}

bool antesNoDicionario(std::string_view a, std::string_view b)
{
    const std::string ka = chaveDicionario(a);
    const std::string kb = chaveDicionario(b);
    return ka != kb ? ka < kb : a < b;
}

std::size_t tamanhoUtf8(std::string_view texto)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < texto.size();) {
        proximoCodigo(texto, i);
        ++n;
    }
    return n;
}

std::string prefixoUtf8(std::string_view texto, std::size_t n)
{
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < texto.size(); ++k) {
        proximoCodigo(texto, i);
    }
    return std::string(texto.substr(0, i));
}

std::string textoVisivel(std::string_view texto)
{
    std::string visivel;
    visivel.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t inicio = i;
        const char32_t c = proximoCodigo(texto, i);
        char escape[8] = {};
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        }
        if (escape[0] != 0) {
            visivel += escape;
        } else {
            visivel.append(texto.substr(inicio, i - inicio));
        }
    }
    return visivel;
}

} // namespace zandoval
