#pragma once

#include "ConnectionSettings.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zandoval::teste {

// The private server that the test run started (tools/fbserver, through the
// CTest fixture "fbserver").
struct TestServer
{
    static std::string root();    // the server's folder
    static std::string address(); // "127.0.0.1/PORT"
};

// A server of a test program's own (tools/fbserver on a root of its own, under
// the temporary folder: fbserver_NAME), started when made (after stopping one
// an earlier run left) and stopped when destroyed, even frozen. The test may
// stop it and start it again (it comes back on the same address) without
// disturbing the other tests' server.
class ServidorProprio
{
public:
    explicit ServidorProprio(const std::string& nome);
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    void iniciar();
    void parar();
    // The server hangs (SIGSTOP): its machine still accepts connections, and
    // nothing answers them; retomar() lets it go on (SIGCONT).
    void suspender();
    void retomar();
    const std::string& address() const { return m_address; } // "127.0.0.1/PORT"

private:
    std::string m_root;
    std::string m_address;
};

// A loopback address that accepts connections and never answers them (a
// server that hangs, another service on the port): what it receives is read
// and dropped. Closed when destroyed.
class SoqueteMudo
{
public:
    SoqueteMudo();
    ~SoqueteMudo();
    SoqueteMudo(const SoqueteMudo&) = delete;
    SoqueteMudo& operator=(const SoqueteMudo&) = delete;

    std::string address() const; // "127.0.0.1/PORT"
    // Waits, at most `limite`, until a client has sent its request (and now
    // waits for an answer that never comes); false if none came.
    bool esperarPedido(std::chrono::milliseconds limite) const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

// A loopback port that refuses connections, as a server that is off does:
// bound and never listened on, so nothing else takes it while the helper
// lives. Released when destroyed.
class PortaFechada
{
public:
    PortaFechada();
    ~PortaFechada();
    PortaFechada(const PortaFechada&) = delete;
    PortaFechada& operator=(const PortaFechada&) = delete;

    std::string address() const; // "127.0.0.1/PORT"

private:
    int m_soquete = -1;
    int m_porta = 0;
};

// A database of its own for one test program, created empty with the suite's
// schema (or the interface schema) and dropped at the end.
class ScratchDatabase
{
public:
    enum class Schema { Suite, Interface };

    // A file of that name under the server's database folder.
    ScratchDatabase(const std::string& name, Schema schema);
    // The database behind one of the server's aliases (the paths the program
    // builds, such as C:\quindale\dados\quindale.bd), created anew.
    static std::unique_ptr<ScratchDatabase> atAlias(const std::string& alias, Schema schema);
    // Any database string ("host/port:path"), created anew.
    static std::unique_ptr<ScratchDatabase> at(const std::string& database, Schema schema);
    ~ScratchDatabase();

    // "127.0.0.1/PORT:path", as a connection's Database parameter.
    const std::string& database() const { return m_database; }
    ConnectionSettings suiteSettings() const;
    ConnectionSettings interfaceSettings() const;

    // Runs statements separated by ";" (no procedures), in one transaction.
    void run(const std::string& script) const;

private:
    ScratchDatabase(std::string database, Schema schema, bool);
    void create(Schema schema);

    std::string m_database;
};

// The text of a file of the source tree's tools/schema folder.
std::string schemaText(const std::string& file);

// Reads RP_VENDAMP and RP_CONSMP through on a connection of its own and
// returns how many old row versions the server removed on the way (purges and
// expunges in its monitoring tables): what earlier runs left for the next read
// of those tables to clean up.
std::int64_t versoesRecolhidasAoLer(const ConnectionSettings& suite);

} // namespace zandoval::teste
