/*
 * Test support for Firebird: it finds the shared test server, runs a private server through
 * tools/fbserver, offers loopback endpoints that hang or refuse, and makes scratch databases.
 * Scratch databases are created and dropped through the client library's provider by comProvedor,
 * then filled by splitting a schema script into statements run on one Connection. ServidorProprio
 * keeps its server's address so that a restart can be checked against it. SoqueteMudo shares its
 * counter between a polling thread and the test's waits through a heap-allocated Estado.
 */
#include "TestServer.h"

#include "ClientLibrary.h"
#include "Connection.h"
#include "Transaction.h"

#include <firebird/Interface.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zandoval::teste {

namespace {

// Reads the whole file in binary, so its bytes come back unchanged; a file that cannot be opened
// throws, and address(), the pid reads and schemaText pass that on.
std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    if (!f) {
        throw std::runtime_error("não foi possível ler " + caminho);
    }
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string semQuebra(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

// Runs `acao` with the client library's provider and a parameter block for
// SYSDBA; a Firebird error comes out as std::runtime_error with its text.
template <class Acao> void comProvedor(const std::string& database, Acao acao)
{
    auto lib = ClientLibrary::load("gds32.dll");
    Firebird::IMaster* m = lib->master();
    Firebird::IStatus* status = m->getStatus();
    Firebird::ThrowStatusWrapper st(status);
    Firebird::IProvider* prov = m->getDispatcher();
    // Starts null so that, when getXpbBuilder itself fails, the cleanup below has nothing to
    // dispose.
    Firebird::IXpbBuilder* dpb = nullptr;
    std::string erro;
    try {
        dpb = m->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "plumtrees");
        acao(st, prov, dpb);
    } catch (const Firebird::FbException& e) {
        char buffer[1024];
        m->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
        erro = std::string(database) + ": " + buffer;
    }
    if (dpb) {
        dpb->dispose();
    }
    prov->release();
    status->dispose();
    if (!erro.empty()) {
        throw std::runtime_error(erro);
    }
}

// Creates a database, dropping one left by an earlier run.
void criarBanco(const std::string& database)
{
    comProvedor(database, [&](Firebird::ThrowStatusWrapper& st, Firebird::IProvider* prov,
                              Firebird::IXpbBuilder* dpb) {
        // Any Firebird error from attaching or dropping is swallowed, so creation goes ahead
        // whether or not an earlier database was there.
        try {
            prov->attachDatabase(&st, database.c_str(), dpb->getBufferLength(&st),
                                 dpb->getBuffer(&st))
                ->dropDatabase(&st);
        } catch (const Firebird::FbException&) {
            // nothing to drop
        }
        // Added to the same block that carries the login, so creation uses the credentials
        // together with the page size, SQL dialect 3 and writes not forced to disk.
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        prov->createDatabase(&st, database.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
            ->detach(&st);
    });
}

} // namespace

std::string TestServer::root()
{
    // A compile-time path; address() reads the file "address" under it on every call, so nothing
    // is cached.
    return ZANDOVAL_TEST_FBROOT;
}

std::string TestServer::address()
{
    return semQuebra(lerArquivo(root() + "/address"));
}

namespace {

// What tools/fbserver prints.
std::string fbserver(const std::string& acao, const std::string& root)
{
    const std::string linha =
        std::string("'") + ZANDOVAL_TOOLS_DIR + "/fbserver' " + acao + " '" + root + "'";
    // Runs the command through the shell and collects all of its output; a nonzero exit status
    // throws with that output, and for "start" the output is the server's address.
    FILE* p = popen(linha.c_str(), "r");
    if (!p) {
        throw std::runtime_error("não foi possível rodar " + linha);
    }
    std::string saida;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) {
        saida += buffer;
    }
    if (pclose(p) != 0) {
        throw std::runtime_error(linha + " falhou: " + saida);
    }
    return semQuebra(saida);
}

} // namespace

ServidorProprio::ServidorProprio(const std::string& nome)
    : m_root((std::filesystem::temp_directory_path() / ("fbserver_" + nome)).string())
{
    // A server left by a run that was killed (perhaps frozen by it) is not
    // reused: it is stopped and a new one started.
    parar();
    // Stopping first means a server left by a killed run never carries over; iniciar then records
    // the address.
    iniciar();
}

ServidorProprio::~ServidorProprio()
{
    try {
        parar(); // frozen or not
    } catch (...) {
        // Nothing more to do: the root's pid file names what is left, and
        // CTest's cleanup step stops it.
    }
}

