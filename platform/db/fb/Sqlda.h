#pragma once

#include "db/ColumnKind.h"

#include <ibase.h>
#include <QVariant>
#include <vector>

namespace db::fb {

// An XSQLDA with room for a given number of variables and, after a describe,
// a data buffer and a null indicator for each of them.
class TSqlda {
public:
    explicit TSqlda(int capacity);
    TSqlda(const TSqlda &) = delete;
    TSqlda &operator=(const TSqlda &) = delete;

    XSQLDA *Get() { return reinterpret_cast<XSQLDA *>(storage_.data()); }
    const XSQLDA *Get() const { return reinterpret_cast<const XSQLDA *>(storage_.data()); }
    int Capacity() const { return Get()->sqln; }
    int Count() const { return Get()->sqld; }
    XSQLVAR &Var(int index) { return Get()->sqlvar[index]; }
    const XSQLVAR &Var(int index) const { return Get()->sqlvar[index]; }

    // Gives every described variable a buffer of the size it needs.
    void AllocateBuffers();
    // Gives one variable a buffer of the size it needs and returns it.
    char *Buffer(int index, size_t size);

private:
    std::vector<std::max_align_t> storage_;
    std::vector<std::vector<std::max_align_t>> buffers_;
    std::vector<short> indicators_;
};

// The kind of a described variable: the one place that reads the type codes.
TColumnKind DescribedKind(const XSQLVAR &var);

// A fetched value of the variable's kind in the form the datasets hold
// (db/Values.h). BLOB and ARRAY columns give their id as qulonglong; the
// caller reads BLOB contents.
QVariant ReadValue(const XSQLVAR &var, TColumnKind kind);
ISC_QUAD BlobId(const XSQLVAR &var);

} // namespace db::fb
