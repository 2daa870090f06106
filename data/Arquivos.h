#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zandoval {

// File names and whole-file reads and writes. Inside the program every text,
// file names included, is UTF-8; every file is opened through a
// std::filesystem::path made here from UTF-8. On Windows a path made from a
// plain std::string takes its bytes in the ANSI code page, so a name such as
// "Relatórios\consumo.txt" would reach the system altered.

// The path of a file name given in UTF-8.
std::filesystem::path caminhoUtf8(std::string_view utf8);

// A path's name in UTF-8, for messages and for comparing names.
std::string utf8(const std::filesystem::path& caminho);

// The whole file, as bytes. Throws std::runtime_error when it cannot be opened
// or read.
std::string lerArquivo(const std::filesystem::path& caminho);

// Writes the bytes to the file, replacing it: beside it first, then renamed
// over it (gravarAtomico). Throws ErroGravacaoArquivo, with the message for the
// user, when it cannot be written; the file that was there stays as it was.
void gravarArquivo(const std::filesystem::path& caminho, std::string_view conteudo);

} // namespace zandoval
