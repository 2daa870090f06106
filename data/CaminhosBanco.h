#pragma once

#include <string>
#include <string_view>

namespace zandoval {

// The suite's root folder, "c:\quindale" on every machine of the pharmacy: on
// a workstation it holds the suite's fixed files (the client-library file),
// on the central server the databases.
inline constexpr std::string_view kPastaSuite = "c:\\quindale";
// The same folder as the database paths on the server write it, drive letter
// in capitals: the server's aliases take a path as written.
inline constexpr std::string_view kPastaSuiteNoServidor = "C:\\quindale";

// The database paths every workstation builds from the central server's
// address: the server, a colon, and the file's path on the server.
std::string caminhoBancoSuite(const std::string& ipServidorCentral);
std::string caminhoBancoInterface(const std::string& ipServidorCentral,
                                  const std::string& estacaoLocal);

// The client library named by the first line of the suite's client-library
// file: empty when the line is empty (the default library stays), otherwise the
// folder with a closing "\" (added only while the text stays within 100
// characters) followed by "GDS32.DLL". Only the first 100 characters of the
// line count.
std::string caminhoBibliotecaCliente(const std::string& primeiraLinha);

} // namespace zandoval
