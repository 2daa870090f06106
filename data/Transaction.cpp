#include "Transaction.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "FbStatus.h"
#include "Statement.h"

#include <ibase.h>

namespace zandoval {

Transaction::Transaction(Connection& connection)
    : Transaction(connection, {})
{
}

Transaction::Transaction(Connection& connection, const std::vector<std::string>& writeTables,
                         std::optional<int> lockTimeoutSeconds)
    : m_connection(connection)
{
    // A connection the server dropped since its last transaction fails here
    // first; with no other transaction on it, it is opened again and the
    // transaction started on the new one.
    const bool podeReabrir = m_connection.activeTransactions() == 0;
    for (int tentativa = 1;; ++tentativa) {
        Firebird::IAttachment* att = m_connection.attachment();
        FbStatus st(m_connection.master());
        Firebird::IXpbBuilder* tpb = nullptr;
        bool contada = false;
        try {
            tpb = m_connection.util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
            tpb->insertTag(&st, isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_wait);
            if (lockTimeoutSeconds) {
                tpb->insertInt(&st, isc_tpb_lock_timeout, *lockTimeoutSeconds);
            }
            for (const auto& tabela : writeTables) {
                tpb->insertString(&st, isc_tpb_lock_write, tabela.c_str());
                tpb->insertTag(&st, isc_tpb_protected);
            }
            // Counted (and so watched) from here: the start itself may wait
            // on the server, for the tables it reserves.
            m_connection.transactionStarted();
            contada = true;
            m_handle = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
            tpb->dispose();
            return;
        } catch (const Firebird::FbException& e) {
            if (tpb) {
                tpb->dispose();
            }
            if (contada) {
                m_connection.transactionEnded();
            }
            const DatabaseError erro = databaseError(e, m_connection.util());
            if (!podeReabrir || tentativa > 1 || !erro.isConnectionLost()) {
                throw erro;
            }
        }
        m_connection.close();
    }
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {
        // Nothing more can be done for a transaction whose link is gone.
    }
}

void Transaction::commit()
{
    if (!m_handle) {
        return;
    }
    FbStatus st(m_connection.master());
    try {
        // Counted until the commit has returned; a commit that fails leaves
        // the transaction under way, for the rollback.
        m_handle->commit(&st);
        m_handle = nullptr;
        m_connection.transactionEnded();
    } catch (const Firebird::FbException& e) {
        raise(e, m_connection.util());
    }
}

void Transaction::rollback()
{
    if (!m_handle) {
        return;
    }
    Firebird::ITransaction* t = m_handle;
    m_handle = nullptr;
    // Still counted (and so watched) while the rollback waits on the server:
    // a silent server would otherwise hold it, and the program, forever.
    FbStatus st(m_connection.master());
    try {
        t->rollback(&st);
    } catch (const Firebird::FbException& e) {
        t->release();
        m_connection.transactionEnded();
        raise(e, m_connection.util());
    }
    m_connection.transactionEnded();
}

std::uint64_t Transaction::execute(const std::string& sql, const std::vector<Value>& params)
{
    Statement s(*this, sql);
    return s.executeCounted(*this, params);
}

RowSet Transaction::query(const std::string& sql, const std::vector<Value>& params)
{
    Statement s(*this, sql);
    return s.query(*this, params);
}

std::uint64_t executeDirect(Connection& c, const std::string& sql, const std::vector<Value>& params)
{
    Transaction t(c);
    const auto n = t.execute(sql, params);
    t.commit();
    return n;
}

RowSet queryDirect(Connection& c, const std::string& sql, const std::vector<Value>& params)
{
    Transaction t(c);
    RowSet r = t.query(sql, params);
    t.commit();
    return r;
}

} // namespace zandoval
