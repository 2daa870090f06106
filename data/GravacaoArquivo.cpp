#include "GravacaoArquivo.h"

#include "Arquivos.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zandoval {

namespace fs = std::filesystem;

namespace {

std::error_code erroDoSistema(int numero)
{
    return {numero, std::generic_category()};
}

// The last error of a C library call.
std::error_code ultimoErro()
{
    return erroDoSistema(errno ? errno : EIO);
}

// The C library's file calls, by their names on each system.
#ifdef _WIN32
int abrir(const fs::path& p, int modo)
{
    return _wopen(p.c_str(), modo | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int fechar(int fd)
{
    return _close(fd);
}
int sincronizar(int fd)
{
    return _commit(fd);
}
int escreverParte(int fd, const char* dados, std::size_t tamanho)
{
    return _write(fd, dados, static_cast<unsigned>(tamanho));
}
constexpr int kCriarNovo = _O_CREAT | _O_EXCL | _O_WRONLY;
constexpr int kEscrita = _O_WRONLY;
constexpr int kSubstituir = _O_WRONLY | _O_TRUNC;

// The reason of a Windows system error code, as the errno value that says
// the same to the user; 0 for a code the program does not recognise.
int errnoDoWindows(DWORD codigo)
{
    // ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
    constexpr DWORD kCotaExcedida = 1295;
    static constexpr std::pair<DWORD, int> kEquivalentes[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_INVALID_DRIVE, ENOENT},
        {ERROR_BAD_NETPATH, ENOENT},
        {ERROR_DIRECTORY, ENOTDIR},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_NETWORK_ACCESS_DENIED, EACCES},
        {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_DISK_FULL, ENOSPC},
        {kCotaExcedida, ENOSPC},
        {ERROR_SHARING_VIOLATION, EBUSY},
        {ERROR_LOCK_VIOLATION, EBUSY},
        {ERROR_USER_MAPPED_FILE, EBUSY},
    };
    for (const auto& [windows, numero] : kEquivalentes) {
        if (windows == codigo) {
            return numero;
        }
    }
    return 0;
}
#else
int abrir(const fs::path& p, int modo)
{
    return ::open(p.c_str(), modo | O_CLOEXEC, 0666);
}
int fechar(int fd)
{
    return ::close(fd);
}
int sincronizar(int fd)
{
    return ::fsync(fd);
}
ssize_t escreverParte(int fd, const char* dados, std::size_t tamanho)
{
    return ::write(fd, dados, tamanho);
}
constexpr int kCriarNovo = O_CREAT | O_EXCL | O_WRONLY;
constexpr int kEscrita = O_WRONLY;
constexpr int kSubstituir = O_WRONLY | O_TRUNC;
#endif

// Creates `p` as a new, empty file. The error is EEXIST when a file of that
// name is there.
std::error_code criarNovo(const fs::path& p)
{
    errno = 0;
    const int fd = abrir(p, kCriarNovo);
    if (fd < 0) {
        return ultimoErro();
    }
    fechar(fd);
    return {};
}

// Puts what was written to `p` on the disk, so a power cut after the rename
// cannot leave the target name on an empty or partial file. On POSIX the file
// gets `permissoes` first, when given (those of the file it replaces).
std::error_code paraODisco(const fs::path& p, [[maybe_unused]] std::optional<fs::perms> permissoes)
{
    errno = 0;
    const int fd = abrir(p, kEscrita);
    if (fd < 0) {
        return ultimoErro();
    }
    bool gravado = true;
#ifndef _WIN32
    if (permissoes) {
        gravado = ::fchmod(fd, static_cast<mode_t>(*permissoes & fs::perms::mask)) == 0;
    }
#endif
    gravado = gravado && sincronizar(fd) == 0;
    const std::error_code e = gravado ? std::error_code() : ultimoErro();
    if (fechar(fd) != 0 && !e) {
        return ultimoErro();
    }
    return e;
}

// The folder's entry for the renamed file, on the disk too (POSIX; Windows
// records the rename with the file).
void pastaParaODisco([[maybe_unused]] const fs::path& pasta)
{
#ifndef _WIN32
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// Puts `de` in place of `para`, replacing it, in one step.
std::error_code renomear(const fs::path& de, const fs::path& para)
{
#ifdef _WIN32
    if (!MoveFileExW(de.c_str(), para.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::error_code e(static_cast<int>(GetLastError()), std::system_category());
        // A file open in another program (a spreadsheet in Excel) refuses to
        // be replaced with "access denied", as a read-only one does.
        if (e.value() == ERROR_ACCESS_DENIED) {
            const DWORD atributos = GetFileAttributesW(para.c_str());
            if (atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY) &&
                !(atributos & FILE_ATTRIBUTE_READONLY)) {
                e = std::error_code(ERROR_SHARING_VIOLATION, std::system_category());
            }
        }
        return e;
    }
    return {};
#else
    if (::rename(de.c_str(), para.c_str()) != 0) {
        return ultimoErro();
    }
    return {};
#endif
}

// The file a name stands for: a symbolic link's target, so the link stays a
// link to the new file; the name itself otherwise.
fs::path arquivoDoNome(const fs::path& nome)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(nome, ec)) && fs::exists(nome, ec)) {
        fs::path alvo = fs::canonical(nome, ec);
        if (!ec) {
            return alvo;
        }
    }
    return nome;
}

} // namespace

