/*
 * Identifies the workstation from the logged-on user's name, cut to the USUARIO width and
 * upper-cased, by matching it against ESTACOES. The matching row fills the station code and store
 * CNPJ in the context and supplies the DATBASNAM that is returned. The identificacao helpers build
 * the two failure messages and the window caption.
 */
#include "IdentificacaoEstacao.h"

#include "ComparacaoTexto.h"
#include "Contexto.h"
#include "DM.h"
#include "FormatarCNPJ.h"
#include "Plataforma.h"
#include "TamanhosColunas.h"
#include "TodasAsColunas.h"
#include "Utf8.h"

namespace zandoval {

namespace identificacao {

std::string mensagemUsuarioSemEstacao(const std::string& usuario)
{
    const std::string u = "\"" + usuario + "\"";
    // The messages break lines with bare "\r", doubled for blank lines.
    return "Não foi possível selecionar uma área de trabalho para o usuário " + u + ". \r\r" +
           "Causas prováveis: \r\r" + "  1) Na tabela \"Estacoes.db\" não foi incluída uma " +
           "estação para o usuário " + u + ".\r" +
           "     Obs: Criar também a área de trabalho física (pasta C:\\Quindale\\InterfacXX) " +
           "para este usuário.\r" + "  --> Favor contactar o suporte técnico da VEK SISTEMAS <--";
}

std::string mensagemEstacaoSemCNPJ(const std::string& estacao)
{
    return "Erro na configuração da tabela ESTACOES:\rO campo CNPJ tabela ESTACOES não foi "
           "preenchido para o a estação " +
           estacao;
}

std::string caption(const std::string& usuario, const std::string& estacao, const std::string& cnpj)
{
    return " VEK SISTEMAS - RELATÓRIOS     Usuário: \"" + usuario + "\"     Estação: " + estacao +
           "     Loja: " + FormatarCNPJ(cnpj);
}

} // namespace identificacao

std::string IdentificarEstacao(DM& dm, Contexto& contexto, Plataforma& plataforma)
{
    // Cleared first so that a user with no row leaves EstacaoLocal empty rather than holding an
    // earlier value.
    contexto.EstacaoLocal.clear();
    std::string resultado;
    // Cut to the column's width before upper-casing, so the bound parameter fits
    // tamanhos::texto(kUsuario).
    contexto.UsuarioWindows = prefixoUtf8(plataforma.usuarioLogado(), tamanhos::kUsuario);
    const std::string usuario = maiusculasAscii(contexto.UsuarioWindows);

    DataSet& estacoes = dm.Estacoes;
    estacoes.close();
    estacoes.setCommandText(
        std::string("Select ") + todasAsColunas::kEstacoes +
            " from ESTACOES where upper(USUARIO) = " + tamanhos::texto(tamanhos::kUsuario),
        {usuario});
    estacoes.open();

    // The row is matched again after the query, with only a to z folded on both sides, so that any
    // other case difference counts as not found.
    const bool achou =
        !estacoes.isEmpty() && maiusculasAscii(estacoes.field("USUARIO").asString()) == usuario;
    if (!achou) {
        plataforma.mostrarMensagem(
            identificacao::mensagemUsuarioSemEstacao(contexto.UsuarioWindows));
    } else {
        contexto.EstacaoLocal =
            prefixoUtf8(estacoes.field("ESTACAO").asString(), tamanhos::kEstacao);
        // resultado stays empty on the not-found path, and an empty result is what the caller
        // treats as failure.
        resultado = estacoes.field("DATBASNAM").asString();
        contexto.CNPJEstacao = prefixoUtf8(estacoes.field("CNPJ").asString(), tamanhos::kLoja);
        // A blank CNPJ only shows a message, and DATBASNAM is still returned.
        if (contexto.CNPJEstacao.empty()) {
            plataforma.mostrarMensagem(
                identificacao::mensagemEstacaoSemCNPJ(contexto.EstacaoLocal));
        }
        // The in-use mark (EMUSO, ATCAIXA) is not stored: nothing in the suite
        // reads it from this program, and the workstation's row stays as the
        // suite's own programs left it.
    }
    estacoes.close();
    return resultado;
}

} // namespace zandoval
