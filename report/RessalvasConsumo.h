#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zandoval {

// What a run's figures leave out or assume, gathered while the run works and
// said once, where the user reads it: at the end of the window's run, in the
// batch runner's output, under the listing's last table and at the head of the
// workbook's first sheet.
struct RessalvasConsumo
{
    // Ingredient lines without a unit, which no total adds: lines by material
    // (the name as the totals write it).
    std::map<std::string, int> semUnidade;

    // A CONVUNID row between two units of mass or of volume whose divisor is
    // not the units' fixed factor; the figures use the fixed factor.
    struct ConversaoContrariada
    {
        std::string de;                // UNIDORIG as stored
        std::string para;              // UNIDDEST as stored
        std::optional<double> divisor; // none when the row has no divisor
        double fatorFixo = 1;
        bool operator==(const ConversaoContrariada&) const = default;
    };
    std::vector<ConversaoContrariada> conversoes;

    // Lines counted together with the formulas they belong to
    // (ESTACAO.NPEDIDO.NFORMULA), each formula once, as first met.
    struct LinhasDeFormulas
    {
        int linhas = 0;
        std::vector<std::string> formulas;
        void anotar(std::string formula)
        {
            ++linhas;
            if (formulas.empty() || formulas.back() != formula) {
                formulas.push_back(std::move(formula));
            }
        }
    };

    // Lines of a formula divided by its total volume (a syrup, a dose, a
    // formula in ML, MG or G) that could not be divided, and whose consumption
    // is 0: the formula's volume gives no dispensed units.
    LinhasDeFormulas semVolume;

    // The other lines that could not be divided by the volume (one that rounds
    // to 0 in a formula in G, or a quotient beyond the largest quantity the
    // report keeps): their quantity per unit stays undivided and counts so.
    LinhasDeFormulas semDivisao;

    // Lines of a formula whose form no rule knows (neither capsules, tablets,
    // syrups, doses nor a formula in ML, MG or G): no dispensed units, so their
    // consumption is 0.
    LinhasDeFormulas semForma;

    // With several stores in ESTACOES, the orders of the period taken at a
    // station that no store claims, by station code; the report leaves them out.
    std::map<std::string, int> pedidosSemLoja;

    // Totals too large for RP_CONSMP's quantity column, in units other than
    // mass, volume or "un" (a billion international units is a busy month):
    // the report has them, the table does not.
    struct TotalForaDaTabela
    {
        std::string materia;
        std::string unidade;
        std::string total; // as Decimal writes it: "2818320000", "1414200000.5"
        bool operator==(const TotalForaDaTabela&) const = default;
    };
    std::vector<TotalForaDaTabela> totaisForaDaTabela;

    bool vazia() const
    {
        return semUnidade.empty() && conversoes.empty() && semDivisao.formulas.empty() &&
               semVolume.formulas.empty() && semForma.formulas.empty() && pedidosSemLoja.empty() &&
               totaisForaDaTabela.empty();
    }
};

// The heading the account goes under.
inline constexpr const char* kTituloRessalvas = "Observações sobre os totais";

// The account as short sentences in Portuguese, one an item, each saying what
// happened and what to do, in the words of whoever reads the report (no table
// names); none when there is nothing to say.
std::vector<std::string> textoRessalvas(const RessalvasConsumo& r);

} // namespace zandoval
