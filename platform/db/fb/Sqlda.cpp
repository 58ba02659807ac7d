#include "db/fb/Sqlda.h"

#include "db/Values.h"

#include <cstring>

namespace db::fb {

TSqlda::TSqlda(int capacity)
    : storage_((XSQLDA_LENGTH(std::max(capacity, 1)) + sizeof(std::max_align_t) - 1) /
               sizeof(std::max_align_t))
{
    XSQLDA *sqlda = Get();
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(std::max(capacity, 1));
    sqlda->sqld = 0;
}

char *TSqlda::Buffer(int index, size_t size)
{
    if (buffers_.size() < size_t(Capacity())) {
        buffers_.resize(size_t(Capacity()));
        indicators_.resize(size_t(Capacity()));
    }
    auto &buffer = buffers_[size_t(index)];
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

QVariant ReadValue(const XSQLVAR &var)
{
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return QVariant();
    const char *data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        return QByteArray(data, var.sqllen);
    case SQL_VARYING:
        return QByteArray(data + sizeof(short), Load<short>(data));
    case SQL_SHORT:
        return qlonglong(Load<short>(data));
    case SQL_LONG:
        return qlonglong(Load<ISC_LONG>(data));
    case SQL_INT64:
        return qlonglong(Load<ISC_INT64>(data));
    case SQL_FLOAT:
        return double(Load<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Load<double>(data);
    case SQL_TIMESTAMP: {
        const auto value = Load<ISC_TIMESTAMP>(data);
        return qlonglong(value.timestamp_date) * TicksPerDay + qlonglong(value.timestamp_time);
    }
    case SQL_TYPE_DATE:
        return qlonglong(Load<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return qlonglong(Load<ISC_TIME>(data));
    case SQL_BOOLEAN:
        return bool(*reinterpret_cast<const unsigned char *>(data));
    case SQL_BLOB:
    case SQL_ARRAY: {
        const ISC_QUAD id = BlobId(var);
        return (qulonglong(ISC_ULONG(id.gds_quad_high)) << 32) | id.gds_quad_low;
    }
    default:
        return QVariant();
    }
}

ISC_QUAD BlobId(const XSQLVAR &var) { return Load<ISC_QUAD>(var.sqldata); }

} // namespace db::fb
