#include "ComparacaoTexto.h"

#include "Cp1252.h"
#include "Utf8.h"

#include <array>

namespace zandoval {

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
        pesar(proximoCodigoUtf8(utf8, i), p);
    }
    return p.primario + '\0' + p.secundario + '\0' + p.terciario;
}

bool antesNoDicionario(std::string_view a, std::string_view b)
{
    const std::string ka = chaveDicionario(a);
    const std::string kb = chaveDicionario(b);
    return ka != kb ? ka < kb : a < b;
}

std::string chaveSemAcentos(std::string_view utf8)
{
    std::string chave;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = proximoCodigoUtf8(utf8, i);
        if (c == U' ' || c == U'\t' || c == 0xA0) {
            continue;
        }
        if (c >= U'A' && c <= U'Z') {
            chave += static_cast<char>(c - U'A' + U'a');
        } else if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
            chave += c == 0xFF ? "y" : kLatin1[(c - 0xC0) % 32].base;
        } else {
            anexarUtf8(chave, c);
        }
    }
    return chave;
}

} // namespace zandoval
