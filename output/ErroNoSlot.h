#pragma once

#include <exception>
#include <functional>
#include <string>

namespace zandoval {

// Receives the text of an error that abandoned the work of a slot.
using RelatorErro = std::function<void(const std::string&)>;

// Runs the work of a Qt slot or event handler. Qt is not built to have
// exceptions unwind through it, so none may leave a slot: what the work throws
// is caught here and given to `relatar` (the application's error report), and
// the program goes on. Every slot and event handler of the program with work
// that can throw runs it through this.
template <class Trabalho>
void executarNoSlot(const RelatorErro& relatar, Trabalho&& trabalho) noexcept
{
    try {
        try {
            trabalho();
        } catch (const std::exception& e) {
            relatar(e.what());
        } catch (...) {
            relatar("Erro desconhecido.");
        }
    } catch (...) {
        // The report itself failed: nothing more can be done here.
    }
}

} // namespace zandoval
