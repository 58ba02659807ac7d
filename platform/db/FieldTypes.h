/*
 * Numbers the field types and index options from 0 and gives the length a table needs to be
 * indexed by either.
 */
#pragma once

#include "rtl/Sets.h"

namespace db {

// The field types in their fixed order; callers index tables by the ordinal.
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd
};

// Relies on ftFMTBcd being the last type; one added after it would leave tables of this length too
// short.
constexpr int FieldTypeCount = ftFMTBcd + 1;

enum TIndexOption {
    ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained
};

// Relies in the same way on ixNonMaintained staying last.
constexpr int IndexOptionCount = ixNonMaintained + 1;

using TIndexOptions = rtl::TSet<TIndexOption>;

} // namespace db
