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
// work asked for after the server came back runs as usual. Not shared between
// threads.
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
    void transactionStarted() { ++m_activeTransactions; }
    void transactionEnded()
    {
        if (m_activeTransactions > 0) {
            --m_activeTransactions;
        }
    }
    Firebird::IMaster* master() const;
    Firebird::IUtil* util() const;

private:
    ConnectionSettings m_settings;
    std::shared_ptr<ClientLibrary> m_library;
    Firebird::IAttachment* m_attachment = nullptr;
    std::uint64_t m_statementsPrepared = 0;
    int m_activeTransactions = 0;
};

} // namespace zandoval
