#pragma once

#include "db/FieldTypes.h"
#include "rtl/Text.h"

#include <vector>

namespace db {

using rtl::AnsiString;

struct TFieldDef {
    AnsiString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
};

struct TIndexDef {
    AnsiString Name;
    AnsiString Fields;      // the indexed fields joined by ";"
    AnsiString Expression;  // for an expression index, whose Fields is empty
    TIndexOptions Options;
};

// An indexed collection; Items raises EListError("List index out of bounds (%d)").
template <typename Def> class TDefs {
public:
    int Count() const { return int(items_.size()); }
    const Def &Items(int index) const;
    void Add(Def def) { items_.push_back(std::move(def)); }
    void Clear() { items_.clear(); }

private:
    std::vector<Def> items_;
};

class TFieldDefs : public TDefs<TFieldDef> {};

class TIndexDefs : public TDefs<TIndexDef> {
public:
    // Brings the definitions up to date; an open table has loaded them already.
    void Update() {}
};

} // namespace db

#include "rtl/Exceptions.h"

template <typename Def> const Def &db::TDefs<Def>::Items(int index) const
{
    if (index < 0 || index >= Count())
        rtl::RaiseListIndexError(index);
    return items_[size_t(index)];
}
