#pragma once

namespace db {

// What a column holds, told once from the database's description of it; the
// code that shows, parses, reads, binds and compares values switches on this.
enum class TColumnKind {
    Text,        // VARCHAR
    FixedText,   // CHAR: values padded with spaces to the column's length
    Integer,     // SMALLINT, INTEGER, BIGINT, and NUMERIC/DECIMAL without decimals
    Scaled,      // NUMERIC/DECIMAL with decimals, held unscaled
    Floating,    // FLOAT, DOUBLE PRECISION
    Timestamp,
    Date,
    Time,
    Boolean,
    TextBlob,
    BinaryBlob,
    Array,
    Unknown,     // a type this library cannot read: always NULL
};

struct TColumnKindTraits {
    bool Editable;      // a user may type its values
    bool Comparable;    // a fetched value can find its row in a WHERE clause
    bool Numeric;       // shown aligned to the right
    bool Characters;    // bytes in the connection's character set, at most the column's length
    bool Blob;          // read and written through a BLOB handle
    bool ReadBack;      // an applied change takes its stored value back; BLOBs and arrays keep the written one
    int DisplayChars;   // how many characters the grid shows at first; 0: the field's size
};

const TColumnKindTraits &Traits(TColumnKind kind);

// How many characters a column should show at first: text by its size, kept
// readable and within reason.
int InitialDisplayChars(TColumnKind kind, int size);

} // namespace db
