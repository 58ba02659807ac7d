#pragma once

#include "db/Column.h"

#include <QString>
#include <QVariant>

namespace db {

// A held value (db/Values.h) as the grid shows it: NULL as the empty text,
// numbers and dates in a form that FieldValueFromText reads back to the same
// value, text BLOBs as text, binary BLOBs as "(BLOB)".
QString FieldDisplayText(const TColumn &column, const QVariant &value);

// A held value as callers outside the library use it: QString for text,
// qlonglong, double, bool, QDateTime, QDate, QTime, QByteArray for binary BLOBs.
QVariant FieldPublicValue(const TColumn &column, const QVariant &value);

// Text typed for a field, converted by the field's type into a held value. The
// empty text is NULL. Raises EDatabaseError naming the field when the text does
// not convert.
QVariant FieldValueFromText(const TColumn &column, const QString &text);

} // namespace db
