/*
 * Converts held day and tick counts to and from Qt's dates and times, and compares held values
 * strictly by type.
 */
#include "db/Values.h"

namespace db {
namespace {
constexpr qlonglong JulianDayOfDayZero = 2400001;  // 1858-11-17
}

QDate DateFromDays(qlonglong days) { return QDate::fromJulianDay(days + JulianDayOfDayZero); }

qlonglong DaysFromDate(QDate date) { return date.toJulianDay() - JulianDayOfDayZero; }

QTime TimeFromTicks(qlonglong ticks)
{
    // One millisecond is 10 ticks and the rest is dropped: 12345 ticks give 1234 ms, 00:00:01.234.
    return QTime::fromMSecsSinceStartOfDay(int(ticks / (TicksPerSecond / 1000)));
}

bool IsCutBlob(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<TBlobData>() && value.value<TBlobData>().Truncated;
}

bool SameValue(const QVariant &a, const QVariant &b)
{
    // Two NULLs count as the same value here, unlike in SQL; NULL and an empty text do not.
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // The integer 1 and the double 1.0 differ: the types are compared before the values.
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<TBlobData>())
        return a.value<TBlobData>() == b.value<TBlobData>();
    return a == b;
}

} // namespace db