void ServidorProprio::iniciar()
{
    const std::string address = fbserver("start", m_root);
    // On a restart m_address is already set, and the server must come back on that same address or
    // the test stops with an error; it is empty only on the first start.
    if (!m_address.empty() && address != m_address) {
        throw std::runtime_error("o servidor voltou em outro endereço: " + address);
    }
    m_address = address;
}

void ServidorProprio::parar()
{
    fbserver("stop", m_root);
}

void ServidorProprio::suspender()
{
    // The pid is read from the root's "pid" file on each call; std::stol throws when that file
    // holds no number.
    const std::string pid = semQuebra(lerArquivo(m_root + "/pid"));
    ::kill(static_cast<pid_t>(std::stol(pid)), SIGSTOP);
}

void ServidorProprio::retomar()
{
    const std::string pid = semQuebra(lerArquivo(m_root + "/pid"));
    ::kill(static_cast<pid_t>(std::stol(pid)), SIGCONT);
}

struct SoqueteMudo::Estado
{
    int escuta = -1;
    int porta = 0;
    // A pipe whose read end the thread polls, so that one written byte wakes it out of its endless
    // poll.
    int sinal[2] = {-1, -1}; // written to when the helper is destroyed
    std::thread atendente;
    std::mutex mutex;
    std::condition_variable recebido;
    // Counts successful reads, not connections: a client that connects and sends nothing leaves it
    // at zero.
    int pedidos = 0; // reads of what a client sent
};

SoqueteMudo::SoqueteMudo()
    : m_estado(std::make_unique<Estado>())
{
    Estado& e = *m_estado;
    // The zeroed address asks for port 0 on loopback, so the system picks a free port, which
    // getsockname reads back into `a`.
    e.escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (e.escuta < 0 || bind(e.escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(e.escuta, 8) != 0 ||
        getsockname(e.escuta, reinterpret_cast<sockaddr*>(&a), &n) != 0 || pipe(e.sinal) != 0) {
        throw std::runtime_error("não foi possível abrir o soquete de teste");
    }
    e.porta = ntohs(a.sin_port);
    e.atendente = std::thread([&e] {
        std::vector<pollfd> fds{{e.sinal[0], POLLIN, 0}, {e.escuta, POLLIN, 0}};
        for (;;) {
            // Slot 0 is the pipe, slot 1 the listener and the rest clients; poll waits with no
            // time limit, and an error or any event on the pipe ends the loop.
            if (poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents != 0) {
                break;
            }
            if (fds[1].revents & POLLIN) {
                const int c = accept(e.escuta, nullptr, nullptr);
                if (c >= 0) {
                    // A closed client keeps its slot with fd -1, so the vector only grows and
                    // indices stay valid.
                    fds.push_back({c, POLLIN, 0});
                }
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (fds[i].revents != 0) {
                    char lixo[4096];
                    // A read of zero or an error means the client is gone; anything read is
                    // dropped, only counted.
                    if (read(fds[i].fd, lixo, sizeof lixo) <= 0) {
                        close(fds[i].fd);
                        fds[i].fd = -1; // poll skips it from now on
                    } else {
                        const std::lock_guard trava(e.mutex);
                        ++e.pedidos;
                        e.recebido.notify_all();
                    }
                }
            }
            for (auto& f : fds) {
                f.revents = 0;
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].fd >= 0) {
                close(fds[i].fd);
            }
        }
    });
}

