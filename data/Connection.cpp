#include "Connection.h"

#include "ClientLibrary.h"
#include "Cp1252.h"
#include "DatabaseError.h"
#include "FbRef.h"
#include "FbStatus.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#endif

namespace zandoval {

DatabaseError databaseError(const Firebird::FbException& e, Firebird::IUtil* util)
{
    char buffer[2048];
    util->formatStatus(buffer, sizeof buffer, e.getStatus());
    std::string texto = buffer;
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) {
        texto.pop_back();
    }
    if (!utf8Valido(texto)) {
        texto = deCp1252(texto);
    }
    std::vector<std::intptr_t> codigos;
    std::string sqlState;
    const intptr_t* v = e.getStatus()->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t tipo = v[0];
        if (tipo == isc_arg_gds) {
            codigos.push_back(v[1]);
        } else if (tipo == isc_arg_sql_state && v[1] != 0) {
            sqlState = reinterpret_cast<const char*>(v[1]);
        }
        v += (tipo == isc_arg_cstring) ? 3 : 2;
    }
    if (sqlState.empty()) {
        sqlState = ClientLibrary::sqlState(util, e.getStatus()->getErrors());
    }
    return DatabaseError(texto, std::move(codigos), std::move(sqlState));
}

void raise(const Firebird::FbException& e, Firebird::IUtil* util)
{
    throw databaseError(e, util);
}

Connection::Connection(ConnectionSettings settings)
    : m_settings(std::move(settings))
{
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A connection that cannot be closed cleanly is dropped all the same.
    }
}

void Connection::setDatabase(std::string database)
{
    close();
    m_settings.database = std::move(database);
}

void Connection::setVendorLib(std::string vendorLib)
{
    close();
    m_settings.vendorLib = std::move(vendorLib);
    m_library.reset();
}

namespace {

// The client library installs, with its first connection, handlers for SIGINT
// and SIGTERM that shut its connections down but leave the process running:
// a program asked to end would go on, on dead connections. The program's own
// dispositions are put back, so such a request ends it; the server then rolls
// back whatever was not committed. Connections may open on several threads at
// once, and the dispositions are the process's: the first opening under way
// saves them and the last one to end puts them back, so that none of them
// saves the library's handlers as the program's.
class SinaisDoPrograma
{
public:
    SinaisDoPrograma()
    {
        const std::lock_guard<std::mutex> trava(s_trava);
        if (s_abrindo++ == 0) {
#ifndef _WIN32
            sigaction(SIGINT, nullptr, &s_int);
            sigaction(SIGTERM, nullptr, &s_term);
#endif
        }
    }
    ~SinaisDoPrograma()
    {
        const std::lock_guard<std::mutex> trava(s_trava);
        if (--s_abrindo == 0) {
#ifndef _WIN32
            sigaction(SIGINT, &s_int, nullptr);
            sigaction(SIGTERM, &s_term, nullptr);
#endif
        }
    }
    SinaisDoPrograma(const SinaisDoPrograma&) = delete;
    SinaisDoPrograma& operator=(const SinaisDoPrograma&) = delete;

private:
    static inline std::mutex s_trava;
    static inline int s_abrindo = 0;
#ifndef _WIN32
    static inline struct sigaction s_int
    {
    };
    static inline struct sigaction s_term
    {
    };
#endif
};

} // namespace

