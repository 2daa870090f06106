/*
 * Answers the platform's questions from the operating system: the logon name and executable folder
 * come from Windows wide-character calls or POSIX, and suite paths are mapped under /etc/quindale
 * off Windows. Messages and error reports go to standard error. UTF-16 results reach the program
 * as UTF-8 through deUtf16, which also converts the command-line arguments.
 */
#include "PlataformaSistema.h"

#include "Arquivos.h"
#include "CaminhosBanco.h"
#include "Utf8.h"

#include <cctype>
#include <iostream>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace zandoval {

std::string quebrasDeLinha(const std::string& texto)
{
    std::string s = texto;
    for (char& c : s) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return s;
}

std::string deUtf16(std::u16string_view utf16)
{
    std::string s;
    s.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is consumed.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        anexarUtf8(s, c);
    }
    return s;
}

std::string PlataformaSistema::usuarioLogado()
{
#ifdef _WIN32
    // Room for the longest logon name Windows allows (UNLEN) and the zero.
    wchar_t nome[257];
    DWORD n = 257;
    // On success n counts the terminating zero, so only n - 1 characters are kept; a failure gives
    // an empty name.
    if (!GetUserNameW(nome, &n) || n == 0) {
        return {};
    }
    return deUtf16(std::u16string(nome, nome + (n - 1)));
#else
    // The account of the process, not the environment: the program reads no
    // environment variables.
    const passwd* pw = getpwuid(geteuid());
    return pw ? std::string(pw->pw_name) : std::string();
#endif
}

std::filesystem::path PlataformaSistema::pastaExecutavel()
{
#ifdef _WIN32
    // The buffer grows until the whole path fits: a folder may be longer than
    // MAX_PATH.
    std::vector<wchar_t> caminho(MAX_PATH);
    for (;;) {
        const DWORD tamanho = static_cast<DWORD>(caminho.size());
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), tamanho);
        if (n == 0) {
            return {};
        }
        // A result equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats.
        if (n < tamanho) {
            return std::filesystem::path(std::wstring(caminho.data(), n)).parent_path();
        }
        caminho.resize(caminho.size() * 2);
    }
#else
    // read_symlink throws filesystem_error when the link cannot be read.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

std::vector<std::string> argumentosUtf8([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
    std::vector<std::string> argumentos;
#ifdef _WIN32
    int n = 0;
    // A failed split leaves the list empty; the array comes from the system and is released with
    // LocalFree.
    if (wchar_t** v = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) {
            argumentos.push_back(deUtf16(std::u16string(v[i], v[i] + wcslen(v[i]))));
        }
        LocalFree(v);
    }
#else
    for (int i = 0; i < argc; ++i) {
        argumentos.emplace_back(argv[i]);
    }
#endif
    return argumentos;
}

std::filesystem::path PlataformaSistema::caminhoLocal(std::string_view caminhoWindows)
{
    const std::string raiz = std::string(kPastaSuite) + "\\";
    std::string resto(caminhoWindows);
    // The root prefix is compared with the given path lowered character by character and dropped
    // only when every character matches; a path outside it keeps all of it below /etc/quindale.
    bool naRaiz = resto.size() >= raiz.size();
    for (std::size_t i = 0; naRaiz && i < raiz.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(resto[i])));
        naRaiz = c == raiz[i];
    }
    if (naRaiz) {
        resto.erase(0, raiz.size());
    }
    for (char& c : resto) {
        if (c == '\\') {
            c = '/';
        }
    }
    return std::filesystem::path("/etc/quindale") / caminhoUtf8(resto);
}

std::filesystem::path PlataformaSistema::arquivoDaSuite(std::string_view caminhoWindows)
{
#ifdef _WIN32
    return caminhoUtf8(caminhoWindows);
#else
    return caminhoLocal(caminhoWindows);
#endif
}

void PlataformaSistema::mostrarMensagem(const std::string& texto)
{
    std::cerr << quebrasDeLinha(texto) << std::endl;
}

void PlataformaSistema::relatarErro(const std::string& texto)
{
    // Unlike messages, error reports keep their text as given, after an "Erro: " prefix.
    std::cerr << "Erro: " << texto << std::endl;
}

} // namespace zandoval
