/*
 * Manages the memory behind an XSQLDA and turns the variables described in it into column kinds
 * and held values. A describe call fills in the variables first; AllocateBuffers then gives each
 * one its data and null indicator, a fetch writes into those, and ReadValue copies the value out.
 * For parameters, Buffer is called for one variable at a time, with the size of the value to send.
 */
#include "db/fb/Sqlda.h"

#include "db/Values.h"

#include <cstring>

namespace db::fb {

// The size is rounded up to whole max_align_t elements, which also align the structure. XSQLDA has
// one variable built in, so a capacity of 0 is raised to 1.
TSqlda::TSqlda(int capacity)
    : storage_((XSQLDA_LENGTH(std::max(capacity, 1)) + sizeof(std::max_align_t) - 1) /
               sizeof(std::max_align_t))
{
    XSQLDA *sqlda = Get();
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(std::max(capacity, 1));
    sqlda->sqld = 0;
}

// index must be below Capacity(). The variable's old buffer is replaced and its indicator reset to
// "not NULL", so a caller that wants NULL sets the indicator after this call.
char *TSqlda::Buffer(int index, size_t size)
{
    // Both vectors get their full size at once: sqlind points into indicators_, and growing it
    // later would leave the pointers already handed out dangling.
    if (buffers_.size() < size_t(Capacity())) {
        buffers_.resize(size_t(Capacity()));
        indicators_.resize(size_t(Capacity()));
    }
    auto &buffer = buffers_[size_t(index)];
    // One element more, so that a value of no bytes, an empty text, still has
    // an address for sqldata.
    buffer.assign((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1, {});
    XSQLVAR &var = Var(index);
    var.sqldata = reinterpret_cast<char *>(buffer.data());
    indicators_[size_t(index)] = 0;
    var.sqlind = &indicators_[size_t(index)];
    return var.sqldata;
}

void TSqlda::AllocateBuffers()
{
    for (int i = 0; i < Count(); ++i) {
        const XSQLVAR &var = Var(i);
        size_t size = size_t(var.sqllen);
        // The low bit of sqltype only says whether the variable can be NULL, so it is masked off.
        // sqllen leaves out the length word that precedes a varying text: a length of 10 needs 12
        // bytes.
        if ((var.sqltype & ~1) == SQL_VARYING)
            size += sizeof(short);
        Buffer(i, size);
    }
}

namespace {

// The buffers carry no alignment guarantee for the type, so values are copied out.
template <typename T> T Load(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

TColumnKind DescribedKind(const XSQLVAR &var)
{
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        return TColumnKind::Text;
    case SQL_TEXT:
        return TColumnKind::FixedText;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // NUMERIC and DECIMAL columns arrive as integers with a negative scale: 12.34 is 1234 with
        // scale -2.
        return var.sqlscale < 0 ? TColumnKind::Scaled : TColumnKind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TColumnKind::Floating;
    case SQL_TIMESTAMP:
        return TColumnKind::Timestamp;
    case SQL_TYPE_DATE:
        return TColumnKind::Date;
    case SQL_TYPE_TIME:
        return TColumnKind::Time;
    case SQL_BOOLEAN:
        return TColumnKind::Boolean;
    case SQL_BLOB:
        // Subtype 1 is text; every other subtype is handled as binary.
        return var.sqlsubtype == 1 ? TColumnKind::TextBlob : TColumnKind::BinaryBlob;
    case SQL_ARRAY:
        return TColumnKind::Array;
    default:
        return TColumnKind::Unknown;
    }
}

QVariant ReadValue(const XSQLVAR &var, TColumnKind kind)
{
    // The indicator counts only when the low bit of sqltype marks the variable as nullable.
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return QVariant();
    const char *data = var.sqldata;
    switch (kind) {
    case TColumnKind::FixedText:
        // The full declared length is returned, with the padding blanks of a CHAR column.
        return QByteArray(data, var.sqllen);
    case TColumnKind::Text:
        return QByteArray(data + sizeof(short), Load<short>(data));
    case TColumnKind::Integer:
    case TColumnKind::Scaled:
        // The width is taken from sqllen: 2 bytes, 4 bytes, otherwise 8. The scale is not applied.
        if (var.sqllen == sizeof(short))
            return qlonglong(Load<short>(data));
        if (var.sqllen == sizeof(ISC_LONG))
            return qlonglong(Load<ISC_LONG>(data));
        return qlonglong(Load<ISC_INT64>(data));
    case TColumnKind::Floating:
        if (var.sqllen == sizeof(float))
            return double(Load<float>(data));
        return Load<double>(data);
    case TColumnKind::Timestamp: {
        const auto value = Load<ISC_TIMESTAMP>(data);
        // Day 1 at 00:00:01 gives 864000000 + 10000 = 864010000. Days before day zero are negative
        // while the ticks still count forward from midnight, which is what StampDays and
        // StampTicks undo.
        return qlonglong(value.timestamp_date) * TicksPerDay + qlonglong(value.timestamp_time);
    }
    case TColumnKind::Date:
        return qlonglong(Load<ISC_DATE>(data));
    case TColumnKind::Time:
        return qlonglong(Load<ISC_TIME>(data));
    case TColumnKind::Boolean:
        return bool(*reinterpret_cast<const unsigned char *>(data));
    case TColumnKind::TextBlob:
    case TColumnKind::BinaryBlob:
    case TColumnKind::Array: {
        const ISC_QUAD id = BlobId(var);
        // The high half goes into the upper 32 bits: high 1 and low 2 give 4294967298.
        return (qulonglong(ISC_ULONG(id.gds_quad_high)) << 32) | id.gds_quad_low;
    }
    case TColumnKind::Unknown:
        break;
    }
    return QVariant();
}

// Does not look at the null indicator, so the caller must rule out NULL first.
ISC_QUAD BlobId(const XSQLVAR &var) { return Load<ISC_QUAD>(var.sqldata); }

} // namespace db::fb
