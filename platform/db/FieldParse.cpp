/*
 * Converts typed text into held values, the reverse of FieldDisplayText. FieldValueFromText
 * settles NULL and trimming first, then hands the text to the reader for the column's kind.
 * Numbers are tried in the locale's notation before the plain C one, dates in ISO form before the
 * locale's. Each reader either returns a complete value or raises an EDatabaseError that names the
 * field and quotes the text, through Invalid for a wrong form and OutOfRange for a number the
 * column cannot store.
 */
#include "db/FieldText.h"

#include "db/NumberLocale.h"
#include "db/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/Text.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace db {
namespace {

[[noreturn]] void Invalid(const TColumn &column, const QString &text, const char *what)
{
    throw rtl::EDatabaseError(QStringLiteral("'%1' is not a valid %2 for field '%3'")
                                  .arg(text, QLatin1String(what), rtl::AnsiToWide(column.Def.Name)));
}

[[noreturn]] void OutOfRange(const TColumn &column, const QString &text)
{
    throw rtl::EDatabaseError(QStringLiteral("'%1' is out of range for field '%2'")
                                  .arg(text, rtl::AnsiToWide(column.Def.Name)));
}

// The largest unscaled value the column's bytes store.
qlonglong StorageLimit(const TColumn &column)
{
    // The positive limit, 32767 for two bytes. The negative side reaches one further, which the
    // callers allow for themselves.
    switch (column.Length) {
    case sizeof(qint16):
        return std::numeric_limits<qint16>::max();
    case sizeof(qint32):
        return std::numeric_limits<qint32>::max();
    default:
        return std::numeric_limits<qlonglong>::max();
    }
}

// A number the locale reads, its grouping and signs included, written as C
// writes it; any other text as it is. Every numeric kind reads what the locale
// reads, so that one text never means 1.5 in one column and 1500 in the next.
QString CNumberText(const QString &text)
{
    const QLocale locale = NumberLocale();
    bool ok = false;
    locale.toDouble(text, &ok);
    // Text the locale refuses, such as one with a C decimal point, can still match the pattern in
    // ScaledFromText.
    if (!ok)
        return text;
    QString plain = text;
    // Separators must go before the decimal point is rewritten. Where "." groups and "," is the
    // decimal point, "1.234,5" becomes "1234,5" and then "1234.5"; the other order would delete
    // the new point as well.
    plain.remove(locale.groupSeparator());
    plain.replace(locale.negativeSign(), QLatin1String("-"));
    plain.replace(locale.positiveSign(), QLatin1String("+"));
    return plain.replace(locale.decimalPoint(), QLatin1String("."));
}

// Reads "-12.345" exactly and rounds it, half away from zero, to the decimals
// of the field.
qlonglong ScaledFromText(const TColumn &column, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(CNumberText(text));
    // The pattern lets "5." and ".5" through, but also a lone sign or point, which the second test
    // refuses. Exponents do not match, even where the locale reads them.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        Invalid(column, text, "number");
    const int decimals = -column.Scale;
    const QString fraction = match.captured(3);
    // With 2 decimals, "12.345" gives the digits "1234"; the next digit is 5, so the magnitude
    // becomes 1235, meaning 12.35. A short fraction is filled up: "12.3" gives "1230". Working on
    // digits avoids the error of a double.
    const QString digits = match.captured(2) + fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    bool ok = false;
    // No digits are left for ".4" in a field without decimals, which is 0 and not a failure; ok
    // stays false then, so the check below looks at digits too.
    qulonglong magnitude = digits.isEmpty() ? 0 : digits.toULongLong(&ok);
    const qlonglong limit = StorageLimit(column);
    // Two bytes store up to 32767 but down to -32768, hence the extra 1 after a minus sign.
    const qulonglong largest = qulonglong(limit) + (match.captured(1) == QLatin1String("-") ? 1 : 0);
    // Checked before rounding up, which could wrap a magnitude of 20 digits to 0.
    if ((!digits.isEmpty() && !ok) || magnitude > largest || (roundUp && magnitude == largest))
        OutOfRange(column, text);
    magnitude += roundUp ? 1 : 0;
    return match.captured(1) == QLatin1String("-") ? -qlonglong(magnitude) : qlonglong(magnitude);
}

// whole is the text as typed, for the message.
qlonglong TicksFromText(const TColumn &column, const QString &text, const char *what,
                        const QString &whole)
{
    // Seconds may be left out, and a fraction needs seconds before it. Groups that did not match
    // read as 0, so "9:30" is 9 hours and 30 minutes.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,4}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        Invalid(column, whole, what);
    const int hours = match.captured(1).toInt(), minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        Invalid(column, whole, what);
    // The fraction is filled on the right, since ".5" means 5000 ticks and ".05" means 500.
    // FractionText writes it the same way round.
    return (qlonglong(hours) * 3600 + minutes * 60 + seconds) * TicksPerSecond +
           match.captured(4).leftJustified(4, QLatin1Char('0')).toLongLong();
}

// A date in the locale's short form, its year typed in full or with two
// digits; two digits name the year within fifty years of today, as people
// mean them, not one of the 1900s.
QDate LocaleDate(const QString &text)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A format that already has a four-digit year, or has no "yy" to widen, is used as it stands.
    if (format.contains(QLatin1String("yyyy")) || !format.contains(QLatin1String("yy")))
        return locale.toDate(text, format);
    // The full year is tried first, so that a year typed with all its digits is never moved to
    // another century.
    const QDate full = locale.toDate(text, QString(format).replace(QLatin1String("yy"), QLatin1String("yyyy")));
    if (full.isValid())
        return full;
    const QDate twoDigits = locale.toDate(text, format);
    if (!twoDigits.isValid())
        return twoDigits;
    // Picks the one year with these last two digits from first to first + 99. With first at 1975,
    // a year read as 1924 is -51 away; the remainder becomes 49 and the result 2024. Adding 100 is
    // needed because % keeps the minus sign.
    const int first = QDate::currentDate().year() - 50;
    const int year = first + ((twoDigits.year() - first) % 100 + 100) % 100;
    return QDate(year, twoDigits.month(), twoDigits.day());
}

