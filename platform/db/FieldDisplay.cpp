/*
 * Turns held column values into the text a grid shows and into the plain Qt values that outside
 * callers use. FieldDisplayText picks a formatter by the column's kind, and FieldPublicValue calls
 * it for the text kinds, so both give the same string. In both, an invalid QVariant, which is
 * NULL, returns before the switch. Numbers take their decimal point from NumberLocale(), while
 * dates and times have one fixed form.
 */
#include "db/FieldText.h"

#include "db/NumberLocale.h"
#include "db/Values.h"
#include "rtl/Text.h"

#include <cmath>

namespace db {
namespace {

QString DecimalPoint() { return NumberLocale().decimalPoint(); }

// The shortest text that reads back to the same number; plain notation for
// the magnitudes people type.
QString NumberText(double number, bool single)
{
    const double magnitude = std::fabs(number);
    // Zero lies below the lower bound, so it is tested apart to get the plain format too.
    const char format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15) ? 'f' : 'g';
    if (!single)
        return NumberLocale().toString(number, format, QLocale::FloatingPointShortest);
    // A float widened to double shows digits nobody typed: 0.1 would read 0.10000000149. The loop
    // stops at the fewest digits that give the same float, here one, "0.1".
    for (int precision = 1; precision <= 9; ++precision) {
        const QString text = QString::number(number, 'g', precision);
        if (float(text.toDouble()) == float(number))
            return NumberLocale().toString(text.toDouble(), format, QLocale::FloatingPointShortest);
    }
    // A NaN is unequal even to itself, so it gets past the loop to this line.
    return NumberLocale().toString(number, 'g', 9);
}

QString ScaledText(qlonglong unscaled, int decimals)
{
    const bool negative = unscaled < 0;
    // Negated as unsigned because the lowest qlonglong has no positive counterpart; this way its
    // digits still come out right.
    QString digits = QString::number(negative ? -(unsigned long long)unscaled : (unsigned long long)unscaled);
    if (decimals > 0) {
        // Padding leaves at least one digit before the point: 5 with 2 decimals becomes "005",
        // then "0.05".
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        digits.insert(digits.size() - decimals, DecimalPoint());
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FractionText(qlonglong ticks)
{
    if (ticks == 0)
        return QString();
    // The zeros on the left keep the place value: 500 ticks become "0500" and show as ".05". The
    // loop ends because ticks is not 0 here.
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
    // Whole bytes get a single try; cut ones may lose up to three bytes, the most that a partial
    // four-byte character leaves behind. An empty result for bytes that are not empty counts as a
    // failed conversion.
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
    switch (column.Kind) {
    case TColumnKind::FixedText: {
        QByteArray bytes = value.toByteArray();
        // Hides the padding that FieldValueFromText adds up to the column's length.
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return WideText(bytes, false);
    }
    case TColumnKind::Text:
        return WideText(value.toByteArray(), false);
    case TColumnKind::Integer:
        return QString::number(value.toLongLong());
    case TColumnKind::Scaled:
        // Scale is the negated number of decimals: with -2, 12345 shows as 123.45.
        return ScaledText(value.toLongLong(), -column.Scale);
    case TColumnKind::Floating:
        return NumberText(value.toDouble(), column.Single);
    case TColumnKind::Timestamp: {
        const qlonglong stamp = value.toLongLong();
        // Midnight shows as the date alone, and TimestampFromText reads a missing time as midnight
        // again.
        const qlonglong ticks = StampTicks(stamp);
        return ticks == 0 ? DateText(StampDays(stamp))
                          : DateText(StampDays(stamp)) + QLatin1Char(' ') + TimeText(ticks);
    }
    case TColumnKind::Date:
        return DateText(value.toLongLong());
    case TColumnKind::Time:
        return TimeText(value.toLongLong());
    case TColumnKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TColumnKind::TextBlob: {
        const TBlobData blob = value.value<TBlobData>();
        return WideText(blob.Data, blob.Truncated);
    }
    case TColumnKind::BinaryBlob:
        return QStringLiteral("(BLOB)");
    case TColumnKind::Array:
        return QStringLiteral("(ARRAY)");
    case TColumnKind::Unknown:
        break;
    }
    return QString();
}

QVariant FieldPublicValue(const TColumn &column, const QVariant &value)
{
    if (!value.isValid())
        return QVariant();
    switch (column.Kind) {
    case TColumnKind::Text:
    case TColumnKind::FixedText:
    case TColumnKind::TextBlob:
        return FieldDisplayText(column, value);
    case TColumnKind::Scaled:
        // A double holds about 15 digits exactly, so very long values can lose their last ones
        // here, unlike in ScaledText.
        return double(value.toLongLong()) / std::pow(10.0, -column.Scale);
    case TColumnKind::Timestamp: {
        const qlonglong stamp = value.toLongLong();
        return QDateTime(DateFromDays(StampDays(stamp)), TimeFromTicks(StampTicks(stamp)));
    }
    case TColumnKind::Date:
        return DateFromDays(value.toLongLong());
    case TColumnKind::Time:
        return TimeFromTicks(value.toLongLong());
    case TColumnKind::BinaryBlob:
        return value.value<TBlobData>().Data;
    default:
        return value;
    }
}

} // namespace db
