#pragma once

#include <stdexcept>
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
    // The work waits for tables that another workstation or program is
    // writing: `segundos` waited so far, at most `limite`. Called about once
    // a second while the wait lasts.
    virtual void aguardando(int /*segundos*/, int /*limite*/) {}

    // Whether the user asked to stop the work. The work asks between its
    // steps (pararSeCancelado) and stops with nothing written.
    virtual bool cancelado() const { return false; }
};

// The work stopped because the user asked: nothing was written.
class ExecucaoCancelada : public std::runtime_error
{
public:
    ExecucaoCancelada()
        : std::runtime_error("Relatório cancelado: nada foi gravado; os números gravados antes "
                             "ficam como estavam.")
    {
    }
};

// Throws ExecucaoCancelada when the user asked to stop.
inline void pararSeCancelado(const Acompanhamento& acompanhamento)
{
    if (acompanhamento.cancelado()) {
        throw ExecucaoCancelada();
    }
}

} // namespace zandoval
