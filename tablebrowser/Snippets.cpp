/*
 * Turns field and index definitions into lines of source text. The per-field lists share one loop
 * that asks a small builder for the text of each definition, so they differ only in that builder.
 * A single field's snippet is joined as wide text, and the list of accessor expressions reuses the
 * same function and converts each finished line to 8-bit. The table creation code is joined
 * directly in 8-bit text from names that are already 8-bit, with the component and table names
 * converted first.
 */
#include "Snippets.h"

#include "util2.h"

#include <array>
#include <string>
#include <utility>

namespace tablebrowser {
namespace {

// Result i belongs to definition i, and no definitions give an empty list. The callable must
// return something that converts to AnsiString.
template <typename LineOf> std::vector<rtl::AnsiString> FieldLines(const db::TFieldDefs &defs, LineOf line)
{
    std::vector<rtl::AnsiString> lines;
    lines.reserve(size_t(defs.Count()));
    for (int i = 0; i < defs.Count(); ++i)
        lines.push_back(line(defs.Items(i)));
    return lines;
}

// A required ftString field NOME of size 20 gives "     Add('NOME' , ftString , 20 , True );".
rtl::AnsiString FieldLine(const db::TFieldDef &def)
{
    return "     Add('" + def.Name + "' , " + FieldTypeName(def.DataType) + " , " + std::to_string(def.Size) +
           " , " + ChooseText(def.Required, "True", "False") + " );";
}

// The identifiers of the options the index holds, in enumeration order, comma-separated.
rtl::AnsiString IndexOptionList(const db::TIndexOptions &options)
{
    // The entry order sets the output order. A new option needs its entry here: a list that is too
    // short still compiles, but the entries left over hold a null name, which must not be
    // appended.
    static constexpr std::array<std::pair<db::TIndexOption, const char *>, db::IndexOptionCount> Names{{
        {db::ixPrimary, "ixPrimary"},
        {db::ixUnique, "ixUnique"},
        {db::ixDescending, "ixDescending"},
        {db::ixCaseInsensitive, "ixCaseInsensitive"},
        {db::ixExpression, "ixExpression"},
        {db::ixNonMaintained, "ixNonMaintained"},
    }};
    rtl::AnsiString list;
    for (const auto &[option, name] : Names) {
        if (!options.Contains(option))
            continue;
        // Commas go between names, so ixPrimary with ixUnique gives "ixPrimary,ixUnique" and an
        // empty set gives empty text.
        if (!list.empty())
            list += ',';
        list += name;
    }
    return list;
}

rtl::AnsiString IndexLine(const db::TIndexDef &def)
{
    return "     add('" + def.Name + "' , '" + def.Fields + "' , [" + IndexOptionList(def.Options) + " ] );";
}

} // namespace

QString FieldReference(const QString &fieldName, int accessForm, const TPunctuation &p)
{
    // With internal name Tcliente, field NOME and Pascal punctuation, form 0 leads to
    // Tcliente.FieldByName('NOME') and any other form to TclienteNOME.
    if (accessForm != 0)
        return fieldName;
    return p.MemberSeparator + QStringLiteral("FieldByName(") + p.QuoteMark + fieldName + p.QuoteMark +
           QStringLiteral(")");
}

QString FieldAccessLine(const QString &internalName, const QString &fieldName, const QString &accessor,
                        int accessForm, const TPunctuation &p)
{
    return internalName + FieldReference(fieldName, accessForm, p) + p.MemberSeparator + accessor;
}

QString QualifiedFieldLine(const QString &internalName, const QString &fieldName)
{
    return internalName + QStringLiteral(".") + fieldName;
}

std::vector<rtl::AnsiString> FieldNameLines(const db::TFieldDefs &defs)
{
    return FieldLines(defs, [](const db::TFieldDef &def) { return def.Name; });
}

std::vector<rtl::AnsiString> TypeLetterLines(const db::TFieldDefs &defs)
{
    return FieldLines(defs, [](const db::TFieldDef &def) { return FieldTypeLetter(def.DataType) + "," + def.Name; });
}

std::vector<rtl::AnsiString> FieldAccessLines(const QString &internalName, const db::TFieldDefs &defs,
                                              int accessForm, const TPunctuation &p)
{
    // Assembled wide, like the one-line snippet, and converted as a whole.
    return FieldLines(defs, [&](const db::TFieldDef &def) {
        return rtl::WideToAnsi(
            FieldAccessLine(internalName, rtl::AnsiToWide(def.Name), rtl::AsciiToWide(FieldAccessorName(def.DataType)), accessForm, p));
    });
}

// The frame is eight lines, so three fields and one index give twelve. CreateTable comes last
// because the generated code must have filled both definition lists by then.
std::vector<rtl::AnsiString> TableCreationLines(const QString &internalName, const QString &tableText,
                                                const db::TFieldDefs &fields, const db::TIndexDefs &indexes)
{
    const rtl::AnsiString component = rtl::WideToAnsi(internalName);
    std::vector<rtl::AnsiString> lines;
    lines.push_back(component + ".TableName := '" + rtl::WideToAnsi(tableText) + "';");
    lines.push_back("with " + component + ".FieldDefs do begin");
    lines.push_back("     Clear;");
    for (int i = 0; i < fields.Count(); ++i)
        lines.push_back(FieldLine(fields.Items(i)));
    lines.push_back("end;");
    lines.push_back("with " + component + ".IndexDefs do begin");
    lines.push_back("     Clear;");
    for (int i = 0; i < indexes.Count(); ++i)
        lines.push_back(IndexLine(indexes.Items(i)));
    lines.push_back("end;");
    lines.push_back(component + ".CreateTable;");
    return lines;
}

} // namespace tablebrowser
