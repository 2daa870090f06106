#include "GravacaoArquivo.h"

#include "Arquivos.h"

#include <algorithm>
#include <cerrno>
#include <random>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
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

#ifdef _WIN32
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kCotaExcedida = 1295;

MotivoGravacao motivoWindows(DWORD codigo)
{
    switch (codigo) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
        return MotivoGravacao::PastaInexistente;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
        return MotivoGravacao::SemPermissao;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case kCotaExcedida:
        return MotivoGravacao::DiscoCheio;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return MotivoGravacao::ArquivoEmUso;
    default:
        return MotivoGravacao::Outro;
    }
}
#endif

// Creates `p` as a new, empty file. The error is EEXIST when a file of that
// name is there.
std::error_code criarNovo(const fs::path& p)
{
    errno = 0;
#ifdef _WIN32
    const int fd =
        _wopen(p.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        return ultimoErro();
    }
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
    return {};
}

// Puts what was written to `p` on the disk, so a power cut after the rename
// cannot leave the target name on an empty or partial file.
std::error_code paraODisco(const fs::path& p)
{
    errno = 0;
#ifdef _WIN32
    const int fd = _wopen(p.c_str(), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        return ultimoErro();
    }
    const bool gravado = _commit(fd) == 0;
    const std::error_code e = gravado ? std::error_code() : ultimoErro();
    if (_close(fd) != 0 && !e) {
        return ultimoErro();
    }
    return e;
#else
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return ultimoErro();
    }
    const bool gravado = ::fsync(fd) == 0;
    const std::error_code e = gravado ? std::error_code() : ultimoErro();
    if (::close(fd) != 0 && !e) {
        return ultimoErro();
    }
    return e;
#endif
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
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
#else
    if (::rename(de.c_str(), para.c_str()) != 0) {
        return ultimoErro();
    }
    return {};
#endif
}

} // namespace

MotivoGravacao motivoGravacao(const std::error_code& erro)
{
#ifdef _WIN32
    if (erro.category() == std::system_category()) {
        return motivoWindows(static_cast<DWORD>(erro.value()));
    }
#endif
    if (erro.category() != std::generic_category() && erro.category() != std::system_category()) {
        return MotivoGravacao::Outro;
    }
    switch (erro.value()) {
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

std::string mensagemGravacao(const fs::path& arquivo, MotivoGravacao motivo,
                             const std::error_code& erro)
{
    std::string porque;
    switch (motivo) {
    case MotivoGravacao::PastaInexistente:
        porque = "a pasta não existe. Escolha outra pasta e grave de novo.";
        break;
    case MotivoGravacao::SemPermissao:
        porque = "sem permissão para gravar nessa pasta. Escolha outra pasta e grave de novo.";
        break;
    case MotivoGravacao::DiscoCheio:
        porque = "o disco está cheio. Libere espaço ou escolha outro disco e grave de novo.";
        break;
    case MotivoGravacao::ArquivoEmUso:
        porque = "o arquivo está em uso por outro programa. Feche-o nesse programa e grave "
                 "de novo.";
        break;
    case MotivoGravacao::Outro:
        porque = "o sistema recusou a gravação";
        if (erro) {
            porque += " (erro " + std::to_string(erro.value()) + ")";
        }
        porque += ". Escolha outra pasta ou outro nome e grave de novo.";
        break;
    }
    return "Não foi possível gravar o arquivo \"" + utf8(arquivo) + "\": " + porque;
}

std::string mensagemGravacao(const fs::path& arquivo, const std::error_code& erro)
{
    return mensagemGravacao(arquivo, motivoGravacao(erro), erro);
}

void gravarAtomico(const fs::path& destino, const std::function<void(const fs::path&)>& escrever)
{
    const auto falhou = [&](const std::error_code& e) {
        throw ErroGravacaoArquivo(mensagemGravacao(destino, e));
    };
    const fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
    std::error_code ec;
    const fs::file_status estado = fs::status(pasta, ec);
    if (!fs::is_directory(estado)) {
        falhou(fs::exists(estado)                                 ? erroDoSistema(ENOTDIR)
               : ec && ec != std::errc::no_such_file_or_directory ? ec
                                                                  : erroDoSistema(ENOENT));
    }

    // A new file of its own beside the target: same folder, so putting it in
    // place is a rename, never a copy. Created only where no file has the
    // name, so another program's file (or another run's) is never taken over.
    std::random_device aleatorio;
    fs::path temporario;
    for (int tentativa = 0;; ++tentativa) {
        temporario = pasta / caminhoUtf8("." + utf8(destino.filename()) + "." +
                                         std::to_string(aleatorio() % 1000000) + ".tmp");
        const std::error_code e = criarNovo(temporario);
        if (!e) {
            break;
        }
        if (e != std::errc::file_exists || tentativa == 20) {
            falhou(e);
        }
    }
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
    }
    if (const std::error_code e = paraODisco(temporario)) {
        falhou(e);
    }
    if (std::error_code e = renomear(temporario, destino)) {
#ifdef _WIN32
        // A file open in another program (a spreadsheet in Excel) refuses
        // to be replaced with "access denied".
        if (e == std::error_code(ERROR_ACCESS_DENIED, std::system_category()) &&
            fs::is_regular_file(destino, ec)) {
            e = std::error_code(ERROR_SHARING_VIOLATION, std::system_category());
        }
#endif
        falhou(e);
    }
    remover.p.clear();
    pastaParaODisco(pasta);
}

void escreverBytes(const fs::path& arquivo, std::string_view conteudo)
{
    errno = 0;
#ifdef _WIN32
    const int fd = _wopen(arquivo.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
#else
    const int fd = ::open(arquivo.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
#endif
    if (fd < 0) {
        throw std::system_error(ultimoErro());
    }
    std::error_code erro;
    while (!conteudo.empty()) {
        errno = 0;
        const std::size_t parte = std::min<std::size_t>(conteudo.size(), 1 << 20);
#ifdef _WIN32
        const int n = _write(fd, conteudo.data(), static_cast<unsigned>(parte));
#else
        const ssize_t n = ::write(fd, conteudo.data(), parte);
#endif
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
#ifdef _WIN32
    const bool fechado = _close(fd) == 0;
#else
    const bool fechado = ::close(fd) == 0;
#endif
    if (!erro && !fechado) {
        erro = ultimoErro();
    }
    if (erro) {
        throw std::system_error(erro);
    }
}

} // namespace zandoval
