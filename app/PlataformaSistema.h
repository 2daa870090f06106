#pragma once

#include "Plataforma.h"

#include <string>
#include <vector>

namespace zandoval {

// The machine's own answers. On Windows they come from the wide-character
// calls, in UTF-16, and reach the program in UTF-8 through deUtf16() (names)
// or as std::filesystem::path (folders).
//
// Messages and error reports go to standard error; the window program replaces
// those two with its dialogs.
//
// The suite's fixed files: on Windows they stand where their paths say. On
// other systems the folder c:\quindale\ of the suite is /etc/quindale/ (the
// rest of the path below it kept, with "/" for "\"), so the client-library file
// c:\quindale\CaminhoGDS.txt is /etc/quindale/CaminhoGDS.txt.
class PlataformaSistema : public Plataforma
{
public:
    std::string usuarioLogado() override;
    std::filesystem::path pastaExecutavel() override;
    std::filesystem::path arquivoDaSuite(std::string_view caminhoWindows) override;
    void mostrarMensagem(const std::string& texto) override;
    void relatarErro(const std::string& texto) override;

    // The mapping of a suite path on systems other than Windows.
    static std::filesystem::path caminhoLocal(std::string_view caminhoWindows);
};

// UTF-16 (what Windows' wide-character calls give) to UTF-8. An unpaired
// surrogate becomes U+FFFD, the replacement character.
std::string deUtf16(std::u16string_view utf16);

// The program's command-line arguments, argv[0] included, in UTF-8. On Windows
// they are taken from the wide command line (argv there is in the ANSI code
// page, which loses every character outside it); elsewhere argv is UTF-8.
std::vector<std::string> argumentosUtf8(int argc, char** argv);

// A message's carriage returns as the line ends of a terminal.
std::string quebrasDeLinha(const std::string& texto);

} // namespace zandoval
