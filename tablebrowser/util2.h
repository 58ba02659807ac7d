#pragma once

#include "db/FieldTypes.h"
#include "rtl/Text.h"

// The words a field type stands for in the grids and the generated code. Each
// lookup yields the empty text for a type it does not list.

// The type's identifier, such as "ftString".
rtl::AnsiString FieldTypeName(db::TFieldType type);
// The typed value accessor, such as "AsString".
rtl::AnsiString FieldAccessorName(db::TFieldType type);
// The one-letter type class: "C", "N", "L" or "D".
rtl::AnsiString FieldTypeLetter(db::TFieldType type);

rtl::AnsiString ChooseText(bool condition, const rtl::AnsiString &whenTrue, const rtl::AnsiString &whenFalse);

#include "rtl/Runtime.h"

extern const rtl::TModuleEntry util2Module;
