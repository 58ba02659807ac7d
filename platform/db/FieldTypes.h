#pragma once

#include <initializer_list>

namespace db {

// The field types in their fixed order; callers index tables by the ordinal.
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd
};

constexpr int FieldTypeCount = ftFMTBcd + 1;

enum TIndexOption {
    ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained
};

constexpr int IndexOptionCount = ixNonMaintained + 1;

// A set of index options, tested in enumeration order by its readers.
class TIndexOptions {
public:
    TIndexOptions() = default;
    TIndexOptions(std::initializer_list<TIndexOption> options)
    {
        for (TIndexOption option : options)
            Include(option);
    }
    bool Contains(TIndexOption option) const { return bits_ & (1u << option); }
    void Include(TIndexOption option) { bits_ |= 1u << option; }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const TIndexOptions &) const = default;

private:
    unsigned bits_ = 0;
};

} // namespace db
