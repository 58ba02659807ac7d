#include "db/ColumnKind.h"

#include <algorithm>
#include <array>

namespace db {
namespace {

constexpr int KindCount = int(TColumnKind::Unknown) + 1;

// Ordered as the enumeration.
constexpr std::array<TColumnKindTraits, KindCount> traits{{
    //  Editable Comparable Numeric Characters Blob ReadBack DisplayChars
    {true, true, false, true, false, true, 0},      // Text
    {true, true, false, true, false, true, 0},      // FixedText
    {true, true, true, false, false, true, 10},     // Integer
    {true, true, true, false, false, true, 10},     // Scaled
    {true, true, true, false, false, true, 10},     // Floating
    {true, true, false, false, false, true, 19},    // Timestamp
    {true, true, false, false, false, true, 10},    // Date
    {true, true, false, false, false, true, 8},     // Time
    {true, true, false, false, false, true, 5},     // Boolean
    {true, false, false, false, true, false, 20},    // TextBlob
    {false, false, false, false, true, false, 20},   // BinaryBlob
    {false, false, false, false, false, false, 10},  // Array
    {false, true, false, false, false, false, 10},   // Unknown
}};

} // namespace

const TColumnKindTraits &Traits(TColumnKind kind) { return traits[size_t(kind)]; }

int InitialDisplayChars(TColumnKind kind, int size)
{
    const int chars = Traits(kind).DisplayChars;
    return chars ? chars : std::clamp(size, 4, 30);
}

} // namespace db
