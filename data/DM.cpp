/*
 * Builds DM: suite takes the suite database settings, and Estacoes takes suite.
 */
#include "DM.h"

namespace zandoval {

DM::DM()
    : suite(ConnectionSettings::suiteDatabase())
    , Estacoes(suite, "ESTACOES", {"ESTACAO"})
{
}

} // namespace zandoval
