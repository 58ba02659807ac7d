#include "db/FieldText.h"

#include "db/NumberLocale.h"
#include "db/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/Text.h"

#include <QRegularExpression>
#include <cmath>
#include <ibase.h>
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

qlonglong StorageLimit(short sqlType)
{
    switch (sqlType) {
    case SQL_SHORT:
        return std::numeric_limits<short>::max();
    case SQL_LONG:
        return std::numeric_limits<ISC_LONG>::max();
    default:
        return std::numeric_limits<qlonglong>::max();
    }
}

// Reads "-12.345" exactly and rounds it, half away from zero, to the decimals
// of the field.
qlonglong ScaledFromText(const TColumn &column, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        Invalid(column, text, "number");
    const int decimals = -column.Scale;
    const QString fraction = match.captured(3);
    const QString digits = match.captured(2) + fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    bool ok = false;
    qulonglong magnitude = digits.isEmpty() ? 0 : digits.toULongLong(&ok);
    if (!digits.isEmpty() && !ok)
        OutOfRange(column, text);
    magnitude += roundUp ? 1 : 0;
    const qlonglong limit = StorageLimit(column.SqlType);
    if (magnitude > qulonglong(limit) + (match.captured(1) == QLatin1String("-") ? 1 : 0))
        OutOfRange(column, text);
    return match.captured(1) == QLatin1String("-") ? -qlonglong(magnitude) : qlonglong(magnitude);
}

// whole is the text as typed, for the message.
qlonglong TicksFromText(const TColumn &column, const QString &text, const char *what,
                        const QString &whole)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,4}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        Invalid(column, whole, what);
    const int hours = match.captured(1).toInt(), minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        Invalid(column, whole, what);
    return (qlonglong(hours) * 3600 + minutes * 60 + seconds) * TicksPerSecond +
           match.captured(4).leftJustified(4, QLatin1Char('0')).toLongLong();
}

qlonglong DaysFromText(const TColumn &column, const QString &text, const char *what,
                       const QString &whole)
{
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = QLocale().toDate(text, QLocale::ShortFormat);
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
    if (input.isEmpty())
        return QVariant();
    const QString text = column.SqlType == SQL_TEXT || column.SqlType == SQL_VARYING ||
                                 column.SqlType == SQL_BLOB
                             ? input
                             : input.trimmed();
    switch (column.SqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        if (column.SqlType == SQL_BLOB && column.SubType != 1)
            throw rtl::EDatabaseError(QStringLiteral("Field '%1' holds binary data and cannot be edited as text")
                                          .arg(rtl::AnsiToWide(column.Def.Name)));
        const rtl::AnsiString bytes = rtl::WideToAnsi(text);
        if (bytes.empty())
            throw rtl::EDatabaseError(
                QStringLiteral("'%1' holds characters that field '%2' cannot store in the locale's character set")
                    .arg(text, rtl::AnsiToWide(column.Def.Name)));
        QByteArray data(bytes.data(), qsizetype(bytes.size()));
        if (column.SqlType == SQL_BLOB)
            return QVariant::fromValue(TBlobData{data, false});
        // Held as the database gives it back, so that retyping a value changes nothing.
        if (column.SqlType == SQL_TEXT && data.size() < column.Length)
            data = data.leftJustified(column.Length, ' ');
        return data;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        if (column.Scale < 0)
            return ScaledFromText(column, text);
        bool ok = false;
        qlonglong number = NumberLocale().toLongLong(text, &ok);
        if (!ok)
            number = text.toLongLong(&ok);
        if (!ok) {
            static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
            if (integer.match(text).hasMatch())
                OutOfRange(column, text);
            Invalid(column, text, "integer");
        }
        const qlonglong limit = StorageLimit(column.SqlType);
        if (number > limit || number < -limit - 1)
            OutOfRange(column, text);
        return number;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        bool ok = false;
        double number = NumberLocale().toDouble(text, &ok);
        if (!ok)
            number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            Invalid(column, text, "number");
        if (column.Single && std::fabs(number) > std::numeric_limits<float>::max())
            OutOfRange(column, text);
        return column.Single ? double(float(number)) : number;
    }
    case SQL_TIMESTAMP:
        return TimestampFromText(column, text);
    case SQL_TYPE_DATE:
        return DaysFromText(column, text, "date", text);
    case SQL_TYPE_TIME:
        return TicksFromText(column, text, "time", text);
    case SQL_BOOLEAN:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        Invalid(column, text, "boolean");
    default:
        throw rtl::EDatabaseError(
            QStringLiteral("Field '%1' cannot be edited").arg(rtl::AnsiToWide(column.Def.Name)));
    }
}

} // namespace db
