// The register's stock as the stock cover reads it: the rows of COMPONEN that
// a run's totals name, with their figures taken exactly to six places.
#pragma once

#include "ConsolidarConsumo.h"
#include "Value.h"

#include <optional>
#include <string>
#include <vector>

namespace zandoval {

class Connection;

// One material of the register (COMPONEN) as the stock cover uses it. The
// quantities are in the register's unit `unidade`; empty where the register
// has none.
struct CadastroEstoque
{
    std::string codigo;
    std::string nome;
    std::string unidade;
    std::optional<Decimal> estoque; // QDEESTOQUE
    std::optional<Decimal> critico; // ESTOQUECRITICO
    std::optional<Decimal> maximo;  // ESTOQUEMAXIMO
    std::string controlada;         // CONTROLADA as stored
    std::string lista;              // LISTA as stored
    // The figures above that no exact decimal of six places holds, each as
    // the note names it ("estoque atual 1E15"); those figures stay empty.
    std::vector<std::string> foraDoAlcance;
    bool estoqueForaDoAlcance = false;
    bool maximoForaDoAlcance = false;
};

// The register's rows that a run's totals name, and when they were read.
struct EstoqueLido
{
    std::vector<CadastroEstoque> materias; // by code, byte order
    Timestamp lidoEm{};                    // the workstation's local date and time
};

// Reads the stock of the materials the totals name (by code or by name) from
// COMPONEN on the suite's connection, in one statement; the register's other
// rows are passed over, so memory does not grow with the register. Throws
// DatabaseError.
EstoqueLido lerEstoque(Connection& suite, const std::vector<TotalConsumo>& totais);

} // namespace zandoval
