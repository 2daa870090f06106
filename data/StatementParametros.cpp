/*
 * Encodes parameter values for the server. bind first chooses, for each value, the type, length
 * and scale it travels as, and collects them as a signature. When that signature differs from the
 * last one, bind builds new wire metadata from the input metadata and caches its offsets. It then
 * fills a fresh m_inBuffer with null indicators and values. Statement's execute and open send that
 * buffer with m_wireMeta, and encode moves the buffer into a Message so it can be sent later.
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

namespace {

// The widest text a VARYING parameter may carry, counted in bytes after conversion to
// Windows-1252.
constexpr unsigned kMaxVarying = 32765;

bool inteiroExato(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool texto(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// memcpy writes the value at any offset, aligned or not.
template <class T> void escrever(std::vector<unsigned char>& buf, unsigned offset, const T& v)
{
    std::memcpy(buf.data() + offset, &v, sizeof v);
}

ISC_TIME codificarHora(Firebird::IUtil* util, const TimeOfDay& t)
{
    return util->encodeTime(static_cast<unsigned>(t.hours), static_cast<unsigned>(t.minutes),
                            static_cast<unsigned>(t.seconds), static_cast<unsigned>(t.fractions));
}

ISC_DATE codificarData(Firebird::IUtil* util, const Date& d)
{
    return util->encodeDate(static_cast<unsigned>(static_cast<int>(d.year())),
                            static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
}

// How one parameter travels: its wire type, length and scale.
struct Envio
{
    // An SQL_* type without the nullable bit; bind adds that bit when it builds the metadata.
    unsigned type;
    unsigned length;
    int scale;
    std::string bytes; // texts, already in Windows-1252
    // inteiro is used only by values sent as SQL_INT64, and real only by those sent as SQL_DOUBLE.
    std::int64_t inteiro = 0;
    double real = 0;
};

} // namespace

void Statement::bind(Transaction& transaction, const std::vector<Value>& params)
{
    // A count mismatch is refused before anything is encoded.
    if (params.size() != m_parameters.size()) {
        throw DatabaseError("O comando espera " + std::to_string(m_parameters.size()) +
                            " parâmetros e recebeu " + std::to_string(params.size()) + ".");
    }
    Firebird::IUtil* util = m_connection.util();
    std::vector<Envio> envios;
    envios.reserve(params.size());
    std::vector<unsigned> assinatura;
    assinatura.reserve(params.size() * 3);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const FieldInfo& p = m_parameters[i];
        const Value& v = params[i];
        // Starts from the parameter's declared type, length and scale, so a null value keeps them.
        Envio e{p.type, p.length, p.scale, {}, 0, 0};
        const auto& s = v.storage();
        if (v.isNull()) {
            // keeps the parameter's own type
        } else if (const auto* t = std::get_if<std::string>(&s)) {
            e.bytes = paraCp1252(*t);
            if (p.type == SQL_BLOB) {
                // written as a blob below
            } else {
                // largura is the declared width only for text parameters; for other parameters it
                // is 0, so the length below comes from the text alone.
                unsigned largura = texto(p.type) ? p.length : 0;
                if (m_cutText && texto(p.type) && e.bytes.size() > largura) {
                    e.bytes.resize(largura);
                }
                // The limit holds even when cutting is off: a 40000-byte text is refused rather
                // than sent.
                if (e.bytes.size() > kMaxVarying) {
                    throw DatabaseError("Texto longo demais para um parâmetro (" +
                                        std::to_string(e.bytes.size()) + " bytes).");
                }
                // Texts not bound for a blob always travel as VARYING, and the server converts
                // them to the parameter's type.
                e.type = SQL_VARYING;
                e.scale = 0;
                // The length is the larger of the declared width (at least 1) and the text's size.
                // Uncut, a 10-byte text for a 5-byte text parameter travels with length 10; a
                // 3-byte text travels with length 5; an empty text for a numeric parameter gets
                // length 1.
                e.length = std::max<unsigned>(std::max(largura, 1u),
                                              static_cast<unsigned>(e.bytes.size()));
            }
        } else if (const auto* n = std::get_if<std::int64_t>(&s)) {
            e.type = SQL_INT64, e.length = 8, e.scale = 0, e.inteiro = *n;
        } else if (const auto* r = std::get_if<double>(&s)) {
            // A real for a scaled exact column is turned into units at the column's scale here, so
            // it travels as an exact integer instead of a double.
            if (inteiroExato(p.type) && p.scale < 0) {
                const Decimal d = Decimal::fromDouble(*r, p.scale);
                e.type = SQL_INT64, e.length = 8, e.scale = d.scale, e.inteiro = d.units;
            } else {
                e.type = SQL_DOUBLE, e.length = 8, e.scale = 0, e.real = *r;
            }
        } else if (const auto* d = std::get_if<Decimal>(&s)) {
            // A Decimal with more places than the column is first rescaled to the column's scale,
            // so 1.234 (scale -3) for a scale -2 column is sent with two places. One with as many
            // places or fewer is sent unchanged.
            const Decimal ajustado =
                inteiroExato(p.type) && p.scale > d->scale ? d->rescaled(p.scale) : *d;
            e.type = SQL_INT64, e.length = 8, e.scale = ajustado.scale, e.inteiro = ajustado.units;
        } else if (std::holds_alternative<Date>(s)) {
            e.type = SQL_TYPE_DATE, e.length = 4, e.scale = 0;
        } else if (std::holds_alternative<TimeOfDay>(s)) {
            e.type = SQL_TYPE_TIME, e.length = 4, e.scale = 0;
        } else if (std::holds_alternative<Timestamp>(s)) {
            e.type = SQL_TIMESTAMP, e.length = 8, e.scale = 0;
        }
        // The signature holds the type, length and scale of each parameter, so calls with the same
        // kinds and sizes of values share one layout.
        assinatura.push_back(e.type);
        assinatura.push_back(e.length);
        assinatura.push_back(static_cast<unsigned>(e.scale));
        envios.push_back(std::move(e));
    }

    FbStatus st(m_connection.master());
    try {
        // The metadata is rebuilt only when the layout changes; for example, a text longer than
        // the last one changes its length and so the signature.
        if (!m_wireMeta || assinatura != m_wireSignature) {
            const FbRef<Firebird::IMetadataBuilder> b(m_inMeta->getBuilder(&st));
            for (unsigned i = 0; i < envios.size(); ++i) {
                const Envio& e = envios[i];
                const FieldInfo& p = m_parameters[i];
                // A parameter that travels exactly as declared only gets its type with the
                // nullable bit set, which lets a null be sent for it.
                if (e.type == p.type && e.length == p.length && e.scale == p.scale) {
                    b->setType(&st, i, e.type | 1u);
                    continue;
                }
                b->setType(&st, i, e.type | 1u);
                b->setLength(&st, i, e.length);
                b->setScale(&st, i, e.scale);
                // A text sent for a non-text parameter gets character set 0; a text parameter
                // keeps its own.
                if (e.type == SQL_VARYING && !texto(p.type)) {
                    b->setCharSet(&st, i, 0);
                }
            }
            m_wireMeta.reset(b->getMetadata(&st));
            m_wireSignature = assinatura;
            // Asked once per layout: a block of inserts has thousands of parameters.
            m_wireOffsets.resize(envios.size());
            m_wireNullOffsets.resize(envios.size());
            for (unsigned i = 0; i < envios.size(); ++i) {
                m_wireOffsets[i] = m_wireMeta->getOffset(&st, i);
                m_wireNullOffsets[i] = m_wireMeta->getNullOffset(&st, i);
            }
        }
        // A fresh zeroed buffer on each call, since encode may have moved the last one away.
        m_inBuffer.assign(m_wireMeta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < envios.size(); ++i) {
            const Envio& e = envios[i];
            const unsigned off = m_wireOffsets[i];
            const unsigned nulo = m_wireNullOffsets[i];
            const Value& v = params[i];
            // -1 marks NULL, and a null parameter gets only its indicator written.
            const std::int16_t indicador = v.isNull() ? -1 : 0;
            escrever(m_inBuffer, nulo, indicador);
            if (v.isNull()) {
                continue;
            }
            const auto& s = v.storage();
            switch (e.type) {
            case SQL_VARYING: {
                // The 16-bit count cannot overflow, since every VARYING text was checked against
                // kMaxVarying.
                const auto n = static_cast<std::uint16_t>(e.bytes.size());
                escrever(m_inBuffer, off, n);
                std::memcpy(m_inBuffer.data() + off + 2, e.bytes.data(), e.bytes.size());
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id{};
                // A text for a blob parameter is written into a new blob in the given transaction,
                // in pieces of at most 32768 bytes, and the blob's id is what goes into the
                // message.
                Firebird::IBlob* blob = m_connection.attachment()->createBlob(
                    &st, transaction.handle(), &id, 0, nullptr);
                for (std::size_t pos = 0; pos < e.bytes.size(); pos += 32768) {
                    const std::size_t n = std::min<std::size_t>(32768, e.bytes.size() - pos);
                    blob->putSegment(&st, static_cast<unsigned>(n), e.bytes.data() + pos);
                }
                blob->close(&st);
                escrever(m_inBuffer, off, id);
                break;
            }
            case SQL_INT64:
                // Exact values travel as a 64-bit integer, with their scale set in the metadata.
                escrever(m_inBuffer, off, static_cast<ISC_INT64>(e.inteiro));
                break;
            case SQL_DOUBLE:
                escrever(m_inBuffer, off, e.real);
                break;
            case SQL_TYPE_DATE:
                // Dates, times and timestamps are read from the Value here, since Envio holds no
                // copy of them.
                escrever(m_inBuffer, off, codificarData(util, std::get<Date>(s)));
                break;
            case SQL_TYPE_TIME:
                escrever(m_inBuffer, off, codificarHora(util, std::get<TimeOfDay>(s)));
                break;
            case SQL_TIMESTAMP: {
                const auto& ts = std::get<Timestamp>(s);
                ISC_TIMESTAMP t{codificarData(util, ts.date), codificarHora(util, ts.time)};
                escrever(m_inBuffer, off, t);
                break;
            }
            default:
                break;
            }
        }
    } catch (const Firebird::FbException& e) {
        raise(e, util);
    }
}

// Out of line: the metadata's type is complete only here.
Statement::Message::Message() = default;
Statement::Message::Message(Message&& o) noexcept = default;
Statement::Message& Statement::Message::operator=(Message&& o) noexcept = default;
Statement::Message::~Message() = default;

Statement::Message Statement::encode(Transaction& transaction, const std::vector<Value>& params)
{
    bind(transaction, params);
    Message m;
    // The Message takes its own reference to the metadata, so it stays valid even after a later
    // bind replaces m_wireMeta.
    m_wireMeta->addRef();
    m.m_meta.reset(m_wireMeta.get());
    m.m_buffer = std::move(m_inBuffer); // the next bind lays out its own
    return m;
}

} // namespace zandoval
