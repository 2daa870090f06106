#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandoval {

// The one error type for every failure of the database link: the server's
// refusals, a lost connection, a client library that cannot be loaded. what()
// carries the text the user is to see: for the failures the user can act on (a
// server that cannot be reached or does not answer, a lost connection, a
// refused login, a database the server cannot open) first one sentence in
// Portuguese saying what happened and what to do, then, after "Detalhe: ",
// the steps it happened in, outermost first, and the server's own text (UTF-8):
// "gravando RP_VENDAMP: …". A lock the server waited for past its time limit
// is explained the same way (another workstation or program is writing).
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string& message, std::vector<std::intptr_t> codes = {},
                           std::string sqlState = {});

    // A conflict the program itself finds (data changed by another
    // workstation under it): isConflict() holds, as for the server's own.
    static DatabaseError conflito(const std::string& message);
    // A wait for a lock that the program gave up on after its own limit,
    // `explicacao` saying what happened and what to do: isLockTimeout()
    // holds, isConflict() does not (trying again at once would only wait
    // again).
    static DatabaseError esperaEsgotada(const std::string& explicacao);

    // The same error, in the step it happened in ("gravando RP_VENDAMP").
    DatabaseError noPasso(const std::string& passo) const;
    // The same error, from an attempt to connect to `database` ("host/port:path")
    // that waited at most `tempoLimite` seconds for the server and failed after
    // `esperou` seconds: the explanation names the server and the database.
    DatabaseError aoConectar(const std::string& database, int tempoLimite, double esperou) const;

    const char* what() const noexcept override { return m_texto.c_str(); }

    // The server's SQLSTATE ("23000"); empty when the server gave none.
    const std::string& sqlState() const { return m_sqlState; }
    // The server's text without the steps.
    const std::string& serverMessage() const { return m_serverMessage; }
    // What happened and what to do, in Portuguese; empty for the failures that
    // the server's own text (or the program's) already says.
    const std::string& explicacao() const { return m_explicacao; }

    // The server's error codes (isc_*), in the order the status vector gave them.
    const std::vector<std::intptr_t>& codes() const { return m_codes; }
    bool hasCode(std::intptr_t code) const;

    // A second row with a key already present (unique or primary key).
    bool isUniqueViolation() const;
    // Another transaction got there first: a lock conflict, an update
    // conflict, a deadlock, or a key it wrote meanwhile. Trying again may work.
    bool isConflict() const;
    // A wait for a lock (a table reserved by another transaction) ran out
    // its time limit (Transaction's `lockTimeoutSeconds`).
    bool isLockTimeout() const;
    // The server could not be reached or the connection broke.
    bool isNetworkError() const;
    // A connection attempt found no server answering: none listening, none
    // reachable, or one that did not answer within the connect timeout.
    bool isServerUnreachable() const;
    // A connection that was open is gone (the server stopped or restarted, the
    // network dropped): a new connection may work.
    bool isConnectionLost() const;

private:
    void compor();

    std::vector<std::intptr_t> m_codes;
    std::string m_sqlState;
    std::string m_serverMessage;
    std::string m_passos; // "carregando: gravando RP_VENDAMP: "
    std::string m_explicacao;
    std::string m_texto;
};

// Runs one step of a piece of work; a DatabaseError out of it goes on with the
// step's name added.
template <class Trabalho> decltype(auto) noPasso(const std::string& passo, Trabalho&& trabalho)
{
    try {
        return trabalho();
    } catch (const DatabaseError& e) {
        throw e.noPasso(passo);
    }
}

} // namespace zandoval