namespace {

// A new attachment to the settings' database; DatabaseError when the server
// refuses it or cannot be reached.
Firebird::IAttachment* anexar(Firebird::IMaster* m, const ConnectionSettings& settings)
{
    FbStatus st(m);
    Firebird::IXpbBuilder* dpb = nullptr;
    auto inicio = std::chrono::steady_clock::now();
    try {
        dpb = m->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, settings.user.c_str());
        dpb->insertString(&st, isc_dpb_password, settings.password.c_str());
        dpb->insertInt(&st, isc_dpb_sql_dialect, settings.sqlDialect);
        if (settings.connectTimeoutSeconds > 0) {
            dpb->insertInt(&st, isc_dpb_connect_timeout, settings.connectTimeoutSeconds);
        }
        if (!settings.serverCharSet.empty()) {
            dpb->insertString(&st, isc_dpb_lc_ctype, settings.serverCharSet.c_str());
        }
        // The path is sent as the suite's programs send it, in Windows-1252.
        const std::string caminho = paraCp1252(settings.database);
        Firebird::IAttachment* a = nullptr;
        inicio = std::chrono::steady_clock::now();
        {
            const FbRef<Firebird::IProvider> prov(m->getDispatcher());
            a = prov->attachDatabase(&st, caminho.c_str(), dpb->getBufferLength(&st),
                                     dpb->getBuffer(&st));
        }
        dpb->dispose();
        return a;
    } catch (const Firebird::FbException& e) {
        if (dpb) {
            dpb->dispose();
        }
        const std::chrono::duration<double> esperou = std::chrono::steady_clock::now() - inicio;
        throw databaseError(e, m->getUtilInterface())
            .aoConectar(settings.database, settings.connectTimeoutSeconds, esperou.count());
    }
}

} // namespace

