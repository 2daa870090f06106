#include "BulkInsert.h"

#include "DatabaseError.h"
#include "Statement.h"
#include "Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <iterator>

namespace zandoval {

namespace {

// The declaration of a block parameter that takes a value of the column.
std::string declaracao(const FieldInfo& f)
{
    const std::string escala = std::to_string(-f.scale);
    switch (f.type) {
    case SQL_VARYING:
        return "VARCHAR(" + std::to_string(f.length) + ")";
    case SQL_TEXT:
        return "CHAR(" + std::to_string(f.length) + ")";
    case SQL_SHORT:
        return f.scale ? "NUMERIC(4," + escala + ")" : "SMALLINT";
    case SQL_LONG:
        return f.scale ? "NUMERIC(9," + escala + ")" : "INTEGER";
    case SQL_INT64:
        return f.scale ? "NUMERIC(18," + escala + ")" : "BIGINT";
    case SQL_FLOAT:
        return "FLOAT";
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return "DOUBLE PRECISION";
    case SQL_TYPE_DATE:
        return "DATE";
    case SQL_TYPE_TIME:
        return "TIME";
    case SQL_TIMESTAMP:
        return "TIMESTAMP";
    case SQL_BLOB:
        return "BLOB SUB_TYPE " + std::to_string(f.subType);
    case SQL_BOOLEAN:
        return "BOOLEAN";
    default:
        throw DatabaseError("Tipo de coluna não suportado na gravação em bloco.");
    }
}

// Limits of one block: Firebird takes at most 255 inserts into one table per
// block and a statement text of at most 64 KB; the parameter message is kept
// below that size as well.
constexpr std::size_t kMaxInserts = 255;
constexpr std::size_t kMaxBytes = 60000;

// Short parameter names keep the statement text small, so a block carries
// more rows: p_0, p_1, … p_z, p_10, …
std::string nomeParametro(std::size_t i)
{
    static const char* digitos = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    do {
        s.insert(s.begin(), digitos[i % 36]);
        i /= 36;
    } while (i);
    return "p_" + s;
}

} // namespace

BulkInsert::BulkInsert(Transaction& transaction, std::string table,
                       std::vector<std::string> columns, Constantes constants, Origem origem)
    : m_transaction(transaction)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_constants(std::move(constants))
    , m_origem(std::move(origem))
{
    // The types of the columns come from the server: a plain insert of every
    // column is prepared, never run.
    std::string marcas;
    const auto juntar = [&](const std::string& c) {
        m_names += (m_names.empty() ? "" : ",") + c;
        marcas += marcas.empty() ? "?" : ",?";
    };
    for (const auto& c : m_columns) {
        juntar(c);
    }
    for (std::size_t c = 0; c < m_constants.size(); ++c) {
        juntar(m_constants[c].first);
        m_constantRefs += ",:k" + std::to_string(c);
    }
    for (const auto& c : m_origem.colunas) {
        juntar(c.first);
    }
    Statement modelo(m_transaction,
                     "insert into " + m_table + " (" + m_names + ") values (" + marcas + ")");
    const auto& tipos = modelo.parameters();
    std::size_t mensagem = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_types.push_back(declaracao(tipos[i]));
        mensagem += tipos[i].length + 4;
    }
    for (std::size_t i = 0; i < m_constants.size(); ++i) {
        m_constantTypes.push_back(declaracao(tipos[m_columns.size() + i]));
    }
    if (!m_origem.tabela.empty()) {
        std::string onde;
        for (const auto& k : m_origem.chave) {
            onde += (onde.empty() ? "" : " and ") + k + " = ?";
        }
        Statement chave(m_transaction, "select 1 from " + m_origem.tabela + " where " + onde);
        for (std::size_t k = 0; k < chave.parameters().size(); ++k) {
            m_types.push_back(declaracao(chave.parameters()[k]));
            mensagem += chave.parameters()[k].length + 4;
            m_origemVariables += "declare ok" + std::to_string(k) + " " + m_types.back() + ";";
        }
        // `achou` tells a found row from one whose columns are all NULL; the
        // variables are cleared first, since a select that finds no row
        // leaves them as they were.
        std::string lista;
        std::string limpar = "achou=null;";
        std::string em = "achou";
        for (std::size_t i = 0; i < m_origem.colunas.size(); ++i) {
            const FieldInfo& f = tipos[m_columns.size() + m_constants.size() + i];
            const std::string& e = m_origem.colunas[i].second;
            const std::string o = "o" + std::to_string(i);
            lista += (i ? "," : "") +
                     ((f.type == SQL_VARYING || f.type == SQL_TEXT)
                          ? "substring((" + e + ") from 1 for " + std::to_string(f.length) + ")"
                          : e);
            m_origemVariables += "declare " + o + " " + declaracao(f) + ";";
            m_origemRefs += ",:" + o;
            limpar += o + "=null;";
            em += "," + o;
        }
        m_origemSelect = limpar + "select 1," + lista + " from " + m_origem.tabela + " o";
        m_origemInto = " into " + em + ";";
        m_origemVariables += "declare achou integer;declare sem integer=0;";
    }

