// The spreadsheet files' data of a run, and the workbook: its properties and
// its sheets in order (AbasPlanilha.h). The CSV is in PlanilhaCsv.cpp.
#include "Planilha.h"

#include "AbasPlanilha.h"
#include "Arquivos.h"
#include "FormatarCNPJ.h"
#include "NomePrograma.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace zandoval {

namespace fs = std::filesystem;

namespace planilha {

std::string cnpjExibicao(const std::string& cnpj)
{
    const bool digitos = cnpj.size() == 14 && std::all_of(cnpj.begin(), cnpj.end(), [](char c) {
                             return std::isdigit(static_cast<unsigned char>(c)) != 0;
                         });
    return digitos ? FormatarCNPJ(cnpj) : cnpj;
}

} // namespace planilha

void gravarXlsx(const DadosPlanilha& dados, const fs::path& caminho)
{
    using namespace xlsx;
    gravarAtomico(caminho, [&](const fs::path& temporario) {
        // The writer's row files go to the system's temporary folder.
        std::error_code ec;
        const fs::path tmp = fs::temp_directory_path(ec);
        Livro livro(temporario, ec ? utf8(temporario.parent_path()) : utf8(tmp));
        lxw_doc_properties propriedades{};
        std::string titulo = dados.titulo;
        std::string programa = kNomePrograma;
        propriedades.title = titulo.data();
        propriedades.author = programa.data();
        workbook_set_properties(livro.get(), &propriedades);
        const Formatos f = criarFormatos(livro.get());
        abaConsumo(livro, f, dados);
        abaDetalhe(livro, f, dados);
        abaGrafico(livro, f, dados);
        if (dados.estoque) {
            abaEstoque(livro, f, dados);
        }
        livro.fechar();
    });
}

DadosPlanilha dadosPlanilha(const ResultadoRelatorio& r)
{
    DadosPlanilha d;
    d.titulo = r.solicitacao.layout.titulo;
    d.cnpjLoja = r.solicitacao.CNPJLoja;
    d.loja = textoDaLoja(r.nomeLoja, r.solicitacao);
    d.inicio = r.solicitacao.DataInicial;
    d.fim = r.solicitacao.DataFinal;
    d.emissao = r.emissao;
    // On the paper of the other outputs: the generated pages carry the one the
    // output dialog's printer setup chose; without them, the request's.
    d.papel = r.documento.paginas.empty() ? r.solicitacao.layout.papel : r.documento.papel;
    d.totais = r.totais;
    d.detalhe = r.lerDetalhe;
    d.estoque = r.lerEstoque;
    d.diasCobertura = r.diasCobertura;
    d.observacoes = textoRessalvas(r.carga.ressalvas);
    return d;
}

} // namespace zandoval
