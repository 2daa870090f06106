#pragma once

#include <string>

namespace zandoval {

// What a long piece of work shows the user: messages, and the progress panel
// with its pie gauge. The activation checks call it on the window's thread,
// which shows a message at once. A report's run calls it on its own thread,
// through the run controller (ControleRelatorio): the progress goes to the
// window as queued signals, and a message is kept and shown, by the window or
// on the batch runner's standard error, once the run has ended.
class Acompanhamento
{
public:
    virtual ~Acompanhamento() = default;

    // A message for the user: in the window a modal box with one OK button.
    virtual void mensagem(const std::string& texto) = 0;

    // The progress panel: its title, the line under the gauge, the gauge's range.
    virtual void mostrarProgresso(const std::string& /*titulo*/, const std::string& /*rotulo*/,
                                  int /*maximo*/)
    {
    }
    virtual void avancarProgresso(int /*posicao*/, const std::string& /*rotulo*/) {}
    virtual void ocultarProgresso() {}
    // The notice "Salvando as informações no Banco de Dados. Favor aguardar...".
    virtual void mostrarSalvando(bool /*visivel*/) {}
};

} // namespace zandoval
