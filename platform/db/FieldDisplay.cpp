#include "db/FieldText.h"

#include "db/NumberLocale.h"
#include "db/Values.h"
#include "rtl/Text.h"

#include <cmath>
#include <ibase.h>

namespace db {
namespace {

QString DecimalPoint() { return NumberLocale().decimalPoint(); }

// The shortest text that reads back to the same number; plain notation for
// the magnitudes people type.
QString NumberText(double number, bool single)
{
    const double magnitude = std::fabs(number);
    const char format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15) ? 'f' : 'g';
    if (!single)
        return NumberLocale().toString(number, format, QLocale::FloatingPointShortest);
    for (int precision = 1; precision <= 9; ++precision) {
        const QString text = QString::number(number, 'g', precision);
        if (float(text.toDouble()) == float(number))
            return NumberLocale().toString(text.toDouble(), format, QLocale::FloatingPointShortest);
    }
    return NumberLocale().toString(number, 'g', 9);
}

QString ScaledText(qlonglong unscaled, int decimals)
{
    const bool negative = unscaled < 0;
    QString digits = QString::number(negative ? -(unsigned long long)unscaled : (unsigned long long)unscaled);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        digits.insert(digits.size() - decimals, DecimalPoint());
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FractionText(qlonglong ticks)
{
    if (ticks == 0)
        return QString();
    QString fraction = QString::number(ticks).rightJustified(4, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return QLatin1Char('.') + fraction;
}

QString TimeText(qlonglong ticks)
{
    const qlonglong seconds = ticks / TicksPerSecond;
    return QStringLiteral("%1:%2:%3")
               .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
               .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
               .arg(seconds % 60, 2, 10, QLatin1Char('0')) +
           FractionText(ticks % TicksPerSecond);
}

QString DateText(qlonglong days) { return DateFromDays(days).toString(QStringLiteral("yyyy-MM-dd")); }

// A BLOB cut inside a character loses the partial character; bytes that the
// locale still cannot read show as marks, never as an empty cell.
QString WideText(const QByteArray &bytes, bool cut)
{
    for (int drop = 0; drop <= (cut ? 3 : 0) && drop <= bytes.size(); ++drop) {
        const QString text = rtl::AnsiToWide(bytes.left(bytes.size() - drop).toStdString());
        if (!text.isEmpty() || bytes.size() == drop)
            return text;
    }
    return rtl::AnsiToWideMarked(bytes.toStdString());
}

} // namespace

QString FieldDisplayText(const TColumn &column, const QVariant &value)
{
    if (!value.isValid())
        return QString();
    switch (column.SqlType) {
    case SQL_TEXT: {
        QByteArray bytes = value.toByteArray();
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return WideText(bytes, false);
    }
    case SQL_VARYING:
        return WideText(value.toByteArray(), false);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return column.Scale < 0 ? ScaledText(value.toLongLong(), -column.Scale)
                                : QString::number(value.toLongLong());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return NumberText(value.toDouble(), column.Single);
    case SQL_TIMESTAMP: {
        const qlonglong stamp = value.toLongLong();
        const qlonglong ticks = StampTicks(stamp);
        return ticks == 0 ? DateText(StampDays(stamp))
                          : DateText(StampDays(stamp)) + QLatin1Char(' ') + TimeText(ticks);
    }
    case SQL_TYPE_DATE:
        return DateText(value.toLongLong());
    case SQL_TYPE_TIME:
        return TimeText(value.toLongLong());
    case SQL_BOOLEAN:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB: {
        const TBlobData blob = value.value<TBlobData>();
        if (column.SubType == 1)
            return WideText(blob.Data, blob.Truncated);
        return QStringLiteral("(BLOB)");
    }
    case SQL_ARRAY:
        return QStringLiteral("(ARRAY)");
    default:
        return QString();
    }
}

QVariant FieldPublicValue(const TColumn &column, const QVariant &value)
{
    if (!value.isValid())
        return QVariant();
    switch (column.SqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldDisplayText(column, value);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (column.Scale < 0)
            return double(value.toLongLong()) / std::pow(10.0, -column.Scale);
        return value;
    case SQL_TIMESTAMP: {
        const qlonglong stamp = value.toLongLong();
        return QDateTime(DateFromDays(StampDays(stamp)), TimeFromTicks(StampTicks(stamp)));
    }
    case SQL_TYPE_DATE:
        return DateFromDays(value.toLongLong());
    case SQL_TYPE_TIME:
        return TimeFromTicks(value.toLongLong());
    case SQL_BLOB:
        if (column.SubType == 1)
            return FieldDisplayText(column, value);
        return value.value<TBlobData>().Data;
    default:
        return value;
    }
}

} // namespace db
