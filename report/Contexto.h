#pragma once

#include <string>

namespace zandoval {

// What start-up finds out and the program keeps for the whole run: the
// server's address, the logon name, the workstation (station code, store,
// caption), and whether the store in force is missing from DADOSGER.
struct Contexto
{
    std::string IPServidorCentral; // at most 60 characters
    std::string UsuarioWindows;    // at most 60 characters
    std::string EstacaoLocal;      // at most 2 characters
    // The store in force: the workstation's at start, then the one of the
    // last request that ran (a request for a store DADOSGER lacks is refused
    // and changes it not). At most 20 characters.
    std::string CNPJLoja;
    // The activation checks found the store in force missing from DADOSGER,
    // and left the panel's lists as they were. Each request checks its own
    // store.
    bool LojaAusente = false;
    std::string caption;      // the main window's caption
};

} // namespace zandoval
