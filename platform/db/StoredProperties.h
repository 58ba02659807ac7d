/*
 * Reads text and lists out of stored property values for the components of this library and
 * recognises design position names. A value of another kind raises EReadError and is not
 * converted.
 */
#pragma once

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

namespace db {

// Design positions of non-visual components: stored, without effect at run time.
inline bool IsDesignPosition(const QString &name)
{
    return name == QLatin1String("Left") || name == QLatin1String("Top");
}

inline QString StoredText(const rtl::TStoredValue &value)
{
    // Strings and identifiers both pass as text.
    if (value.kind != rtl::TStoredValue::Kind::String && value.kind != rtl::TStoredValue::Kind::Ident)
        throw rtl::EReadError(QStringLiteral("Invalid property value"));
    return value.text;
}

inline QStringList StoredList(const rtl::TStoredValue &value)
{
    if (value.kind != rtl::TStoredValue::Kind::List)
        throw rtl::EReadError(QStringLiteral("Invalid property value"));
    return value.items;
}

} // namespace db
