#pragma once

#include "Statement.h"
#include "Value.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zandoval {

class Statement;
class Transaction;

// Inserts many rows into one table within a transaction, many rows per round
// trip: a prepared, parameterised EXECUTE BLOCK carries a block of inserts
// (Firebird 3 has no batch interface, and a round trip per row is what makes
// bulk writes slow). Texts are cut to their columns' widths, as every write of
// the program does.
//
// Columns whose value is the same for every row are given once and sent once
// per block. Columns that come from a row of another table of the same
// database (an order's buyer and prescriber, say) can be filled by the server
// from that row, found by its key: the rows then carry only the key, which
// keeps the blocks small.
//
// A full block goes to the server from a thread of its own while the caller
// fills the next one. That thread alone prepares, encodes and executes the
// blocks' statements; the caller hands it a block's values and waits for it
// to be idle before it uses the transaction itself (rowsWithoutSource, the
// destructor), so the connection is used by one thread at a time. The caller
// must not use the transaction's connection between the first add() and
// flush(). An error of the server comes out of the next add() or of flush().
class BulkInsert
{
public:
    using Constantes = std::vector<std::pair<std::string, Value>>;
    // Columns that the server fills from the row of `tabela` (alias `o`) whose
    // key columns equal the key values that end each row given to add(); the
    // key must name at most one row. Each column takes an expression over that
    // row ("o.MEDICO", "upper(o.UFCONSELHO)"); a text is cut to the column's
    // width. When no row has the key, those columns are left NULL, the row is
    // still written and rowsWithoutSource() counts it. Consecutive rows with
    // the same key read that row once.
    struct Origem
    {
        std::string tabela;
        std::vector<std::string> chave;
        std::vector<std::pair<std::string, std::string>> colunas;
    };

    BulkInsert(Transaction& transaction, std::string table, std::vector<std::string> columns,
               Constantes constants = {}, Origem origem = {});
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // Queues one row: values in the order of the columns, then the key of the
    // row that fills the other columns, if there is one.
    void add(std::vector<Value> row);
    // Sends what is queued and waits until the server has it all. Must be
    // called before the transaction commits.
    void flush();

    std::size_t rowsPerBlock() const { return m_rowsPerBlock; }
    std::uint64_t rowsWritten() const
    {
        const std::lock_guard trava(m_mutex);
        return m_written;
    }
    // Rows written so far whose key found no source row (after flush()).
    std::int64_t rowsWithoutSource();

private:
    std::unique_ptr<Statement> prepareBlock(std::size_t rows);
    // One row's parameter declarations and statements, its parameters
    // numbered from `first`.
    std::pair<std::string, std::string> rowText(std::size_t first) const;
    std::string contextoSemOrigem() const;
    std::size_t valuesPerRow() const { return m_columns.size() + m_origem.chave.size(); }
    // Hands a block's values to the sending thread, once it is idle.
    void send(std::vector<Value> block);
    // On the sending thread: prepares (the first time), encodes and executes
    // the statement of a block of `rows` rows.
    void sendBlock(std::vector<Value> params, std::size_t rows);
    void waitIdle();
    void work();

    Transaction& m_transaction;
    std::string m_table;
    std::vector<std::string> m_columns;
    Constantes m_constants;
    Origem m_origem;
    std::vector<std::string> m_types; // of the columns, then of the key
    std::string m_names;              // the insert's column list
    std::string m_constantRefs;       // ",:k0,:k1…"
    std::string m_origemVariables;    // the block's variables for the source row and its key
    // "achou=null;o0=null;…select 1,substring((o.MEDICO) from 1 for 40),… from PEDIDOS o"
    std::string m_origemSelect;
    std::string m_origemInto; // " into achou,o0,o1…;"
    std::string m_origemRefs; // ",:o0,:o1…"
    std::vector<std::string> m_constantTypes;
    std::size_t m_rowsPerBlock = 1;
    std::vector<Value> m_pending;

    // The sending thread and the one block it works on.
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    // The full block's statement: the sending thread's alone.
    std::unique_ptr<Statement> m_block;
    // What the thread sends: the block's parameters (the constants first) and
    // how many rows they hold.
    std::vector<Value> m_sending;
    std::size_t m_sendingRows = 0;
    std::uint64_t m_written = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace zandoval
