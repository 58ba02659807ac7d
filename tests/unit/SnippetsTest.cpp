/*
 * Compares the access snippets for table fields with their exact text, in Pascal and in C++
 * punctuation. The cases cover a single field, all fields of a table, the qualified field name,
 * and the lists of names and type letters. AccessLine joins the accessor word from util2 to
 * FieldAccessLine, so the single-field cases depend on both. The table-driven tests put each
 * case's label in a trace, which tells a failing row from its neighbours.
 */
#include "tablebrowser/Snippets.h"
#include "tablebrowser/util2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tablebrowser::TPunctuation;
using Lines = std::vector<std::string>;

// The first text goes on both sides of a field name, the second before each member: NOME gives
// .FieldByName('NOME').AsString here and ->FieldByName("NOME")->AsString with Cpp.
const TPunctuation Pascal{QStringLiteral("'"), QStringLiteral(".")};
const TPunctuation Cpp{QStringLiteral("\""), QStringLiteral("->")};
// Form 0 looks the field up by its name at run time; form 1 joins internal name and field name
// into one identifier, such as TacessoNOME.
constexpr int ByName = 0;
constexpr int TableField = 1;

// The table "ACESSO" as opened: FOTO has neither accessor nor type letter.
db::TFieldDefs AcessoFields()
{
    db::TFieldDefs defs;
    defs.Add({"CODIGO", db::ftInteger, 0, true});
    defs.Add({"NOME", db::ftString, 40, false});
    defs.Add({"FOTO", db::ftBlob, 8, false});
    return defs;
}

// The handler's way into a one-line snippet: the accessor comes from the field's type.
std::string AccessLine(const QString &internalName, const char *field, db::TFieldType type, int form,
                       const TPunctuation &p)
{
    // For ftBlob the accessor is empty, so the finished line stops right after the last
    // punctuation, as in "TacessoFOTO->".
    return tablebrowser::FieldAccessLine(internalName, QString::fromLatin1(field),
                                         QString::fromLatin1(FieldAccessorName(type)), form, p)
        .toStdString();
}

TEST(SnippetLines, AccessorExpressionOfOneField)
{
    struct Case {
        const char *label;
        TPunctuation p;
        int form;
        QString internalName;
        const char *field;
        db::TFieldType type;
        std::string expected;
    };
    const QString tacesso = QStringLiteral("Tacesso");
    // Form -1 is expected to give the same text as TableField, so only 0 selects FieldByName. An
    // emptied internal name is not replaced by a default: the by-name line then starts with the
    // punctuation, and the joined identifier shrinks to NOME.
    const std::vector<Case> cases{
        {"Pascal, FieldbyName", Pascal, ByName, tacesso, "NOME", db::ftString, "Tacesso.FieldByName('NOME').AsString"},
        {"C++, FieldbyName", Cpp, ByName, tacesso, "NOME", db::ftString, "Tacesso->FieldByName(\"NOME\")->AsString"},
        {"Pascal, TableField", Pascal, TableField, tacesso, "NOME", db::ftString, "TacessoNOME.AsString"},
        {"C++, TableField", Cpp, TableField, tacesso, "NOME", db::ftString, "TacessoNOME->AsString"},
        {"no radio button chosen", Cpp, -1, tacesso, "NOME", db::ftString, "TacessoNOME->AsString"},
        {"type without accessor", Pascal, ByName, tacesso, "FOTO", db::ftBlob, "Tacesso.FieldByName('FOTO')."},
        {"type without accessor, C++, TableField", Cpp, TableField, tacesso, "FOTO", db::ftBlob, "TacessoFOTO->"},
        {"emptied internal name", Pascal, ByName, QString(), "NOME", db::ftString, ".FieldByName('NOME').AsString"},
        {"emptied internal name, TableField", Pascal, TableField, QString(), "NOME", db::ftString, "NOME.AsString"},
        {"typed internal name", Pascal, ByName, QStringLiteral("Qry1"), "NOME", db::ftString,
         "Qry1.FieldByName('NOME').AsString"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AccessLine(c.internalName, c.field, c.type, c.form, c.p), c.expected);
    }
}

TEST(SnippetLines, QualifiedFieldName)
{
    EXPECT_EQ(tablebrowser::QualifiedFieldLine(QStringLiteral("Tacesso"), QStringLiteral("NOME")).toStdString(),
              "Tacesso.NOME");
    EXPECT_EQ(tablebrowser::QualifiedFieldLine(QString(), QStringLiteral("NOME")).toStdString(), ".NOME");
}

TEST(SnippetLines, AccessorExpressionsOfAllFields)
{
    // No field or type is listed, since every case runs over AcessoFields and expects one line per
    // field in the order of definition.
    struct Case {
        const char *label;
        TPunctuation p;
        int form;
        Lines expected;
    };
    const std::vector<Case> cases{
        {"Pascal, FieldbyName", Pascal, ByName,
         {"Tacesso.FieldByName('CODIGO').AsInteger", "Tacesso.FieldByName('NOME').AsString",
          "Tacesso.FieldByName('FOTO')."}},
        {"C++, FieldbyName", Cpp, ByName,
         {"Tacesso->FieldByName(\"CODIGO\")->AsInteger", "Tacesso->FieldByName(\"NOME\")->AsString",
          "Tacesso->FieldByName(\"FOTO\")->"}},
        {"C++, TableField", Cpp, TableField, {"TacessoCODIGO->AsInteger", "TacessoNOME->AsString", "TacessoFOTO->"}},
        {"Pascal, TableField", Pascal, TableField, {"TacessoCODIGO.AsInteger", "TacessoNOME.AsString", "TacessoFOTO."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tablebrowser::FieldAccessLines(QStringLiteral("Tacesso"), AcessoFields(), c.form, c.p), c.expected);
    }
}

TEST(SnippetLines, FieldNamesAndTypeLetters)
{
    EXPECT_EQ(tablebrowser::FieldNameLines(AcessoFields()), (Lines{"CODIGO", "NOME", "FOTO"}));
    // The comma stays when a type has no letter, so FOTO gives ",FOTO" and the name is still the
    // second column.
    EXPECT_EQ(tablebrowser::TypeLetterLines(AcessoFields()), (Lines{"N,CODIGO", "C,NOME", ",FOTO"}));
}

} // namespace
