/*
 * Opens, watches and closes one Firebird attachment, and turns Firebird exceptions into
 * DatabaseError. open loads the client library once, attaches through anexar with a parameter
 * block built from the settings, and creates the watch when checks are enabled. transactionStarted
 * and transactionEnded then tell the watch when the attachment is in use. close warns the watch
 * before detaching. Changing the path or library closes first, so the next open uses the new
 * values.
 */
#include "Connection.h"

#include "Brancos.h"
#include "ClientLibrary.h"
#include "Cp1252.h"
#include "DatabaseError.h"
#include "FbRef.h"
#include "FbStatus.h"
#include "SinaisDoPrograma.h"
#include "Utf8.h"
#include "VigiaConexao.h"

#include <chrono>
#include <vector>

namespace zandoval {

DatabaseError databaseError(const Firebird::FbException& e, Firebird::IUtil* util)
{
    char buffer[2048];
    util->formatStatus(buffer, sizeof buffer, e.getStatus());
    std::string texto(semEspacosEQuebrasFinais(buffer));
    // The formatted text may come back in Windows-1252 bytes; any text that is not valid UTF-8 is
    // converted from it.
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
        // Each status entry is a type followed by its value; isc_arg_cstring carries a length and
        // a pointer, so it takes three slots.
        v += (tipo == isc_arg_cstring) ? 3 : 2;
    }
    // With no SQLSTATE in the vector, the library whose utility interface is util works one out;
    // the result may stay empty.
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
    // Dropping the library makes the next open load the one now named.
    m_library.reset();
}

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
        // Reset just before the attach, so the reported wait counts only the attach; the earlier
        // value covers a failure while building the block.
        inicio = std::chrono::steady_clock::now();
        {
            const FbRef<Firebird::IProvider> prov(m->getDispatcher());
            a = prov->attachDatabase(&st, caminho.c_str(), dpb->getBufferLength(&st),
                                     dpb->getBuffer(&st));
        }
        dpb->dispose();
        return a;
    } catch (const Firebird::FbException& e) {
        // The block is disposed on failure too, if it was created; on success it is disposed once
        // the attach has read its buffer.
        if (dpb) {
            dpb->dispose();
        }
        const std::chrono::duration<double> esperou = std::chrono::steady_clock::now() - inicio;
        throw databaseError(e, m->getUtilInterface())
            .aoConectar(settings.database, settings.connectTimeoutSeconds, esperou.count());
    }
}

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
        // The watch starts already in use when transactions were counted before the connection
        // opened.
        m_vigia = std::make_unique<Vigia>(m_library->master(), m_settings, m_attachment,
                                          m_activeTransactions > 0);
    }
}

void Connection::transactionStarted()
{
    // Only the change from zero to one transaction, and back to zero, reaches the watch.
    if (++m_activeTransactions == 1 && m_vigia) {
        m_vigia->emUso(true);
    }
}

void Connection::transactionEnded()
{
    // An end without a matching start leaves the count at zero.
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
    // Cleared before detaching, so the connection counts as closed even when the detach throws.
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
    // The watch is destroyed before the reference taken above is released, so it never sees the
    // attachment freed.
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
    // Needs a loaded library: m_library is set only by open, and reset by setVendorLib.
    return m_library->master();
}

Firebird::IUtil* Connection::util() const
{
    return m_library->master()->getUtilInterface();
}

} // namespace zandoval
