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

QVariant ReadValue(const XSQLVAR &var)
{
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return QVariant();
    const char *data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        return QByteArray(data, var.sqllen);
    case SQL_VARYING: {
        short length;
        std::memcpy(&length, data, sizeof length);
        return QByteArray(data + sizeof length, length);
    }
    case SQL_SHORT: {
        short value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value);
    }
    case SQL_LONG: {
        ISC_LONG value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value);
    }
    case SQL_INT64: {
        ISC_INT64 value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value);
    }
    case SQL_FLOAT: {
        float value;
        std::memcpy(&value, data, sizeof value);
        return double(value);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double value;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value.timestamp_date) * TicksPerDay + qlonglong(value.timestamp_time);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME value;
        std::memcpy(&value, data, sizeof value);
        return qlonglong(value);
    }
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

ISC_QUAD BlobId(const XSQLVAR &var)
{
    ISC_QUAD id;
    std::memcpy(&id, var.sqldata, sizeof id);
    return id;
}

} // namespace db::fb
