/*
 * Derives connection details from database strings. A colon at index 1 marks a local drive path
 * ("C:\…"), not a server. The two factories differ only in the stored path, and in the interface
 * database declaring Windows-1252.
 */
#include "ConnectionSettings.h"

#include "CaminhosBanco.h"

namespace zandoval {

std::string servidorDoBanco(const std::string& database)
{
    const auto doisPontos = database.find(':');
    // Example: "srv/3050:C:\x" gives "srv/3050"; "C:\x" gives empty.
    if (doisPontos == std::string::npos || doisPontos == 1) {
        return {};
    }
    return database.substr(0, doisPontos);
}

ConnectionSettings ConnectionSettings::suiteDatabase()
{
    ConnectionSettings s;
    s.database = std::string(kPastaSuite) + "\\dados\\Quindale.bd";
    return s;
}

ConnectionSettings ConnectionSettings::interfaceDatabase()
{
    ConnectionSettings s;
    s.database = std::string(kPastaSuite) + "\\interfac\\quindale.bd";
    s.serverCharSet = "win1252";
    return s;
}

} // namespace zandoval