// Watches an open connection while work is under way on it (see Connection).
class Connection::Vigia
{
public:
    Vigia(Firebird::IMaster* master, const ConnectionSettings& settings,
          Firebird::IAttachment* vigiada, bool emUso)
        : m_master(master)
        , m_settings(settings)
        , m_vigiada(vigiada)
        , m_emUso(emUso)
        , m_linha([this] { vigiar(); })
    {
    }
    ~Vigia()
    {
        {
            const std::lock_guard guarda(m_trava);
            m_fim = true;
        }
        m_sinal.notify_all();
        m_linha.join();
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    void emUso(bool sim)
    {
        {
            const std::lock_guard guarda(m_trava);
            m_emUso = sim;
            ++m_trabalho;
        }
        m_sinal.notify_all();
    }

    // The connection is being closed: a server that hangs would hold the
    // close (and the program's end) forever, so it is watched too, and
    // checked soon.
    void encerrando()
    {
        {
            const std::lock_guard guarda(m_trava);
            m_emUso = true;
            m_encerrando = true;
            m_intervalo = std::min(m_intervalo, std::chrono::seconds(kEsperaAoFechar));
            ++m_trabalho;
        }
        m_sinal.notify_all();
    }

private:
    // How long a close may take before the server is checked, in seconds.
    static constexpr int kEsperaAoFechar = 2;

    void vigiar()
    {
        std::unique_lock trava(m_trava);
        while (!m_fim) {
            if (!m_emUso || m_cortada) {
                m_sinal.wait(trava);
                continue;
            }
            // Work that ends within the interval shows the server answering.
            const std::uint64_t trabalho = m_trabalho;
            if (m_sinal.wait_for(trava, m_intervalo, [this, trabalho] {
                    return m_fim || !m_emUso || m_trabalho != trabalho;
                })) {
                continue;
            }
            trava.unlock();
            const bool responde = servidorResponde();
            trava.lock();
            // Only the work that was under way when the check began is cut:
            // work that started since has not waited that long. A close is
            // cut all the same (it loses nothing, and the program is ending).
            if (!responde && m_emUso && !m_fim && (m_trabalho == trabalho || m_encerrando)) {
                // Closes the link under the waiting call, which then fails as a
                // lost connection.
                FbStatus st(m_master);
                try {
                    m_vigiada->cancelOperation(&st, fb_cancel_abort);
                } catch (const Firebird::FbException&) {
                    // The link is gone already.
                }
                m_cortada = true;
            }
        }
    }

    // Whether the server answers a connection of its own within the connect
    // timeout. A server reached over the network is asked through its service
    // manager, which opens no database (no connection triggers run, nothing
    // shows among the database's attachments); a local database is attached.
    bool servidorResponde()
    {
        const std::string servidor = servidorDoBanco(m_settings.database);
        try {
            if (servidor.empty()) {
                Firebird::IAttachment* a = anexar(m_master, m_settings);
                FbStatus st(m_master);
                try {
                    a->detach(&st);
                } catch (const Firebird::FbException&) {
                    a->release();
                }
            } else {
                servicoResponde(servidor);
            }
            return true;
        } catch (const DatabaseError& e) {
            return !e.isServerUnreachable();
        } catch (...) {
            return true; // nothing known against it
        }
    }

    void servicoResponde(const std::string& servidor)
    {
        FbStatus st(m_master);
        Firebird::IUtil* util = m_master->getUtilInterface();
        Firebird::IXpbBuilder* spb = nullptr;
        const FbRef<Firebird::IProvider> prov(m_master->getDispatcher());
        try {
            spb = util->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
            spb->insertString(&st, isc_spb_user_name, m_settings.user.c_str());
            spb->insertString(&st, isc_spb_password, m_settings.password.c_str());
            if (m_settings.connectTimeoutSeconds > 0) {
                spb->insertInt(&st, isc_spb_connect_timeout, m_settings.connectTimeoutSeconds);
            }
            Firebird::IService* servico =
                prov->attachServiceManager(&st, (servidor + ":service_mgr").c_str(),
                                           spb->getBufferLength(&st), spb->getBuffer(&st));
            try {
                servico->detach(&st);
            } catch (const Firebird::FbException&) {
                servico->release();
            }
        } catch (const Firebird::FbException& e) {
            if (spb) {
                spb->dispose();
            }
            throw databaseError(e, util);
        }
        spb->dispose();
    }

    Firebird::IMaster* m_master;
    const ConnectionSettings m_settings;
    Firebird::IAttachment* m_vigiada;
    std::chrono::seconds m_intervalo{m_settings.responseCheckSeconds};
    // Counts the changes of the work watched (started, ended, closing): a
    // wait under way starts again, and a check is taken only for the work it
    // began on.
    std::uint64_t m_trabalho = 0;
    std::mutex m_trava;
    std::condition_variable m_sinal;
    bool m_emUso = false;
    bool m_encerrando = false;
    bool m_cortada = false;
    bool m_fim = false;
    std::thread m_linha; // last: starts once the rest is ready
};

void Connection::open()
{
    if (m_attachment) {
        return;
    }
    const SinaisDoPrograma sinais;
    if (!m_library) {
        m_library = ClientLibrary::load(m_settings.vendorLib);
    }
    m_attachment = anexar(m_library->master(), m_settings);
    if (m_settings.responseCheckSeconds > 0) {
        m_vigia = std::make_unique<Vigia>(m_library->master(), m_settings, m_attachment,
                                          m_activeTransactions > 0);
    }
}

void Connection::transactionStarted()
{
    if (++m_activeTransactions == 1 && m_vigia) {
        m_vigia->emUso(true);
    }
}

void Connection::transactionEnded()
{
    if (m_activeTransactions > 0 && --m_activeTransactions == 0 && m_vigia) {
        m_vigia->emUso(false);
    }
}

void Connection::close()
{
    if (!m_attachment) {
        return;
    }
    Firebird::IAttachment* a = m_attachment;
    m_attachment = nullptr;
    // Held until the watch has ended: it may cut the link while the detach
    // waits, and must not find the attachment gone.
    a->addRef();
    if (m_vigia) {
        m_vigia->encerrando();
    }
    FbStatus st(master());
    try {
        a->detach(&st);
    } catch (const Firebird::FbException&) {
        // A broken link cannot be detached cleanly; release what we hold.
        a->release();
    }
    m_vigia.reset();
    a->release();
}

std::string Connection::clientLibraryPath() const
{
    return m_library ? m_library->path() : std::string();
}

Firebird::IAttachment* Connection::attachment()
{
    open();
    return m_attachment;
}

Firebird::IMaster* Connection::master() const
{
    return m_library->master();
}

Firebird::IUtil* Connection::util() const
{
    return m_library->master()->getUtilInterface();
}

} // namespace zandoval
