#include "db/FieldMapping.h"

namespace db {

TColumn ColumnFromDescription(const XSQLVAR &var, const std::function<int(int)> &bytesPerCharacter)
{
    TColumn column;
    column.SqlType = short(var.sqltype & ~1);
    column.Scale = var.sqlscale;
    column.SubType = var.sqlsubtype;
    column.Length = var.sqllen;
    const short nameLength = var.aliasname_length ? var.aliasname_length : var.sqlname_length;
    const char *name = var.aliasname_length ? var.aliasname : var.sqlname;
    column.Def.Name.assign(name, size_t(nameLength));
    column.Def.Required = (var.sqltype & 1) == 0;

    TFieldDef &def = column.Def;
    const bool exactNumeric = var.sqlscale < 0 || var.sqlsubtype == 1 || var.sqlsubtype == 2;
    switch (column.SqlType) {
    case SQL_VARYING:
    case SQL_TEXT: {
        def.DataType = column.SqlType == SQL_VARYING ? ftString : ftFixedChar;
        const int width = std::max(1, bytesPerCharacter(var.sqlsubtype & 0xFF));
        def.Size = var.sqllen / width;
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
        if (exactNumeric) {
            def.DataType = ftBCD;
            def.Size = -var.sqlscale;
        } else {
            def.DataType = column.SqlType == SQL_SHORT ? ftSmallint : ftInteger;
        }
        break;
    case SQL_INT64:
        if (exactNumeric) {
            def.DataType = ftFMTBcd;
            def.Size = -var.sqlscale;
        } else {
            def.DataType = ftLargeint;
        }
        break;
    case SQL_FLOAT:
        def.DataType = ftFloat;
        column.Single = true;
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        def.DataType = ftFloat;
        break;
    case SQL_TIMESTAMP:
        def.DataType = ftTimeStamp;
        break;
    case SQL_TYPE_DATE:
        def.DataType = ftDate;
        break;
    case SQL_TYPE_TIME:
        def.DataType = ftTime;
        break;
    case SQL_BOOLEAN:
        def.DataType = ftBoolean;
        break;
    case SQL_BLOB:
        def.DataType = var.sqlsubtype == 1 ? ftMemo : ftBlob;
        break;
    case SQL_ARRAY:
        def.DataType = ftArray;
        break;
    default:
        def.DataType = ftUnknown;
        break;
    }
    return column;
}

} // namespace db
