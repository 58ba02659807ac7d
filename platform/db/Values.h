#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QTime>
#include <QVariant>

namespace db {

// How a dataset holds a value as the database gave it, so that a value written
// back or used to find a row is exactly the one fetched:
//   NULL                          an invalid QVariant
//   text                          QByteArray, 8-bit in the connection's character set
//   integer and scaled numbers    qlonglong, unscaled (12.34 with scale -2 is 1234)
//   floating point                double
//   timestamp                     qlonglong, days * TicksPerDay + ticks of the day
//   date / time                   qlonglong, days / ticks of the day
//   boolean                       bool
//   BLOB                          TBlobData
// Days count from 1858-11-17, ticks are ten-thousandths of a second.
constexpr qlonglong TicksPerSecond = 10000;
constexpr qlonglong TicksPerDay = 86400 * TicksPerSecond;

struct TBlobData {
    QByteArray Data;
    bool Truncated = false;  // only the first bytes were read: never write it back
    bool operator==(const TBlobData &) const = default;
};

// A BLOB read only in part, which must never be written back.
bool IsCutBlob(const QVariant &value);

// The day and the ticks of a held timestamp, also before day zero.
inline qlonglong StampDays(qlonglong stamp)
{
    return stamp >= 0 ? stamp / TicksPerDay : -((-stamp + TicksPerDay - 1) / TicksPerDay);
}
inline qlonglong StampTicks(qlonglong stamp) { return stamp - StampDays(stamp) * TicksPerDay; }

QDate DateFromDays(qlonglong days);
qlonglong DaysFromDate(QDate date);
QTime TimeFromTicks(qlonglong ticks);  // to the millisecond

// Two held values are the same value (QVariant equality would compare across types).
bool SameValue(const QVariant &a, const QVariant &b);

} // namespace db

Q_DECLARE_METATYPE(db::TBlobData)
