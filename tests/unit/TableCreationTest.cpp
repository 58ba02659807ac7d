/*
 * Checks the Pascal block that TableCreationLines generates to recreate a table: the table name,
 * the field definitions, the index definitions and the final CreateTable call. Two tests compare
 * whole blocks, which fixes the order and spacing of the lines. The others build a block with one
 * field and one index and look at single lines by position, so they depend on that layout.
 */
#include "tablebrowser/Snippets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Line positions of a block with one field line and one index line.
constexpr size_t FieldLine = 3;
// Counted from 0, the block runs TableName, with, Clear, field line (3), end, with, Clear, index
// line (7). A second field would move the index line to 8.
constexpr size_t IndexLine = 7;

db::TFieldDefs FieldsOf(std::initializer_list<db::TFieldDef> list)
{
    // Definitions are added in the order of the list, and the generated lines are expected in that
    // same order.
    db::TFieldDefs defs;
    for (const db::TFieldDef &def : list)
        defs.Add(def);
    return defs;
}

db::TIndexDefs IndexesOf(std::initializer_list<db::TIndexDef> list)
{
    db::TIndexDefs defs;
    for (const db::TIndexDef &def : list)
        defs.Add(def);
    return defs;
}

// The members are name, type, size and the flag printed last, so this one becomes Add('CODIGO' ,
// ftInteger , 0 , True ).
const db::TFieldDef Codigo{"CODIGO", db::ftInteger, 0, true};
const db::TFieldDef Nome{"NOME", db::ftString, 40, false};
// Of the three texts, the first two appear in the generated line; the options follow in brackets.
const db::TIndexDef PkAcesso{"PK_ACESSO", "CODIGO", "", {db::ixPrimary, db::ixUnique}};

Lines Block(const QString &internalName, const QString &tableText, const db::TFieldDefs &fields,
            const db::TIndexDefs &indexes)
{
    return tablebrowser::TableCreationLines(internalName, tableText, fields, indexes);
}

TEST(TableCreation, RecreatesFieldsAndIndexesOfTheOpenedTable)
{
    const Lines expected{
        "Tacesso.TableName := 'ACESSO';",
        "with Tacesso.FieldDefs do begin",
        "     Clear;",
        "     Add('CODIGO' , ftInteger , 0 , True );",
        "     Add('NOME' , ftString , 40 , False );",
        "end;",
        "with Tacesso.IndexDefs do begin",
        "     Clear;",
        "     add('PK_ACESSO' , 'CODIGO' , [ixPrimary,ixUnique ] );",
        "end;",
        "Tacesso.CreateTable;",
    };
    EXPECT_EQ(Block(QStringLiteral("Tacesso"), QStringLiteral("ACESSO"), FieldsOf({Codigo, Nome}),
                    IndexesOf({PkAcesso})),
              expected);
}

TEST(TableCreation, WithoutIndexDefinitionsTheIndexBlockIsEmpty)
{
    // The second with block keeps its Clear and end lines even when there is no index to add.
    const Lines expected{
        "Tacesso.TableName := 'ACESSO';",
        "with Tacesso.FieldDefs do begin",
        "     Clear;",
        "     Add('CODIGO' , ftInteger , 0 , True );",
        "end;",
        "with Tacesso.IndexDefs do begin",
        "     Clear;",
        "end;",
        "Tacesso.CreateTable;",
    };
    EXPECT_EQ(Block(QStringLiteral("Tacesso"), QStringLiteral("ACESSO"), FieldsOf({Codigo}), {}), expected);
}

TEST(TableCreation, FieldLines)
{
    // The first four types have no name in the util2 vocabulary, so their type slot is expected
    // blank while the commas stay. Sizes are printed unchanged, including the -1 of FOTO.
    const struct {
        db::TFieldDef field;
        std::string expected;
    } cases[]{
        {{"CODIGO", db::ftLargeint, 0, true}, "     Add('CODIGO' ,  , 0 , True );"},
        {{"SIGLA", db::ftFixedChar, 2, false}, "     Add('SIGLA' ,  , 2 , False );"},
        {{"QUANDO", db::ftTimeStamp, 0, false}, "     Add('QUANDO' ,  , 0 , False );"},
        {{"VALOR", db::ftFMTBcd, 18, true}, "     Add('VALOR' ,  , 18 , True );"},
        {{"FOTO", db::ftBlob, -1, false}, "     Add('FOTO' , ftBlob , -1 , False );"},
        {{"D'AVILA", db::ftString, 32767, true}, "     Add('D'AVILA' , ftString , 32767 , True );"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.Name);
        // The access through at() makes a block that is too short fail with an exception instead
        // of reading past its end.
        EXPECT_EQ(Block(QStringLiteral("T"), QStringLiteral("X"), FieldsOf({c.field}), IndexesOf({PkAcesso}))
                      .at(FieldLine),
                  c.expected);
    }
}

TEST(TableCreation, IndexLines)
{
    // IDX_ALL lists its options in the reverse of the expected order, which shows that the output
    // order is fixed, from ixPrimary to ixNonMaintained, and does not follow the definition. An
    // empty set still prints its brackets with the space before the closing one. The expression
    // text of IDX_X does not appear in its line.
    const struct {
        db::TIndexDef index;
        std::string expected;
    } cases[]{
        {{"IDX_NOME", "NOME", "", {}}, "     add('IDX_NOME' , 'NOME' , [ ] );"},
        {{"IDX_ALL",
          "CODIGO;NOME",
          "",
          {db::ixNonMaintained, db::ixExpression, db::ixCaseInsensitive, db::ixDescending, db::ixUnique,
           db::ixPrimary}},
         "     add('IDX_ALL' , 'CODIGO;NOME' , "
         "[ixPrimary,ixUnique,ixDescending,ixCaseInsensitive,ixExpression,ixNonMaintained ] );"},
        {{"IDX_X", "", "UPPER(NOME)", {db::ixExpression}}, "     add('IDX_X' , '' , [ixExpression ] );"},
        {{"IDX_DESC", "NOME", "", {db::ixCaseInsensitive, db::ixDescending}},
         "     add('IDX_DESC' , 'NOME' , [ixDescending,ixCaseInsensitive ] );"},
        {{"IDX_D'AVILA", "D'AVILA", "", {db::ixUnique}}, "     add('IDX_D'AVILA' , 'D'AVILA' , [ixUnique ] );"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index.Name);
        EXPECT_EQ(Block(QStringLiteral("T"), QStringLiteral("X"), FieldsOf({Codigo}), IndexesOf({c.index}))
                      .at(IndexLine),
                  c.expected);
    }
}

TEST(TableCreation, InternalNameAndTableTextGoInAsTyped)
{
    const Lines lines = Block(QString(), QStringLiteral("Clientes_Novos"), FieldsOf({Codigo}), IndexesOf({PkAcesso}));
    // The empty internal name leaves a leading dot in these four lines, and the table text keeps
    // its mixed case.
    EXPECT_EQ(lines.at(0), ".TableName := 'Clientes_Novos';");
    EXPECT_EQ(lines.at(1), "with .FieldDefs do begin");
    EXPECT_EQ(lines.at(5), "with .IndexDefs do begin");
    EXPECT_EQ(lines.at(9), ".CreateTable;");
}

} // namespace
