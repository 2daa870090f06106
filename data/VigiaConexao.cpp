/*
 * Runs one thread per watched connection. The thread sleeps while no work is under way; otherwise
 * it waits one interval for emUso or encerrando to report a change. If an interval passes with no
 * change, it checks the server over a connection of its own, and cancels the watched attachment
 * when the server is silent. All state is guarded by m_trava.
 */
#include "VigiaConexao.h"

#include "DatabaseError.h"
#include "FbRef.h"
#include "FbStatus.h"

#include <algorithm>

namespace zandoval {

Connection::Vigia::Vigia(Firebird::IMaster* master, const ConnectionSettings& settings,
                         Firebird::IAttachment* vigiada, bool emUso)
    : m_master(master)
    , m_settings(settings)
    , m_vigiada(vigiada)
    , m_emUso(emUso)
    , m_linha([this] { vigiar(); })
{
}

Connection::Vigia::~Vigia()
{
    {
        const std::lock_guard guarda(m_trava);
        m_fim = true;
    }
    m_sinal.notify_all();
    // This also waits out any server check that is under way.
    m_linha.join();
}

void Connection::Vigia::emUso(bool sim)
{
    {
        const std::lock_guard guarda(m_trava);
        m_emUso = sim;
        // The new count restarts the thread's wait, so each interval runs from the latest start or
        // end of work.
        ++m_trabalho;
    }
    m_sinal.notify_all();
}

void Connection::Vigia::encerrando()
{
    {
        const std::lock_guard guarda(m_trava);
        m_emUso = true;
        m_encerrando = true;
        // The interval can only shrink here: with 30 seconds configured, a close is checked after
        // 2.
        m_intervalo = std::min(m_intervalo, std::chrono::seconds(kEsperaAoFechar));
        ++m_trabalho;
    }
    m_sinal.notify_all();
}

void Connection::Vigia::vigiar()
{
    std::unique_lock trava(m_trava);
    while (!m_fim) {
        // When idle or already cut, the thread sleeps until told. m_cortada is never cleared here,
        // so a cut link stays unwatched.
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
        // The lock is released for the check, which opens a connection and may take long, so emUso
        // and the destructor are not held behind it.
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
            // This is set even when the cancel threw, so no second cut follows.
            m_cortada = true;
        }
    }
}

bool Connection::Vigia::servidorResponde()
{
    const std::string servidor = servidorDoBanco(m_settings.database);
    try {
        // An empty server name means a local database, checked by attaching and detaching. A
        // detach that fails releases the interface instead.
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
        // Only an unreachable server counts as silent. A refused login or any other database error
        // still shows that it answered.
        return !e.isServerUnreachable();
    } catch (...) {
        return true; // nothing known against it
    }
}

void Connection::Vigia::servicoResponde(const std::string& servidor)
{
    FbStatus st(m_master);
    Firebird::IUtil* util = m_master->getUtilInterface();
    Firebird::IXpbBuilder* spb = nullptr;
    const FbRef<Firebird::IProvider> prov(m_master->getDispatcher());
    try {
        spb = util->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, m_settings.user.c_str());
        spb->insertString(&st, isc_spb_password, m_settings.password.c_str());
        // A connect timeout of zero or less is left out of the request.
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
        // The builder is disposed on both paths. spb stays null when getXpbBuilder itself failed.
        throw databaseError(e, util);
    }
    spb->dispose();
}

} // namespace zandoval
