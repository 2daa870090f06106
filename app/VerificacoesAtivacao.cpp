#include "VerificacoesAtivacao.h"

#include "Acompanhamento.h"
#include "Brancos.h"
#include "BulkInsert.h"
#include "CarregarConsumo.h"
#include "ComparacaoTexto.h"
#include "DM.h"
#include "DM2.h"
#include "DatabaseError.h"
#include "FormatarCNPJ.h"
#include "ParamRelatorio.h"
#include "Retentativa.h"
#include "Statement.h"
#include "TamanhosColunas.h"
#include "TodasAsColunas.h"
#include "Transaction.h"
#include "Utf8.h"

#include <algorithm>
#include <set>

namespace zandoval {

bool verificarLoja(DM& dm, const std::string& cnpj, Acompanhamento& acompanhamento)
{
    const bool cadastrada = lojaCadastrada(dm.suite, cnpj);
    if (!cadastrada) {
        acompanhamento.mensagem(mensagemLojaAusente(2, cnpj));
    }
    return cadastrada;
}

std::vector<std::string> reconstruirInsumos(DM& dm)
{
    return reconstruirInsumos(dm.suite);
}

std::vector<std::string> reconstruirInsumos(Connection& suite)
{
    std::vector<std::string> materias;
    comRetentativa([&] {
        materias.assign(1, ParamRelatorio::kTodasAsMaterias);
        // One rebuild at a time: the whole table is replaced.
        Transaction t(suite, {"INSUMOS"}, kEsperaMaximaPadrao);
        noPasso("apagando INSUMOS", [&] { t.execute("Delete from INSUMOS"); });
        Statement componen(t, std::string("Select ") + todasAsColunas::kComponen +
                                  " from COMPONEN where (GRUPO <> 'REV') and (GRUPO <> 'HOM') "
                                  "order by COMPONENTE");
        componen.open(t);
        const auto& nomes = *componen.columnNames();
        const std::size_t cComponente = nomes.at("COMPONENTE"), cDcb = nomes.at("DCB"),
                          cTipo = nomes.at("TIPORECEITA"), cLista = nomes.at("LISTA"),
                          cFator = nomes.at("FATORCORRECAO");
        // The key compares as the server does: trailing blanks do not count.
        std::set<std::string> dcbs;
        std::vector<std::vector<Value>> linhas;
        while (componen.fetch()) {
            const Row& r = componen.row();
            const std::string nome = r[cComponente].asString();
            if (!nome.empty()) {
                materias.push_back(nome);
            }
            std::string dcb = r[cDcb].asString();
            if (dcb.empty()) {
                continue;
            }
            if (!dcbs.insert(std::string(semEspacosFinais(dcb))).second) {
                continue; // the table's key refuses it: skipped, as before, without a message
            }
            // FATCORR takes the factor through its text form.
            linhas.push_back({dcb, prefixoUtf8(nome, tamanhos::kDescricaoInsumo), r[cTipo],
                              r[cLista],
                              r[cFator].isNull() ? Value() : Value(r[cFator].asString())});
        }
        // The selector lists the materials in dictionary order, after its
        // first entry; the server's order above only decides which material
        // of a shared DCB goes into INSUMOS.
        std::stable_sort(
            materias.begin() + 1, materias.end(),
            [](const std::string& a, const std::string& b) { return antesNoDicionario(a, b); });
        BulkInsert insumos(t, "INSUMOS", {"DCB", "DESCRICAO", "TIPORECEITA", "LISTA", "FATCORR"});
        noPasso("gravando INSUMOS", [&] {
            for (auto& l : linhas) {
                insumos.add(std::move(l));
            }
            insumos.flush();
            t.commit();
        });
    });
    return materias;
}

std::vector<std::string> listarLojas(DM2& dm2)
{
    std::vector<std::string> lojas;
    const RowSet cnpjs = queryDirect(dm2.reporting, "Select distinct(CNPJ) from ESTACOES");
    const std::size_t cCnpj = cnpjs.column("CNPJ");
    // One item a store, however the stations write its CNPJ.
    for (const auto& r : cnpjs.rows) {
        const std::string cnpj = r[cCnpj].asString();
        if (std::none_of(lojas.begin(), lojas.end(),
                         [&](const std::string& l) { return mesmaLoja(l, cnpj); })) {
            lojas.push_back(cnpj);
        }
    }
    return lojas;
}

ResultadoAtivacao executarAtivacao(DM& dm, DM2& dm2, const std::string& lojaEmVigor,
                                   Acompanhamento& acompanhamento)
{
    ResultadoAtivacao r;
    r.lojaAusente = !verificarLoja(dm, lojaEmVigor, acompanhamento);
    if (r.lojaAusente) {
        return r;
    }
    r.materias = reconstruirInsumos(dm);
    r.lojas = listarLojas(dm2);
    // The register read once for every store's name.
    const RowSet cadastro = lerCadastroDeLojas(dm.suite);
    for (const auto& loja : r.lojas) {
        r.nomesLojas.push_back(nomeNoCadastro(cadastro, loja).value_or(""));
    }
    return r;
}

} // namespace zandoval
