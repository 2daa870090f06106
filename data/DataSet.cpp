/*
 * Keeps one query's rows in memory and lets the caller walk, edit and write them back. load runs
 * the command text with its parameters in a transaction of its own and keeps the column names and
 * rows. open, first and next move a cursor over those rows. append or edit fills an edit buffer
 * that setField changes. post copies the buffer into the rows and queues a Change. applyUpdates
 * turns the queued changes into inserts and updates in one transaction. refresh reloads the rows
 * and finds the old current row again by key. setCommandText must come before open, and open
 * before any navigation or edit.
 */
#include "DataSet.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "Statement.h"
#include "Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace zandoval {

DataSet::DataSet(Connection& connection, std::string table, std::vector<std::string> keyFields)
    : m_connection(connection)
    , m_table(std::move(table))
    , m_keyFields(std::move(keyFields))
{
}

// Only stores the query; it runs at the next open of a closed dataset or at refresh.
void DataSet::setCommandText(std::string sql, std::vector<Value> params)
{
    m_sql = std::move(sql);
    m_params = std::move(params);
}

void DataSet::load()
{
    // If the query throws, the columns and rows from before stay as they were, because they are
    // replaced only after the commit.
    Transaction t(m_connection);
    Statement s(t, m_sql);
    RowSet r = s.query(t, m_params);
    t.commit();
    m_columns = r.columns;
    m_rows = std::move(r.rows);
}

void DataSet::open()
{
    // A second open does not rerun the query, so a new command text needs close and open, or
    // refresh.
    if (m_active) {
        return;
    }
    load();
    m_active = true;
    m_cursor = 0;
    // With no rows, eof holds at once, so a loop that runs while not eof runs zero times.
    m_eof = m_rows.empty();
}

void DataSet::close()
{
    m_active = false;
    m_rows.clear();
    m_changes.clear();
    m_state = State::Browse;
    m_cursor = 0;
    m_eof = true;
}

void DataSet::first()
{
    if (!m_active) {
        throw std::logic_error("dataset " + m_table + " fechado");
    }
    // Moving the cursor posts a pending edit first, and that may run afterPost.
    if (editing()) {
        post();
    }
    m_cursor = 0;
    m_eof = m_rows.empty();
}

void DataSet::next()
{
    if (!m_active) {
        throw std::logic_error("dataset " + m_table + " fechado");
    }
    if (editing()) {
        post();
    }
    if (m_eof) {
        return;
    }
    // With 3 rows and the cursor on row 2, next sets eof and leaves the cursor on row 2, so that
    // row's fields still read.
    if (m_cursor + 1 < m_rows.size()) {
        ++m_cursor;
    } else {
        m_eof = true;
    }
}

int DataSet::column(std::string_view name) const
{
    if (!m_columns) {
        return -1;
    }
    return m_columns->indexOf(name);
}

const std::vector<std::string>& DataSet::fieldNames() const
{
    // A static empty list keeps the returned reference valid when no query has been loaded.
    static const std::vector<std::string> nenhum;
    return m_columns ? m_columns->names() : nenhum;
}

Value DataSet::field(std::string_view name) const
{
    const int i = column(name);
    if (i < 0) {
        if (!m_active) {
            return Value();
        }
        throw std::out_of_range("campo desconhecido: " + m_table + "." + std::string(name));
    }
    const auto k = static_cast<std::size_t>(i);
    // While editing, the edit buffer is read instead of the stored row, so a setField shows before
    // post.
    if (editing()) {
        return m_editRow[k];
    }
    if (!m_active || m_rows.empty()) {
        return Value();
    }
    return m_rows[m_cursor][k];
}

void DataSet::append()
{
    if (!m_active) {
        throw std::logic_error("dataset " + m_table + " fechado");
    }
    if (editing()) {
        post();
    }
    m_state = State::Insert;
    // An active dataset has loaded its columns. A new row starts all NULL with no field set, and
    // it has no original row to match.
    m_editRow.assign(m_columns->size(), Value());
    m_editOriginal.clear();
    m_editAssigned.assign(m_columns->size(), false);
}

void DataSet::edit()
{
    if (!m_active) {
        throw std::logic_error("dataset " + m_table + " fechado");
    }
    // A second edit keeps the buffer and its set flags, so earlier setField calls survive.
    if (editing()) {
        return;
    }
    if (m_rows.empty()) {
        append();
        return;
    }
    m_state = State::Edit;
    // The copy as it was read is kept for the update's WHERE clause and to skip fields left
    // unchanged.
    m_editRow = m_rows[m_cursor];
    m_editOriginal = m_editRow;
    m_editAssigned.assign(m_columns->size(), false);
}

void DataSet::setField(std::string_view name, Value value)
{
    if (!editing()) {
        throw std::logic_error("dataset " + m_table + " não está em edição");
    }
    const int i = column(name);
    if (i < 0) {
        throw std::out_of_range("campo desconhecido: " + m_table + "." + std::string(name));
    }
    m_editRow[static_cast<std::size_t>(i)] = std::move(value);
    // A field counts as set even when the new value equals the old one. Inserts send every set
    // field; updates also need the value to differ.
    m_editAssigned[static_cast<std::size_t>(i)] = true;
}