qlonglong DaysFromText(const TColumn &column, const QString &text, const char *what,
                       const QString &whole)
{
    // The ISO form comes first because DateText writes it, so shown dates read back the same under
    // any locale.
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = LocaleDate(text);
    if (!date.isValid())
        Invalid(column, whole, what);
    return DaysFromDate(date);
}

qlonglong TimestampFromText(const TColumn &column, const QString &text)
{
    static const QRegularExpression split(QStringLiteral("^(\\S+)(?:[ T]+(\\S+))?$"));
    const QRegularExpressionMatch match = split.match(text);
    if (!match.hasMatch())
        Invalid(column, text, "date and time");
    const qlonglong days = DaysFromText(column, match.captured(1), "date and time", text);
    const qlonglong ticks = match.captured(2).isEmpty()
                                ? 0
                                : TicksFromText(column, match.captured(2), "date and time", text);
    return days * TicksPerDay + ticks;
}

} // namespace

QVariant FieldValueFromText(const TColumn &column, const QString &input)
{
    // Tested before trimming: blanks alone are a value for a text field, and an error rather than
    // NULL for a number or a date.
    if (input.isEmpty())
        return QVariant();
    const bool isText = column.Kind == TColumnKind::Text || column.Kind == TColumnKind::FixedText ||
                        column.Kind == TColumnKind::TextBlob;
    // Spaces are part of a text, and only noise around a number or a date.
    const QString text = isText ? input : input.trimmed();
    switch (column.Kind) {
    case TColumnKind::Text:
    case TColumnKind::FixedText:
    case TColumnKind::TextBlob: {
        const rtl::AnsiString bytes = rtl::WideToAnsi(text);
        // The input is not empty here, so empty bytes can only mean that the conversion failed.
        if (bytes.empty())
            throw rtl::EDatabaseError(
                QStringLiteral("'%1' holds characters that field '%2' cannot store in the locale's character set")
                    .arg(text, rtl::AnsiToWide(column.Def.Name)));
        QByteArray data(bytes.data(), qsizetype(bytes.size()));
        if (column.Kind == TColumnKind::TextBlob)
            return QVariant::fromValue(TBlobData{data, false});
        // Held as the database gives it back, so that retyping a value changes nothing.
        if (column.Kind == TColumnKind::FixedText && data.size() < column.Length)
            data = data.leftJustified(column.Length, ' ');
        return data;
    }
    case TColumnKind::BinaryBlob:
        throw rtl::EDatabaseError(QStringLiteral("Field '%1' holds binary data and cannot be edited as text")
                                      .arg(rtl::AnsiToWide(column.Def.Name)));
    case TColumnKind::Scaled:
        return ScaledFromText(column, text);
    case TColumnKind::Integer: {
        bool ok = false;
        qlonglong number = NumberLocale().toLongLong(text, &ok);
        if (!ok)
            number = text.toLongLong(&ok);
        if (!ok) {
            // Digits that neither reader accepted are a number too large for 64 bits, which
            // deserves the range message instead of "not a valid integer".
            static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
            if (integer.match(text).hasMatch())
                OutOfRange(column, text);
            Invalid(column, text, "integer");
        }
        const qlonglong limit = StorageLimit(column);
        // Written as -limit - 1 because negating the lowest value itself would overflow.
        if (number > limit || number < -limit - 1)
            OutOfRange(column, text);
        return number;
    }
    case TColumnKind::Floating: {
        bool ok = false;
        double number = NumberLocale().toDouble(text, &ok);
        if (!ok)
            number = text.toDouble(&ok);
        // The readers can accept words such as "inf" and "nan", which are refused here.
        if (!ok || !std::isfinite(number))
            Invalid(column, text, "number");
        // Must come before the cast below, which has no defined result for a number beyond the
        // float range.
        if (column.Single && std::fabs(number) > std::numeric_limits<float>::max())
            OutOfRange(column, text);
        // Rounded to the precision the column stores, so the held value equals what the database
        // gives back.
        return column.Single ? double(float(number)) : number;
    }
    case TColumnKind::Timestamp:
        return TimestampFromText(column, text);
    case TColumnKind::Date:
        return DaysFromText(column, text, "date", text);
    case TColumnKind::Time:
        return TicksFromText(column, text, "time", text);
    case TColumnKind::Boolean:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        // Invalid does not return, so control cannot fall into the default case.
        Invalid(column, text, "boolean");
    default:
        throw rtl::EDatabaseError(
            QStringLiteral("Field '%1' cannot be edited").arg(rtl::AnsiToWide(column.Def.Name)));
    }
}

} // namespace db
