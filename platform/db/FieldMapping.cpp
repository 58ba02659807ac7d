/*
 * Builds a TColumn and its field definition from one XSQLVAR of a statement description. The
 * caller has already settled the kind; the switch maps it to a field type and sets Size for text
 * and exact numbers only, leaving it 0 elsewhere.
 */
#include "db/FieldMapping.h"

namespace db {
namespace {

TFieldType IntegerType(short length)
{
    return length == 2 ? ftSmallint : length == 4 ? ftInteger : ftLargeint;
}

} // namespace

TColumn ColumnFromDescription(const XSQLVAR &var, TColumnKind kind,
                              const std::function<int(int)> &bytesPerCharacter)
{
    TColumn column;
    column.Kind = kind;
    column.Scale = var.sqlscale;
    column.Length = var.sqllen;
    column.Single = kind == TColumnKind::Floating && var.sqllen == 4;
    // These names are counted, not terminated by a zero, so the length and the pointer must come
    // from the same pair. An alias wins over the column's own name.
    const short nameLength = var.aliasname_length ? var.aliasname_length : var.sqlname_length;
    const char *name = var.aliasname_length ? var.aliasname : var.sqlname;
    column.Def.Name.assign(name, size_t(nameLength));
    // The lowest bit of sqltype marks a column that may be NULL.
    column.Def.Required = (var.sqltype & 1) == 0;

    TFieldDef &def = column.Def;
    // NUMERIC and DECIMAL are exact numbers also without decimals.
    const bool exactNumeric = var.sqlsubtype == 1 || var.sqlsubtype == 2;
    switch (kind) {
    case TColumnKind::Text:
    case TColumnKind::FixedText:
        def.DataType = kind == TColumnKind::Text ? ftString : ftFixedChar;
        // The low byte of a text column's subtype is its character set id. 40 bytes at 4 per
        // character give 10; the max keeps a width of 0 from dividing by zero.
        def.Size = var.sqllen / std::max(1, bytesPerCharacter(var.sqlsubtype & 0xFF));
        break;
    case TColumnKind::Integer:
    case TColumnKind::Scaled:
        if (kind == TColumnKind::Scaled || exactNumeric) {
            def.DataType = var.sqllen == 8 ? ftFMTBcd : ftBCD;
            // Size counts the decimals here: a scale of -2 gives 2.
            def.Size = -var.sqlscale;
        } else {
            def.DataType = IntegerType(var.sqllen);
        }
        break;
    case TColumnKind::Floating:
        def.DataType = ftFloat;
        break;
    case TColumnKind::Timestamp:
        def.DataType = ftTimeStamp;
        break;
    case TColumnKind::Date:
        def.DataType = ftDate;
        break;
    case TColumnKind::Time:
        def.DataType = ftTime;
        break;
    case TColumnKind::Boolean:
        def.DataType = ftBoolean;
        break;
    case TColumnKind::TextBlob:
        def.DataType = ftMemo;
        break;
    case TColumnKind::BinaryBlob:
        def.DataType = ftBlob;
        break;
    case TColumnKind::Array:
        def.DataType = ftArray;
        break;
    case TColumnKind::Unknown:
        def.DataType = ftUnknown;
        break;
    }
    return column;
}

} // namespace db
