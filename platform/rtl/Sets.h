#pragma once

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

#include <array>
#include <initializer_list>

namespace rtl {

// A set of the values of a small enumeration, as the stored form writes it
// ("[dgEditing, dgTitles]"); its readers test it in enumeration order.
template <typename Enum> class TSet {
public:
    TSet() = default;
    TSet(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            Include(value);
    }
    bool Contains(Enum value) const { return bits_ & Bit(value); }
    void Include(Enum value) { bits_ |= Bit(value); }
    void Exclude(Enum value) { bits_ &= ~Bit(value); }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const TSet &) const = default;

private:
    static unsigned Bit(Enum value) { return 1u << unsigned(value); }
    unsigned bits_ = 0;
};

// Reads a stored set whose element names are given in enumeration order;
// EReadError for an element that is not one of them.
template <typename Enum, size_t N>
TSet<Enum> SetFromStored(const TStoredValue &value, const std::array<const char *, N> &names)
{
    if (value.kind != TStoredValue::Kind::Set)
        throw EReadError(QStringLiteral("Invalid property value"));
    TSet<Enum> set;
    for (const QString &item : value.items) {
        size_t found = 0;
        while (found < N && item != QLatin1String(names[found]))
            ++found;
        if (found == N)
            throw EReadError(QStringLiteral("Invalid set element %1").arg(item));
        set.Include(Enum(found));
    }
    return set;
}

} // namespace rtl
