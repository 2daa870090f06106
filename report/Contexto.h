#pragma once

#include <string>

namespace zandoval {

// What start-up finds out: the server's address, the logon name and the
// workstation (station code and its store). Fixed once start-up ends; the
// window and a run only read it. What changes afterwards (the store in force,
// the caption, the activation's findings) belongs to the window.
struct Contexto
{
    std::string IPServidorCentral; // at most 60 characters
    std::string UsuarioWindows;    // at most 60 characters
    std::string EstacaoLocal;      // at most 2 characters
    std::string CNPJEstacao;       // the workstation's store (ESTACOES.CNPJ), at most 20 characters
};

} // namespace zandoval
