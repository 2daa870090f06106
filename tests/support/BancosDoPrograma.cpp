/*
 * Creates the suite and interface scratch databases at the program's fixed paths on the given
 * server. It then connects with the suite's settings and generates the sample orders into the
 * suite only.
 */
#include "BancosDoPrograma.h"

#include "Connection.h"
#include "GeradorAmostra.h"

namespace zandoval::teste {

BancosDoPrograma::BancosDoPrograma(int pedidos, const std::string& usuario,
                                   const std::string& servidor)
    : suite(ScratchDatabase::at(servidor + ":C:\\quindale\\dados\\quindale.bd",
                                ScratchDatabase::Schema::Suite))
    , interface(ScratchDatabase::at(servidor + ":C:\\quindale\\Interfac01\\quindale.bd",
                                    ScratchDatabase::Schema::Interface))
{
    Connection c(suite->suiteSettings());
    OpcoesAmostra o;
    o.pedidos = pedidos;
    o.usuario = usuario;
    gerarAmostra(c, o);
}

} // namespace zandoval::teste
