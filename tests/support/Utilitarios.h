#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zandoval::teste {

// What a shell command writes to its standard output.
std::string comando(const std::string& linha);

// A file's bytes; empty when it cannot be read.
std::string lerArquivo(const std::filesystem::path& caminho);

// The lines of a text as a reader shows them, to compare texts that programs
// extracted: the blanks a reader may turn a space into (no-break and the
// typographic spaces, U+00A0, U+2000..U+200A, U+202F, U+205F, U+3000) become
// spaces, byte-order marks, form feeds and carriage returns go, runs of
// blanks become one, and empty lines go.
std::vector<std::string> linhasLidas(const std::string& texto);

} // namespace zandoval::teste
