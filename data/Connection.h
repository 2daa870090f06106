#pragma once

#include "ConnectionSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Firebird {
class IAttachment;
class IMaster;
class IUtil;
class FbException;
} // namespace Firebird

namespace zandoval {

class ClientLibrary;

// One connection to a database of the server. It opens with the first
// statement that needs it and stays open until closed or destroyed; a failed
// open is tried again by the next statement. A connection that the server
// dropped (stopped, restarted, or the network in between went down) is opened
// again by the next transaction that starts while none is under way on it, so
// work asked for after the server came back runs as usual.
//
// A server that stops answering while work is under way (it hangs, or its
// machine left the network) would hold that work forever: nothing in the
// protocol bounds a call. So while a transaction is under way the connection
// checks, every settings().responseCheckSeconds, that the server still
// answers a connection attempt of its own (to its service manager, which opens
// no database; it waits at most the connect timeout); when it does not, the
// work that was under way when the check began is cut off and fails as a lost
// connection. A transaction is watched from its start until its commit or
// rollback has returned. A server that answers but is slow (a lock held by
// another workstation, a long query) is waited for.
//
// Used by one thread at a time: a connection may pass from one thread to
// another (a run's connections go to the run's thread and back; a bulk
// insert's sending thread works on its transaction while the caller waits),
// never be used by two at once. The check runs on a thread of its own, and
// only ever cuts the connection's link.
class Connection
{
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionSettings& settings() const { return m_settings; }
    // Changing the path or the client library closes the connection first.
    void setDatabase(std::string database);
    void setVendorLib(std::string vendorLib);

    bool connected() const { return m_attachment != nullptr; }
    // The client library file in use; empty until the connection first opens.
    std::string clientLibraryPath() const;
    // Opens the connection if it is not open. Throws DatabaseError.
    void open();
    void close();

    // How many statements have been prepared on this connection: lets tests and
    // benchmarks see which connection a piece of work used, and how chatty it is.
    std::uint64_t statementsPrepared() const { return m_statementsPrepared; }
    void countStatement() { ++m_statementsPrepared; }

    // For the classes of this folder.
    Firebird::IAttachment* attachment();
    // Transactions under way on the connection (Transaction keeps the count).
    int activeTransactions() const { return m_activeTransactions; }
    void transactionStarted();
    void transactionEnded();
    Firebird::IMaster* master() const;
    Firebird::IUtil* util() const;

private:
    class Vigia;

    ConnectionSettings m_settings;
    std::shared_ptr<ClientLibrary> m_library;
    Firebird::IAttachment* m_attachment = nullptr;
    std::uint64_t m_statementsPrepared = 0;
    int m_activeTransactions = 0;
    std::unique_ptr<Vigia> m_vigia; // while the connection is open
};

} // namespace zandoval
