#pragma once

// What the benchmarks share: their "--name value" options, and the program
// started as at a workstation against the benchmark's server.

#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "Inicializacao.h"
#include "PlataformaTeste.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace zandoval::teste {

class OpcoesBench
{
public:
    OpcoesBench(int argc, char** argv)
    {
        for (int i = 1; i + 1 < argc; i += 2) {
            m_valores[argv[i]] = argv[i + 1];
        }
    }
    std::string texto(const std::string& nome) const
    {
        const auto it = m_valores.find(nome);
        return it == m_valores.end() ? std::string() : it->second;
    }
    int inteiro(const std::string& nome, int padrao) const
    {
        const auto it = m_valores.find(nome);
        return it == m_valores.end() ? padrao : std::atoi(it->second.c_str());
    }

private:
    std::map<std::string, std::string> m_valores;
};

// The platform pointed at the server, the workstation's user, and the data
// modules through the program's own start-up. `iniciado` is false (and the
// reason on standard error) when the start-up ended the program.
struct ProgramaIniciado
{
    ProgramaIniciado(const std::string& nome, const std::string& servidor,
                     const std::string& usuario)
        : plataforma(nome)
    {
        plataforma.configurarServidor(servidor);
        plataforma.usuario = usuario;
        iniciado = !iniciar(dm, dm2, contexto, plataforma).encerrar;
        if (!iniciado) {
            std::cerr << "o início falhou\n";
        }
    }

    PlataformaTeste plataforma;
    Contexto contexto;
    DM dm;
    DM2 dm2;
    bool iniciado = false;
};

} // namespace zandoval::teste
