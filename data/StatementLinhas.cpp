/*
 * Reads a cursor's rows. fetch pulls the next row into m_outBuffer, and decodeRow turns each
 * column of that buffer into a Value in m_row, using the offsets and field types the constructor
 * recorded. Texts and blobs are converted from Windows-1252, and scaled integers become Decimal.
 * Dates and times are decoded with the connection's util, and blobs are read through the
 * transaction the cursor was opened in. A null column, or a type not handled, is left as a default
 * Value.
 */
#include "Statement.h"

#include "Connection.h"
#include "Cp1252.h"
#include "DatabaseError.h"
#include "FbStatus.h"
#include "Transaction.h"

#include <ibase.h>

#include <cstring>

namespace zandoval {

namespace {

// memcpy reads the value even where the offset is not aligned for T.
template <class T> T ler(const std::vector<unsigned char>& buf, unsigned offset)
{
    T v;
    std::memcpy(&v, buf.data() + offset, sizeof v);
    return v;
}

Date decodificarData(Firebird::IUtil* util, ISC_DATE v)
{
    unsigned a = 0, m = 0, d = 0;
    util->decodeDate(v, &a, &m, &d);
    return Date{std::chrono::year{static_cast<int>(a)}, std::chrono::month{m}, std::chrono::day{d}};
}

TimeOfDay decodificarHora(Firebird::IUtil* util, ISC_TIME v)
{
    unsigned h = 0, mi = 0, s = 0, f = 0;
    util->decodeTime(v, &h, &mi, &s, &f);
    return {static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f)};
}

} // namespace

bool Statement::fetch()
{
    if (!m_cursor) {
        return false;
    }
    FbStatus st(m_connection.master());
    try {
        // Any result other than a row, whether end of data or another status, closes the cursor,
        // so fetch keeps returning false until open is called again.
        if (m_cursor->fetchNext(&st, m_outBuffer.data()) != Firebird::IStatus::RESULT_OK) {
            close();
            return false;
        }
    } catch (const Firebird::FbException& e) {
        // The cursor is closed before raise so a failed cursor is not left open.
        close();
        raise(e, m_connection.util());
    }
    decodeRow(*m_cursorTransaction);
    return true;
}

void Statement::decodeRow(Transaction& transaction)
{
    Firebird::IUtil* util = m_connection.util();
    // m_row is reset on every fetch, so no value from the previous row survives into a null or
    // unhandled column.
    m_row.assign(m_columns.size(), Value());
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const FieldInfo& c = m_columns[i];
        // The null indicator is a 16-bit flag; a nonzero value means SQL NULL.
        if (ler<std::int16_t>(m_outBuffer, m_outNullOffsets[i]) != 0) {
            continue;
        }
        const unsigned off = m_outOffsets[i];
        Value& v = m_row[i];
        switch (c.type) {
        case SQL_TEXT:
            // A CHAR column fills its declared length in bytes, padding included, and no trimming
            // is done here.
            v = deCp1252(std::string_view(reinterpret_cast<const char*>(m_outBuffer.data() + off),
                                          c.length));
            break;
        case SQL_VARYING: {
            // A VARCHAR starts with a 16-bit byte count, and its text follows at off + 2.
            const auto n = ler<std::uint16_t>(m_outBuffer, off);
            v = deCp1252(
                std::string_view(reinterpret_cast<const char*>(m_outBuffer.data() + off + 2), n));
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            std::int64_t n = 0;
            if (c.type == SQL_SHORT) {
                n = ler<std::int16_t>(m_outBuffer, off);
            } else if (c.type == SQL_LONG) {
                n = ler<std::int32_t>(m_outBuffer, off);
            } else {
                n = ler<std::int64_t>(m_outBuffer, off);
            }
            // A nonzero scale keeps the value exact: units 12345 with scale -2 becomes the Decimal
            // for 123.45.
            v = c.scale == 0 ? Value(n) : Value(Decimal{n, c.scale});
            break;
        }
        case SQL_FLOAT:
            v = static_cast<double>(ler<float>(m_outBuffer, off));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            v = ler<double>(m_outBuffer, off);
            break;
        case SQL_TYPE_DATE:
            v = decodificarData(util, ler<ISC_DATE>(m_outBuffer, off));
            break;
        case SQL_TYPE_TIME:
            v = decodificarHora(util, ler<ISC_TIME>(m_outBuffer, off));
            break;
        case SQL_TIMESTAMP: {
            const auto t = ler<ISC_TIMESTAMP>(m_outBuffer, off);
            v = Timestamp{decodificarData(util, t.timestamp_date),
                          decodificarHora(util, t.timestamp_time)};
            break;
        }
        case SQL_BOOLEAN:
            // Booleans become the integers 0 and 1.
            v = std::int64_t{m_outBuffer[off] != 0};
            break;
        case SQL_BLOB: {
            ISC_QUAD id = ler<ISC_QUAD>(m_outBuffer, off);
            FbStatus st(m_connection.master());
            std::string bytes;
            try {
                Firebird::IBlob* blob =
                    m_connection.attachment()->openBlob(&st, transaction.handle(), &id, 0, nullptr);
                char pedaco[16384];
                for (;;) {
                    unsigned lidos = 0;
                    // Reads pieces of up to the buffer's size. RESULT_SEGMENT means a segment did
                    // not fit and more of it follows, so both results append, and any other result
                    // ends the blob.
                    const int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
                    if (r != Firebird::IStatus::RESULT_OK &&
                        r != Firebird::IStatus::RESULT_SEGMENT) {
                        break;
                    }
                    bytes.append(pedaco, lidos);
                }
                blob->close(&st);
            } catch (const Firebird::FbException& e) {
                raise(e, util);
            }
            // Every blob is decoded as text, whatever its subType.
            v = deCp1252(bytes);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace zandoval