void DataSet::post()
{
    if (!editing()) {
        return;
    }
    Change c;
    // An appended row goes to the end and becomes current; an edited row replaces the current one.
    // eof is cleared because a current row now exists, for example after an append on an empty
    // dataset.
    c.insert = m_state == State::Insert;
    c.original = m_editOriginal;
    c.current = m_editRow;
    c.assigned = m_editAssigned;
    if (c.insert) {
        m_rows.push_back(m_editRow);
        m_cursor = m_rows.size() - 1;
    } else {
        m_rows[m_cursor] = m_editRow;
    }
    m_eof = false;
    m_state = State::Browse;
    // The change is queued before afterPost, so the handler already sees it in pendingChanges.
    m_changes.push_back(std::move(c));
    if (afterPost) {
        afterPost(*this);
    }
}

void DataSet::cancel()
{
    // Only the state is reset; the buffer is overwritten by the next append or edit.
    m_state = State::Browse;
}

void DataSet::applyUpdates()
{
    if (m_changes.empty()) {
        return;
    }
    const auto& nomes = m_columns->names();
    Transaction t(m_connection);
    for (const Change& c : m_changes) {
        std::string sql;
        std::vector<Value> valores;
        if (c.insert) {
            std::string cols, marcas;
            for (std::size_t i = 0; i < nomes.size(); ++i) {
                // With columns A, B, C and only A and C set, this gives "insert into T (A, C)
                // values (?, ?)".
                if (!c.assigned[i]) {
                    continue;
                }
                cols += (cols.empty() ? "" : ", ") + nomes[i];
                marcas += marcas.empty() ? "?" : ", ?";
                valores.push_back(c.current[i]);
            }
            sql = "insert into " + m_table + " (" + cols + ") values (" + marcas + ")";
        } else {
            std::string sets;
            for (std::size_t i = 0; i < nomes.size(); ++i) {
                // An edit that changed nothing sends no statement, so it cannot fail for a missing
                // row.
                if (c.assigned[i] && !(c.current[i] == c.original[i])) {
                    sets += (sets.empty() ? "" : ", ") + nomes[i] + " = ?";
                    valores.push_back(c.current[i]);
                }
            }
            if (sets.empty()) {
                continue;
            }
            std::string onde;
            for (std::size_t i = 0; i < nomes.size(); ++i) {
                // With no key fields, every column as read goes into the WHERE clause. A NULL
                // original becomes "is null" with no parameter, because "= ?" never matches NULL.
                // The SET values come first, then the WHERE values, in the order of their markers.
                // For example, key ID read as 7 and NOME set gives "update T set NOME = ? where ID
                // = ?" with [new NOME, 7].
                const bool chave = m_keyFields.empty() ||
                                   std::find(m_keyFields.begin(), m_keyFields.end(), nomes[i]) !=
                                       m_keyFields.end();
                if (!chave) {
                    continue;
                }
                onde += onde.empty() ? "" : " and ";
                if (c.original[i].isNull()) {
                    onde += nomes[i] + " is null";
                } else {
                    onde += nomes[i] + " = ?";
                    valores.push_back(c.original[i]);
                }
            }
            sql = "update " + m_table + " set " + sets + " where " + onde;
        }
        Statement s(t, sql);
        s.setCutText(true);
        const auto n = s.executeCounted(t, valores);
        // Zero rows updated means the row is gone or its matched columns changed since the read.
        // The throw leaves the queued changes in place, because they are cleared only after the
        // commit.
        if (!c.insert && n == 0) {
            throw DatabaseError("Registro não encontrado ou alterado por outro usuário (" +
                                m_table + ").");
        }
    }
    t.commit();
    m_changes.clear();
}

void DataSet::refresh()
{
    if (!m_active) {
        return;
    }
    // The current row is saved before the reload so that it can be found again.
    Row atual;
    if (!m_rows.empty()) {
        atual = m_rows[m_cursor];
    }
    load();
    // A reload drops any change not yet applied.
    m_changes.clear();
    m_cursor = 0;
    m_eof = m_rows.empty();
    // Without key fields, or with no current row before, the cursor stays on the first row.
    if (atual.empty() || m_keyFields.empty()) {
        return;
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        bool igual = true;
        for (const auto& k : m_keyFields) {
            const int i = column(k);
            // A key name that is not a column is skipped in the comparison. If no key name is a
            // column, the first row matches.
            if (i >= 0 &&
                !(m_rows[r][static_cast<std::size_t>(i)] == atual[static_cast<std::size_t>(i)])) {
                igual = false;
                break;
            }
        }
        if (igual) {
            m_cursor = r;
            return;
        }
    }
}

} // namespace zandoval