    // As many rows a block as the limits allow: the text of a row is measured
    // with the longest parameter names a block can have.
    const auto [declaracoes, insercao] = rowText(kMaxInserts * valuesPerRow());
    const std::size_t texto = declaracoes.size() + 1 + insercao.size();
    const std::size_t fixo = 64 + m_constants.size() * 32 + m_origemVariables.size();
    const std::size_t contextos = m_origem.tabela.empty() ? 1 : 2;
    const std::size_t linhas = std::min({kMaxInserts / contextos, (kMaxBytes - fixo) / texto,
                                         kMaxBytes / std::max<std::size_t>(mensagem, 1)});
    m_rowsPerBlock = std::max<std::size_t>(1, linhas);
    // The full block's statement is prepared when the first full block is
    // sent: a short write prepares only the statement of its own size.
    m_pending.reserve(m_rowsPerBlock * valuesPerRow());
    m_thread = std::thread([this] { work(); });
}

BulkInsert::~BulkInsert()
{
    {
        const std::lock_guard trava(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

std::pair<std::string, std::string> BulkInsert::rowText(std::size_t first) const
{
    std::string declaracoes;
    std::vector<std::string> nomes;
    for (std::size_t c = 0; c < valuesPerRow(); ++c) {
        nomes.push_back(nomeParametro(first + c));
        declaracoes += (c ? "," : "") + nomes.back() + " " + m_types[c] + "=?";
    }
    std::string valores;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        valores += (c ? ",:" : ":") + nomes[c];
    }
    std::string comandos;
    if (!m_origem.tabela.empty()) {
        // The source row is read when the key changes; until then its
        // columns are in the block's variables.
        std::string mudou;
        std::string guardar;
        std::string onde;
        for (std::size_t k = 0; k < m_origem.chave.size(); ++k) {
            const std::string chave = ":" + nomes[m_columns.size() + k];
            const std::string ok = "ok" + std::to_string(k);
            mudou += (k ? " or " : "") + ok + " is distinct from " + chave;
            guardar += ok + "=" + chave + ";";
            onde += (k ? " and o." : "o.") + m_origem.chave[k] + "=" + chave;
        }
        comandos += "if(" + mudou + ")then begin " + guardar + m_origemSelect + " where " + onde +
                    m_origemInto + "end if(achou is null)then sem=sem+1;";
    }
    comandos += "insert into " + m_table + "(" + m_names + ")values(" + valores + m_constantRefs +
                m_origemRefs + ");";
    return {declaracoes, comandos};
}

std::unique_ptr<Statement> BulkInsert::prepareBlock(std::size_t rows)
{
    std::string params;
    for (std::size_t c = 0; c < m_constants.size(); ++c) {
        params +=
            (c ? "," : "") + std::string("k") + std::to_string(c) + " " + m_constantTypes[c] + "=?";
    }
    std::string corpo;
    for (std::size_t r = 0; r < rows; ++r) {
        auto [declaracoes, comandos] = rowText(r * valuesPerRow());
        params += (params.empty() ? "" : ",") + declaracoes;
        corpo += comandos;
    }
    std::string sql = "execute block(";
    sql += params;
    sql += ")as ";
    sql += m_origemVariables;
    sql += "begin ";
    sql += corpo;
    if (!m_origem.tabela.empty()) {
        // The rows without a source row, for rowsWithoutSource(), kept in the
        // transaction's context.
        sql += "if(sem>0)then sem=rdb$set_context('USER_TRANSACTION','" + contextoSemOrigem() +
               "',coalesce(cast(rdb$get_context('USER_TRANSACTION','" + contextoSemOrigem() +
               "') as integer),0)+sem);";
    }
    sql += " end";
    auto s = std::make_unique<Statement>(m_transaction, sql);
    s->setCutText(true);
    return s;
}

void BulkInsert::add(std::vector<Value> row)
{
    if (row.size() != valuesPerRow()) {
        throw DatabaseError("Linha com " + std::to_string(row.size()) + " valores para " + m_table +
                            ", que espera " + std::to_string(valuesPerRow()) + ".");
    }
    for (auto& v : row) {
        m_pending.push_back(std::move(v));
    }
    if (m_pending.size() == m_rowsPerBlock * valuesPerRow()) {
        send(std::exchange(m_pending, {}));
        m_pending.reserve(m_rowsPerBlock * valuesPerRow());
    }
}

void BulkInsert::waitIdle()
{
    std::unique_lock trava(m_mutex);
    m_cv.wait(trava, [this] { return !m_busy; });
    if (m_error) {
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
}

void BulkInsert::send(std::vector<Value> block)
{
    const std::size_t linhas = block.size() / valuesPerRow();
    // The constants come first among the statement's parameters.
    std::vector<Value> params;
    params.reserve(block.size() + m_constants.size());
    for (const auto& c : m_constants) {
        params.push_back(c.second);
    }
    std::move(block.begin(), block.end(), std::back_inserter(params));
    waitIdle();
    {
        const std::lock_guard trava(m_mutex);
        m_sending = std::move(params);
        m_sendingRows = linhas;
        m_busy = true;
    }
    m_cv.notify_all();
}

void BulkInsert::sendBlock(std::vector<Value> params, std::size_t rows)
{
    // A full block on the statement kept for it, prepared with the first
    // one; a last, shorter block on one of its own size.
    std::unique_ptr<Statement> curto;
    Statement* statement = nullptr;
    if (rows == m_rowsPerBlock) {
        if (!m_block) {
            m_block = noPasso(m_table + ", preparando a inserção em bloco",
                              [&] { return prepareBlock(m_rowsPerBlock); });
        }
        statement = m_block.get();
    } else {
        curto = noPasso(m_table + ", preparando a inserção em bloco",
                        [&] { return prepareBlock(rows); });
        statement = curto.get();
    }
    try {
        statement->execute(m_transaction, statement->encode(m_transaction, params));
    } catch (const DatabaseError& e) {
        // Named for the caller, which gets it on another thread.
        throw e.noPasso(m_table + ", inserindo um bloco de " + std::to_string(rows) + " linhas");
    }
}

void BulkInsert::work()
{
    std::unique_lock trava(m_mutex);
    for (;;) {
        m_cv.wait(trava, [this] { return m_busy || m_stop; });
        if (!m_busy) {
            return;
        }
        std::vector<Value> params = std::move(m_sending);
        const std::size_t linhas = m_sendingRows;
        trava.unlock();
        std::exception_ptr erro;
        try {
            sendBlock(std::move(params), linhas);
        } catch (...) {
            erro = std::current_exception();
        }
        trava.lock();
        if (!erro) {
            m_written += linhas;
        }
        m_error = erro;
        m_busy = false;
        m_cv.notify_all();
    }
}

std::string BulkInsert::contextoSemOrigem() const
{
    return "zandoval.semOrigem." + m_table;
}

std::int64_t BulkInsert::rowsWithoutSource()
{
    waitIdle();
    const RowSet r = m_transaction.query("select cast(rdb$get_context('USER_TRANSACTION', ?) as "
                                         "integer) from rdb$database",
                                         {contextoSemOrigem()});
    return r.rows[0][0].isNull() ? 0 : r.rows[0][0].asInt();
}

void BulkInsert::flush()
{
    if (!m_pending.empty()) {
        send(std::exchange(m_pending, {}));
    }
    waitIdle();
}

} // namespace zandoval
