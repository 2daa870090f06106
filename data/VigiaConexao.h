#pragma once

// The watch over an open connection: while work is under way on it, a thread of
// its own checks that the server still answers and, when it does not, cuts the
// connection's link so that the waiting work fails as a lost connection (see
// Connection).

#include "Connection.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zandoval {

// A new attachment to the settings' database; DatabaseError when the server
// refuses it or cannot be reached. Connection opens with it, and the watch
// checks a local database with it.
Firebird::IAttachment* anexar(Firebird::IMaster* m, const ConnectionSettings& settings);

class Connection::Vigia
{
public:
    // Watches `vigiada`, which stays the caller's; `emUso` says whether work is
    // under way on it already.
    Vigia(Firebird::IMaster* master, const ConnectionSettings& settings,
          Firebird::IAttachment* vigiada, bool emUso);
    // Ends the watch's thread.
    ~Vigia();
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // Work on the connection has started (true) or ended (false).
    void emUso(bool sim);

    // The connection is being closed: a server that hangs would hold the
    // close (and the program's end) forever, so it is watched too, and
    // checked soon.
    void encerrando();

private:
    // How long a close may take before the server is checked, in seconds.
    static constexpr int kEsperaAoFechar = 2;

    void vigiar();
    // Whether the server answers a connection of its own within the connect
    // timeout. A server reached over the network is asked through its service
    // manager, which opens no database (no connection triggers run, nothing
    // shows among the database's attachments); a local database is attached.
    bool servidorResponde();
    void servicoResponde(const std::string& servidor);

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

} // namespace zandoval