SoqueteMudo::~SoqueteMudo()
{
    Estado& e = *m_estado;
    // The thread polls the pipe and the listener, so it is woken and joined before those
    // descriptors are closed.
    if (e.atendente.joinable()) {
        [[maybe_unused]] const auto escrito = write(e.sinal[1], "x", 1);
        e.atendente.join();
    }
    for (const int fd : {e.escuta, e.sinal[0], e.sinal[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

std::string SoqueteMudo::address() const
{
    return "127.0.0.1/" + std::to_string(m_estado->porta);
}

bool SoqueteMudo::esperarPedido(std::chrono::milliseconds limite) const
{
    Estado& e = *m_estado;
    std::unique_lock trava(e.mutex);
    // Returns true at once when a request has already been counted; the counter is never reset, so
    // later calls keep returning true.
    return e.recebido.wait_for(trava, limite, [&e] { return e.pedidos > 0; });
}

PortaFechada::PortaFechada()
{
    // Bound but never listened on, so connecting gets refused while the port stays reserved for
    // this object.
    m_soquete = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (m_soquete < 0 || bind(m_soquete, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(m_soquete, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        // A constructor that throws gets no destructor call, so the socket is closed here.
        if (m_soquete >= 0) {
            close(m_soquete);
        }
        throw std::runtime_error("não foi possível reservar uma porta de teste");
    }
    m_porta = ntohs(a.sin_port);
}

PortaFechada::~PortaFechada()
{
    close(m_soquete);
}

std::string PortaFechada::address() const
{
    return "127.0.0.1/" + std::to_string(m_porta);
}

std::string schemaText(const std::string& file)
{
    return lerArquivo(std::string(ZANDOVAL_SCHEMA_DIR) + "/" + file);
}

// With the name "x" the database is "ADDRESS:ROOT/db/x.fdb" on the shared server.
ScratchDatabase::ScratchDatabase(const std::string& name, Schema schema)
    : ScratchDatabase(TestServer::address() + ":" + TestServer::root() + "/db/" + name + ".fdb",
                      schema, true)
{
}

// The unused bool only tells this overload apart from the public (name, schema) one, which also
// takes a string.
ScratchDatabase::ScratchDatabase(std::string database, Schema schema, bool)
    : m_database(std::move(database))
{
    create(schema);
}

std::unique_ptr<ScratchDatabase> ScratchDatabase::atAlias(const std::string& alias, Schema schema)
{
    return std::unique_ptr<ScratchDatabase>(
        new ScratchDatabase(TestServer::address() + ":" + alias, schema, true));
}

std::unique_ptr<ScratchDatabase> ScratchDatabase::at(const std::string& database, Schema schema)
{
    return std::unique_ptr<ScratchDatabase>(new ScratchDatabase(database, schema, true));
}

void ScratchDatabase::create(Schema schema)
{
    criarBanco(m_database);
    // Schema::Suite loads suite.sql; Interface loads interface.sql.
    run(schemaText(schema == Schema::Suite ? "suite.sql" : "interface.sql"));
}

ScratchDatabase::~ScratchDatabase()
{
    // Dropping may fail while another connection still holds the database; that error is
    // swallowed, since a destructor must not throw.
    try {
        comProvedor(m_database, [&](Firebird::ThrowStatusWrapper& st, Firebird::IProvider* prov,
                                    Firebird::IXpbBuilder* dpb) {
            prov->attachDatabase(&st, m_database.c_str(), dpb->getBufferLength(&st),
                                 dpb->getBuffer(&st))
                ->dropDatabase(&st);
        });
    } catch (...) {
        // Another connection still holds it: the next run drops it on creation.
    }
}

ConnectionSettings ScratchDatabase::suiteSettings() const
{
    ConnectionSettings s = ConnectionSettings::suiteDatabase();
    // Only the database string changes; every other setting comes from the preset.
    s.database = m_database;
    return s;
}

ConnectionSettings ScratchDatabase::interfaceSettings() const
{
    ConnectionSettings s = ConnectionSettings::interfaceDatabase();
    s.database = m_database;
    return s;
}

void ScratchDatabase::run(const std::string& script) const
{
    // Drop comment lines, then split on ";".
    std::stringstream entrada(script);
    std::string linha, limpo;
    while (std::getline(entrada, linha)) {
        // Only lines starting with "--" in their first column are dropped; an indented comment is
        // kept.
        if (linha.rfind("--", 0) != 0) {
            limpo += linha + "\n";
        }
    }
    Connection c(suiteSettings());
    std::size_t inicio = 0;
    while (inicio < limpo.size()) {
        // Any ';' ends a statement, even one inside a string literal.
        auto fim = limpo.find(';', inicio);
        if (fim == std::string::npos) {
            fim = limpo.size();
        }
        const std::string comando = limpo.substr(inicio, fim - inicio);
        inicio = fim + 1;
        // Pieces holding only whitespace, such as what follows the last ';', are skipped.
        if (comando.find_first_not_of(" \n\r\t") == std::string::npos) {
            continue;
        }
        // DDL must be committed before the next statement can use it.
        executeDirect(c, comando);
    }
}

std::int64_t versoesRecolhidasAoLer(const ConnectionSettings& suite)
{
    Connection c(suite);
    queryDirect(c, "select count(*) from RP_VENDAMP");
    queryDirect(c, "select count(*) from RP_CONSMP");
    // MON$ statistics filtered by current_connection count only this attachment's work, which is
    // why the two reads above run on a Connection of their own.
    const RowSet r = queryDirect(
        c, "select r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES from MON$ATTACHMENTS a "
           "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
           "where a.MON$ATTACHMENT_ID = current_connection");
    // Throws when the monitoring query returns no row.
    return r.rows.at(0).at(0).asInt();
}

} // namespace zandoval::teste
