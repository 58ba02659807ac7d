#pragma once

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

namespace rtl {

// The component a stored reference names, which must be of the class the
// property needs; what names that class in the message.
template <typename Component>
Component *StoredComponent(const TStoredValue &value, TStoredContext &context, const char *what)
{
    if (value.kind != TStoredValue::Kind::Ident)
        throw EReadError(QStringLiteral("Invalid property value"));
    auto *component = dynamic_cast<Component *>(context.Component(value.text));
    if (!component)
        throw EReadError(QStringLiteral("%1 is not a %2").arg(value.text, QLatin1String(what)));
    return component;
}

} // namespace rtl
