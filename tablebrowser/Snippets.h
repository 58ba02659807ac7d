#pragma once

#include "db/Defs.h"
#include "rtl/Text.h"

#include <QString>
#include <vector>

// The texts a double-click on the field grid puts on the clipboard, built from
// the inputs the handler gathers so that they can be checked without a window.
namespace tablebrowser {

// What the chosen target language writes around a field reference.
struct TPunctuation {
    QString QuoteMark;
    QString MemberSeparator;
};

// How a snippet refers to a field: accessForm 0 is "FieldbyName" (a call on
// the internal name), any other value "TableField" (the name appended to it).
QString FieldReference(const QString &fieldName, int accessForm, const TPunctuation &p);

// The accessor expression of one field: internal name, field reference,
// member separator and accessor name. An empty accessor leaves the separator last.
QString FieldAccessLine(const QString &internalName, const QString &fieldName, const QString &accessor,
                        int accessForm, const TPunctuation &p);

// "<internal name>.<field name>", the same in every language.
QString QualifiedFieldLine(const QString &internalName, const QString &fieldName);

// One line per field definition, in order: its name.
std::vector<rtl::AnsiString> FieldNameLines(const db::TFieldDefs &defs);

// One line per field definition: type letter, "," and name.
std::vector<rtl::AnsiString> TypeLetterLines(const db::TFieldDefs &defs);

// One accessor expression per field definition, each converted to 8-bit text
// as a whole: a line with a character the locale lacks becomes empty.
std::vector<rtl::AnsiString> FieldAccessLines(const QString &internalName, const db::TFieldDefs &defs,
                                              int accessForm, const TPunctuation &p);

// Code that sets a table component's name, rebuilds its field and index
// definitions from the given ones and creates the table. Always Pascal syntax.
std::vector<rtl::AnsiString> TableCreationLines(const QString &internalName, const QString &tableText,
                                                const db::TFieldDefs &fields, const db::TIndexDefs &indexes);

} // namespace tablebrowser
