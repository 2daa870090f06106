/*
 * Prepares a statement on a connection's attachment and runs it. The constructor records whether
 * the statement has a cursor, the metadata of its parameters and result columns, and the offsets
 * and buffer for one output row. bind fills m_inBuffer and m_wireMeta from the parameter values
 * before every execute or open. A statement with a cursor goes through open, then fetch until it
 * returns false, with close ending the cursor; one without a cursor goes straight to execute. Each
 * Firebird exception is caught and passed to raise together with the connection's util.
 */
#include "Statement.h"

#include "Connection.h"
#include "Cp1252.h"
#include "DatabaseError.h"
#include "FbStatus.h"
#include "Transaction.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace zandoval {

Statement::Statement(Transaction& transaction, const std::string& sql)
    : m_connection(transaction.connection())
{
    Firebird::IAttachment* att = m_connection.attachment();
    FbStatus st(m_connection.master());
    try {
        // countStatement runs before prepare, so it is reached even when prepare then fails.
        m_connection.countStatement();
        // The statement text goes to the server in Windows-1252, like the text parameters.
        const std::string texto1252 = paraCp1252(sql);
        m_statement = att->prepare(&st, transaction.handle(), 0, texto1252.c_str(),
                                   static_cast<unsigned>(m_connection.settings().sqlDialect),
                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_returnsRows = (m_statement->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        m_inMeta.reset(m_statement->getInputMetadata(&st));
        m_outMeta.reset(m_statement->getOutputMetadata(&st));
        auto descrever = [&](Firebird::IMessageMetadata* meta, std::vector<FieldInfo>& campos) {
            const unsigned n = meta->getCount(&st);
            campos.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                FieldInfo& f = campos[i];
                f.name = meta->getAlias(&st, i);
                f.relation = meta->getRelation(&st, i);
                // The low bit, which marks a nullable field, is masked off so that nullable and
                // non-null columns of the same kind get the same type.
                f.type = meta->getType(&st, i) & ~1u;
                f.subType = static_cast<unsigned>(meta->getSubType(&st, i));
                f.length = meta->getLength(&st, i);
                f.scale = meta->getScale(&st, i);
                f.charSet = meta->getCharSet(&st, i);
            }
        };
        descrever(m_inMeta.get(), m_parameters);
        descrever(m_outMeta.get(), m_columns);
        std::vector<std::string> nomes;
        for (const auto& c : m_columns) {
            nomes.push_back(c.name);
            // nomes.size() - 1 is the index of the column just added. Its offsets are kept so each
            // fetched row is decoded without asking the metadata again.
            m_outOffsets.push_back(
                m_outMeta->getOffset(&st, static_cast<unsigned>(nomes.size() - 1)));
            m_outNullOffsets.push_back(
                m_outMeta->getNullOffset(&st, static_cast<unsigned>(nomes.size() - 1)));
        }
        m_names = std::make_shared<ColumnNames>(std::move(nomes));
        // One zeroed buffer of the message's length receives every fetched row and is reused
        // across fetches.
        m_outBuffer.assign(m_outMeta->getMessageLength(&st), 0);
    } catch (const Firebird::FbException& e) {
        // m_statement is a raw pointer, and a constructor that throws never runs the destructor,
        // so it is released here before raise.
        m_inMeta.reset();
        m_outMeta.reset();
        if (m_statement) {
            m_statement->release();
            m_statement = nullptr;
        }
        raise(e, m_connection.util());
    }
}

Statement::~Statement()
{
    // The cursor is closed first, while the statement it came from still exists.
    close();
    m_wireMeta.reset();
    m_inMeta.reset();
    m_outMeta.reset();
    // free is tried only while the connection is up. On success m_statement is cleared, so the
    // release below runs only when free was skipped or threw.
    if (m_statement && m_connection.connected()) {
        FbStatus st(m_connection.master());
        try {
            m_statement->free(&st);
            m_statement = nullptr;
        } catch (const Firebird::FbException&) {
        }
    }
    if (m_statement) {
        m_statement->release();
    }
}

void Statement::execute(Transaction& transaction, const Message& message)
{
    FbStatus st(m_connection.master());
    try {
        // The client library only reads the buffer.
        void* dados = message.m_buffer.empty()
                          ? nullptr
                          : const_cast<unsigned char*>(message.m_buffer.data());
        m_statement->execute(&st, transaction.handle(), message.m_meta.get(), dados, nullptr,
                             nullptr);
    } catch (const Firebird::FbException& e) {
        raise(e, m_connection.util());
    }
}

void Statement::execute(Transaction& transaction, const std::vector<Value>& params)
{
    // fetch closes the cursor when it returns false, so no cursor stays open after this call.
    if (m_returnsRows) {
        // A query run for its effect: fetch and drop its rows.
        open(transaction, params);
        while (fetch()) {
        }
        return;
    }
    bind(transaction, params);
    FbStatus st(m_connection.master());
    try {
        // The output metadata and buffer are passed only when the statement has result columns;
        // otherwise both are null.
        m_statement->execute(&st, transaction.handle(), m_wireMeta.get(),
                             m_inBuffer.empty() ? nullptr : m_inBuffer.data(),
                             m_columns.empty() ? nullptr : m_outMeta.get(),
                             m_columns.empty() ? nullptr : m_outBuffer.data());
    } catch (const Firebird::FbException& e) {
        raise(e, m_connection.util());
    }
}

std::uint64_t Statement::executeCounted(Transaction& transaction, const std::vector<Value>& params)
{
    execute(transaction, params);
    // A statement with a cursor reports 0 changed rows.
    if (m_returnsRows) {
        return 0;
    }
    FbStatus st(m_connection.master());
    try {
        return m_statement->getAffectedRecords(&st);
    } catch (const Firebird::FbException& e) {
        raise(e, m_connection.util());
    }
}

void Statement::open(Transaction& transaction, const std::vector<Value>& params)
{
    // Any earlier cursor is closed before the parameters are rebound, so a statement has at most
    // one open cursor.
    close();
    bind(transaction, params);
    FbStatus st(m_connection.master());
    try {
        m_cursor = m_statement->openCursor(&st, transaction.handle(), m_wireMeta.get(),
                                           m_inBuffer.empty() ? nullptr : m_inBuffer.data(),
                                           m_outMeta.get(), 0);
        // The transaction is remembered for fetch, which needs it to read blob columns.
        m_cursorTransaction = &transaction;
    } catch (const Firebird::FbException& e) {
        raise(e, m_connection.util());
    }
}
RowSet Statement::query(Transaction& transaction, const std::vector<Value>& params)
{
    open(transaction, params);
    RowSet r;
    r.columns = m_names;
    // Each row is copied out of m_row, which the next fetch overwrites.
    while (fetch()) {
        r.rows.push_back(m_row);
    }
    return r;
}

void Statement::close()
{
    // Calling close with no cursor open does nothing, so repeated calls are harmless.
    if (!m_cursor) {
        return;
    }
    // The fields are cleared before the call, so even a failed close leaves the statement without
    // a cursor.
    Firebird::IResultSet* c = m_cursor;
    m_cursor = nullptr;
    m_cursorTransaction = nullptr;
    FbStatus st(m_connection.master());
    try {
        c->close(&st);
    } catch (const Firebird::FbException&) {
        // When close fails the interface is released instead, so its reference is still dropped.
        c->release();
    }
}

} // namespace zandoval
