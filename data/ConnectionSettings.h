#pragma once

#include <string>

namespace zandoval {

// How long a connection attempt waits for the server to answer, in seconds:
// an address where something accepts the connection and never answers (a
// server that hangs, another service on the port) is given up after this.
inline constexpr int kConnectTimeoutSeconds = 20;
// How often, while work is under way on a connection, the program checks that
// the server still answers, in seconds (see Connection).
inline constexpr int kResponseCheckSeconds = 30;

// The client library as the suite names it, without a folder: the platform's
// own Firebird client library.
inline constexpr const char* kSuiteClientLibrary = "gds32.dll";

// "host/port" of a database string ("host/port:path"); empty for a local path
// ("C:\…", or no colon at all).
std::string servidorDoBanco(const std::string& database);

// The fixed settings of one connection to the suite's database server. Only
// the database path and the client library change at start-up.
struct ConnectionSettings
{
    std::string database;
    std::string user = "sysdba";
    std::string password = "plumtrees";
    std::string serverCharSet; // empty: bytes pass unchanged (character set NONE)
    std::string vendorLib = kSuiteClientLibrary;
    int sqlDialect = 3;
    int connectTimeoutSeconds = kConnectTimeoutSeconds;
    int responseCheckSeconds = kResponseCheckSeconds; // 0: never checked

    // The suite database; the stored path is always replaced.
    static ConnectionSettings suiteDatabase();
    // The workstation's interface database, declared Windows-1252.
    static ConnectionSettings interfaceDatabase();
};

} // namespace zandoval
