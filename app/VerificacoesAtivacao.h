#pragma once

#include <string>
#include <vector>

namespace zandoval {

class Acompanhamento;
class Connection;
class DM;
class DM2;

// The activation's store check, on the store in force: true when DADOSGER has
// `cnpj`; the message "(2) …" when it lacks it. (A request's own store is checked
// by its run: MontagemRelatorio.)
bool verificarLoja(DM& dm, const std::string& cnpj, Acompanhamento& acompanhamento);

// Rebuilds INSUMOS from COMPONEN (groups REV and HOM left out) in one
// transaction, so other workstations never see it empty or half filled: one row
// per material with a DCB, in name order; a DCB already taken is skipped without
// a message. Returns the material list: "Todas as matérias primas", then every
// material name in name order.
std::vector<std::string> reconstruirInsumos(DM& dm);
// The same on `suite`, a connection to the suite's database (a run's own).
std::vector<std::string> reconstruirInsumos(Connection& suite);

// The distinct store CNPJs of ESTACOES, in the server's order.
std::vector<std::string> listarLojas(DM2& dm2);

// What the activation found: the store in force missing from DADOSGER (then
// nothing else was done), or the material list and the stores.
struct ResultadoAtivacao
{
    bool lojaAusente = false;
    std::vector<std::string> materias;
    std::vector<std::string> lojas;
    // The name of each of `lojas` in the register (DADOSGER), in their order;
    // empty for a store it lacks or names not.
    std::vector<std::string> nomesLojas;
};

// The activation's work on the store in force: its check (verificarLoja),
// then INSUMOS rebuilt (reconstruirInsumos) and the stores listed
// (listarLojas) with their names.
ResultadoAtivacao executarAtivacao(DM& dm, DM2& dm2, const std::string& lojaEmVigor,
                                   Acompanhamento& acompanhamento);

} // namespace zandoval
