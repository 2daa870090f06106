#pragma once

#include "ResultadoRelatorio.h"

#include <string>
#include <utility>

namespace zandoval {

// Where a run's result goes: the end of the run's output step, and the one
// part of it the window and the batch runner do differently. The window's is
// chosen in "Output Options" (SaidaDoRelatorio: preview, printer or file), the
// batch runner's is a file. Each generates the listing it outputs. Called on
// the thread that follows the run; what it throws is the output step's
// failure, the run's figures being written all the same.
class DestinoRelatorio
{
public:
    virtual ~DestinoRelatorio() = default;
    virtual void entregar(const ResultadoRelatorio& resultado) = 0;
};

// A file in the format of its name's extension (salvarRelatorio), with the
// listing generated first; a workbook buys below `diasCobertura` days of
// cover.
class ArquivoDoRelatorio : public DestinoRelatorio
{
public:
    ArquivoDoRelatorio(std::string caminho, int diasCobertura)
        : m_caminho(std::move(caminho))
        , m_diasCobertura(diasCobertura)
    {
    }
    void entregar(const ResultadoRelatorio& resultado) override;

private:
    std::string m_caminho;
    int m_diasCobertura;
};

} // namespace zandoval
