#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace zandoval {

// Every file the program writes (listings in every format, spreadsheets) is
// written beside the file the user chose and then put in its place in one
// step, so a failure never leaves a half-written file and never touches the
// file that was there before.

// A file that could not be written. The text is the message for the user, in
// Portuguese (mensagemGravacao); no half-written file is left behind.
class ErroGravacaoArquivo : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file that its writer could not make for a reason of its own (not the
// system's): what() is the reason and what to do ("memória insuficiente.
// Feche outros programas e grave de novo."). gravarAtomico says it after the
// file's name, as every failed save is said.
class RecusaDoConteudo : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Why a file could not be written, as the user can act on it.
enum class MotivoGravacao {
    PastaInexistente,
    SemPermissao,
    DiscoCheio,
    ArquivoEmUso,
    Outro,
};

// The reason of a system error: an errno value (generic category) or, on
// Windows, a system error code.
MotivoGravacao motivoGravacao(const std::error_code& erro);

// The one message of a file that could not be written: the file, the reason
// and what to do ("Não foi possível gravar o arquivo \"/x/y.pdf\": a pasta não
// existe. Escolha outra pasta e grave de novo."). `erro`, when given, is named
// by its number for a reason the program does not recognise.
std::string mensagemGravacao(const std::filesystem::path& arquivo, MotivoGravacao motivo,
                             const std::error_code& erro = {});
std::string mensagemGravacao(const std::filesystem::path& arquivo, const std::error_code& erro);
// The same for a reason of the writer's own: `porque` is the reason and what to do.
std::string mensagemGravacao(const std::filesystem::path& arquivo, std::string_view porque);

// Writes through `escrever` into a new file beside `destino` (created where no
// file had its name, in the same folder), puts it on the disk, then in place
// of `destino` in one step (a rename; on Windows MoveFileExW replacing the
// old file). `escrever` throws std::system_error with the system's error for a
// failed write, or RecusaDoConteudo, each of which becomes an
// ErroGravacaoArquivo naming `destino`; an ErroGravacaoArquivo or any other
// exception it throws goes on as it is. On any failure the new file is removed
// and the target is left as it was; a power cut leaves the old file or the
// whole new one. The new file replacing an existing one gets its permissions
// (POSIX); a `destino` that is a symbolic link stays one: the new file is
// written beside the link's target and replaces it.
void gravarAtomico(const std::filesystem::path& destino,
                   const std::function<void(const std::filesystem::path& temporario)>& escrever);

// Whether a file can be written at `destino`, checked before the work that
// would produce it: its folder exists and takes a new file (one is made
// beside it, as gravarAtomico makes it, and removed). Throws
// ErroGravacaoArquivo with gravarAtomico's message when it cannot.
void conferirDestino(const std::filesystem::path& destino);

// Writes the bytes into the file `arquivo` (the new file gravarAtomico hands
// over), replacing what it holds. Throws std::system_error with the system's
// error when a write fails (a full disk, for one).
void escreverBytes(const std::filesystem::path& arquivo, std::string_view conteudo);

} // namespace zandoval
