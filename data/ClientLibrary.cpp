#include "ClientLibrary.h"

#include "Arquivos.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"

#include <firebird/Interface.h>

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zandoval {

namespace {

constexpr const char* kSuiteFileName = "GDS32.DLL";

#ifdef _WIN32
constexpr const char* kPlatformDefault = "fbclient.dll";
#else
constexpr const char* kPlatformDefault = "libfbclient.so.2";
#endif

bool terminaCom(const std::string& s, const std::string& fim)
{
    if (s.size() < fim.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fim.size(); ++i) {
        const auto a = static_cast<unsigned char>(s[s.size() - fim.size() + i]);
        const auto b = static_cast<unsigned char>(fim[i]);
        if (std::toupper(a) != std::toupper(b)) {
            return false;
        }
    }
    return true;
}

// Libraries stay loaded until the process ends: a connection's interfaces point
// into them, and unloading the client library at exit races with its own
// shutdown threads.
std::map<std::string, std::weak_ptr<ClientLibrary>>& carregadas()
{
    static auto* mapa = new std::map<std::string, std::weak_ptr<ClientLibrary>>;
    return *mapa;
}

// Guards carregadas().
std::mutex& travaCarregadas()
{
    static std::mutex trava;
    return trava;
}

// The address of one of a loaded library's entry points; null when it has none.
#ifdef _WIN32
void* simbolo(HMODULE biblioteca, const char* nome)
{
    return reinterpret_cast<void*>(GetProcAddress(biblioteca, nome));
}
#else
void* simbolo(void* biblioteca, const char* nome)
{
    return dlsym(biblioteca, nome);
}
#endif

} // namespace

std::string ClientLibrary::platformPath(const std::string& vendorLib)
{
    const bool nomeSemPasta = vendorLib.size() == std::string(kSuiteClientLibrary).size() &&
                              terminaCom(vendorLib, kSuiteClientLibrary);
    if (vendorLib.empty() || nomeSemPasta) {
        return kPlatformDefault;
    }
#ifdef _WIN32
    return vendorLib;
#else
    std::string pasta = vendorLib;
    if (terminaCom(pasta, kSuiteFileName)) {
        pasta.resize(pasta.size() - std::string(kSuiteFileName).size());
    }
    while (!pasta.empty() && (pasta.back() == '\\' || pasta.back() == '/')) {
        pasta.pop_back();
    }
    return pasta + "/" + kPlatformDefault;
#endif
}

std::shared_ptr<ClientLibrary> ClientLibrary::load(const std::string& vendorLib)
{
    const std::lock_guard guarda(travaCarregadas());
    const std::string caminho = platformPath(vendorLib);
    if (auto existente = carregadas()[caminho].lock()) {
        return existente;
    }
    // The name is UTF-8, as every text of the program; the loader takes it as a
    // file name.
    const std::filesystem::path arquivo = caminhoUtf8(caminho);
#ifdef _WIN32
    // A library named by its full path is loaded from there, and the libraries
    // it needs are looked for beside it first (the client library brings its
    // own runtime). A bare name is looked for where Windows looks.
    HMODULE handle = arquivo.is_absolute()
                         ? LoadLibraryExW(arquivo.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                         : LoadLibraryW(arquivo.c_str());
    if (!handle) {
        throw DatabaseError("Não foi possível carregar a biblioteca cliente do banco de dados \"" +
                            caminho + "\" (erro " + std::to_string(GetLastError()) + ").");
    }
#else
    void* handle = dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw DatabaseError("Não foi possível carregar a biblioteca cliente do banco de dados \"" +
                            caminho + "\": " + dlerror());
    }
#endif
    using Entrada = Firebird::IMaster* (*)();
    auto entrada = reinterpret_cast<Entrada>(simbolo(handle, "fb_get_master_interface"));
    if (!entrada) {
        throw DatabaseError("A biblioteca \"" + caminho +
                            "\" não é uma biblioteca cliente do Firebird.");
    }
    std::shared_ptr<ClientLibrary> lib(
        new ClientLibrary(caminho, reinterpret_cast<void*>(handle), entrada()));
    using SqlState = void (*)(char*, const std::intptr_t*);
    lib->m_sqlState = reinterpret_cast<SqlState>(simbolo(handle, "fb_sqlstate"));
    carregadas()[caminho] = lib;
    // Keep one reference for the life of the process (see carregadas()).
    static auto* vivas = new std::vector<std::shared_ptr<ClientLibrary>>;
    vivas->push_back(lib);
    return lib;
}

std::string ClientLibrary::sqlState(Firebird::IUtil* util, const std::intptr_t* status)
{
    std::shared_ptr<ClientLibrary> lib;
    {
        const std::lock_guard guarda(travaCarregadas());
        for (const auto& [caminho, fraca] : carregadas()) {
            auto l = fraca.lock();
            if (l && l->m_master->getUtilInterface() == util) {
                lib = std::move(l);
                break;
            }
        }
    }
    if (!lib || !lib->m_sqlState || !status) {
        return {};
    }
    char estado[8] = {};
    lib->m_sqlState(estado, status);
    return estado;
}

ClientLibrary::ClientLibrary(std::string path, void* handle, Firebird::IMaster* master)
    : m_path(std::move(path))
    , m_handle(handle)
    , m_master(master)
{
}

ClientLibrary::~ClientLibrary() = default;

} // namespace zandoval
