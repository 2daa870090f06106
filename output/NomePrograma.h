// The program's name, as each place spells it.
#pragma once

namespace zandoval {

// As the files it writes name their author, its per-user settings and its
// messages name it.
inline constexpr char kNomePrograma[] = "Zandoval";
// As its executables and its translation files are named.
inline constexpr char kNomeProgramaArquivos[] = "zandoval";
// As its message boxes are titled and the application names itself.
inline constexpr char kNomeProgramaTitulo[] = "ZANDOVAL";

} // namespace zandoval