MotivoGravacao motivoGravacao(const std::error_code& erro)
{
    int numero = erro.value();
#ifdef _WIN32
    if (erro.category() == std::system_category()) {
        numero = errnoDoWindows(static_cast<DWORD>(numero));
    } else
#endif
        if (erro.category() != std::generic_category() &&
            erro.category() != std::system_category()) {
        return MotivoGravacao::Outro;
    }
    switch (numero) {
    case ENOENT:
    case ENOTDIR:
        return MotivoGravacao::PastaInexistente;
    case EACCES:
    case EPERM:
    case EROFS:
        return MotivoGravacao::SemPermissao;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return MotivoGravacao::DiscoCheio;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return MotivoGravacao::ArquivoEmUso;
    default:
        return MotivoGravacao::Outro;
    }
}

std::string mensagemGravacao(const fs::path& arquivo, std::string_view porque)
{
    return "Não foi possível gravar o arquivo \"" + utf8(arquivo) + "\": " + std::string(porque);
}

std::string mensagemGravacao(const fs::path& arquivo, MotivoGravacao motivo,
                             const std::error_code& erro)
{
    switch (motivo) {
    case MotivoGravacao::PastaInexistente:
        return mensagemGravacao(arquivo,
                                "a pasta não existe. Escolha outra pasta e grave de novo.");
    case MotivoGravacao::SemPermissao:
        return mensagemGravacao(
            arquivo, "sem permissão para gravar nessa pasta. Escolha outra pasta e grave de novo.");
    case MotivoGravacao::DiscoCheio:
        return mensagemGravacao(
            arquivo, "o disco está cheio. Libere espaço ou escolha outro disco e grave de novo.");
    case MotivoGravacao::ArquivoEmUso:
        return mensagemGravacao(arquivo, "o arquivo está em uso por outro programa. Feche-o nesse "
                                         "programa e grave de novo.");
    case MotivoGravacao::Outro:
        break;
    }
    std::string porque = "o sistema recusou a gravação";
    if (erro) {
        porque += " (erro " + std::to_string(erro.value()) + ")";
    }
    return mensagemGravacao(arquivo,
                            porque + ". Escolha outra pasta ou outro nome e grave de novo.");
}

std::string mensagemGravacao(const fs::path& arquivo, const std::error_code& erro)
{
    return mensagemGravacao(arquivo, motivoGravacao(erro), erro);
}

namespace {

// A new, empty file of its own beside where `destino` leads (`alvo`): same
// folder, so putting it in place is a rename, never a copy. Created only
// where no file has the name, so another program's file (or another run's)
// is never taken over. Throws ErroGravacaoArquivo naming `destino`.
fs::path novoAoLado(const fs::path& destino, const fs::path& alvo)
{
    const auto falhou = [&](const std::error_code& e) {
        throw ErroGravacaoArquivo(mensagemGravacao(destino, e));
    };
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    std::error_code ec;
    const fs::file_status estado = fs::status(pasta, ec);
    if (!fs::is_directory(estado)) {
        falhou(fs::exists(estado)                                 ? erroDoSistema(ENOTDIR)
               : ec && ec != std::errc::no_such_file_or_directory ? ec
                                                                  : erroDoSistema(ENOENT));
    }
    std::random_device aleatorio;
    for (int tentativa = 0;; ++tentativa) {
        fs::path temporario = pasta / caminhoUtf8("." + utf8(alvo.filename()) + "." +
                                                  std::to_string(aleatorio() % 1000000) + ".tmp");
        const std::error_code e = criarNovo(temporario);
        if (!e) {
            return temporario;
        }
        if (e != std::errc::file_exists || tentativa == 20) {
            falhou(e);
        }
    }
}

} // namespace

void conferirDestino(const fs::path& destino)
{
    std::error_code e;
    fs::remove(novoAoLado(destino, arquivoDoNome(destino)), e);
}

void gravarAtomico(const fs::path& destino, const std::function<void(const fs::path&)>& escrever)
{
    const auto falhou = [&](const std::error_code& e) {
        throw ErroGravacaoArquivo(mensagemGravacao(destino, e));
    };
    // The new file goes where the name leads: beside a link's target.
    const fs::path alvo = arquivoDoNome(destino);
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    // The file it replaces keeps who may read and write it.
    std::optional<fs::perms> permissoes;
    std::error_code ec;
    if (const fs::file_status anterior = fs::status(alvo, ec); fs::is_regular_file(anterior)) {
        permissoes = anterior.permissions();
    }
    const fs::path temporario = novoAoLado(destino, alvo);
    struct Remover
    {
        fs::path p;
        ~Remover()
        {
            if (!p.empty()) {
                std::error_code e;
                fs::remove(p, e);
            }
        }
    } remover{temporario};

    try {
        escrever(temporario);
    } catch (const std::system_error& e) {
        falhou(e.code());
    } catch (const RecusaDoConteudo& e) {
        throw ErroGravacaoArquivo(mensagemGravacao(destino, e.what()));
    }
    if (const std::error_code e = paraODisco(temporario, permissoes)) {
        falhou(e);
    }
    if (const std::error_code e = renomear(temporario, alvo)) {
        falhou(e);
    }
    remover.p.clear();
    pastaParaODisco(pasta);
}

void escreverBytes(const fs::path& arquivo, std::string_view conteudo)
{
    errno = 0;
    const int fd = abrir(arquivo, kSubstituir);
    if (fd < 0) {
        throw std::system_error(ultimoErro());
    }
    std::error_code erro;
    while (!conteudo.empty()) {
        errno = 0;
        const auto n =
            escreverParte(fd, conteudo.data(), std::min<std::size_t>(conteudo.size(), 1 << 20));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of nothing on a regular file: no room left.
            erro = n < 0 ? ultimoErro() : erroDoSistema(ENOSPC);
            break;
        }
        conteudo.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fechar(fd) != 0 && !erro) {
        erro = ultimoErro();
    }
    if (erro) {
        throw std::system_error(erro);
    }
}

} // namespace zandoval
