/*
 * Runs the snippet builders under the C locale and under C.UTF-8 to pin down which texts survive
 * conversion to the process charset. Each test first calls Use to switch the locale, and TearDown
 * puts the old one back. The expected strings are spelled as UTF-8 bytes, so they do not depend on
 * the locale under test.
 */
#include "tablebrowser/Snippets.h"

#include <gtest/gtest.h>

#include <clocale>
#include <langinfo.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const tablebrowser::TPunctuation Pascal{QStringLiteral("'"), QStringLiteral(".")};

// "Tação": c-cedilla and a-tilde exist in UTF-8 but not in ASCII.
const QString InternalName = QString::fromUtf8("Ta\xC3\xA7\xC3\xA3o");
const std::string InternalNameUtf8 = "Ta\xC3\xA7\xC3\xA3o";
const std::string AcaoUtf8 = "A\xC3\x87\xC3\x83O";

// Conversions follow the process locale; each test picks one and the next gets the old one back.
class SnippetsInLocale : public testing::Test {
protected:
    void Use(const char *locale, const char *expectedCodeset)
    {
        // A successful setlocale is not enough: the expectations rest on the codeset, so that is
        // checked too.
        ASSERT_NE(setlocale(LC_ALL, locale), nullptr) << locale;
        ASSERT_STREQ(nl_langinfo(CODESET), expectedCodeset);
    }
    void TearDown() override { setlocale(LC_ALL, previous_.c_str()); }

private:
    // Filled when the fixture is constructed, before the test body calls Use. It has to be a copy,
    // since a later setlocale may overwrite the buffer returned here.
    std::string previous_ = setlocale(LC_ALL, nullptr);
};

db::TFieldDefs Fields()
{
    db::TFieldDefs defs;
    defs.Add({"CODIGO", db::ftInteger, 0, true});
    defs.Add({AcaoUtf8, db::ftString, 10, false});
    return defs;
}

TEST_F(SnippetsInLocale, InternalNameTheCharsetLacksEmptiesEachAllFieldsLineButStaysInOneLineSnippets)
{
    Use("C", "ANSI_X3.4-1968");
    // Two fields give two lines, and even the one for the plain ASCII CODIGO is empty, because the
    // internal name is part of it.
    EXPECT_EQ(tablebrowser::FieldAccessLines(InternalName, Fields(), 0, Pascal), (Lines{"", ""}));
    EXPECT_EQ(tablebrowser::FieldAccessLine(InternalName, QStringLiteral("NOME"), QStringLiteral("AsString"), 0, Pascal)
                  .toStdString(),
              InternalNameUtf8 + ".FieldByName('NOME').AsString");
}

TEST_F(SnippetsInLocale, CharsetThatHoldsEveryCharacterKeepsTheLines)
{
    Use("C.UTF-8", "UTF-8");
    EXPECT_EQ(tablebrowser::FieldAccessLines(InternalName, Fields(), 0, Pascal),
              (Lines{InternalNameUtf8 + ".FieldByName('CODIGO').AsInteger",
                     InternalNameUtf8 + ".FieldByName('" + AcaoUtf8 + "').AsString"}));
}

TEST_F(SnippetsInLocale, TableCreationConvertsInternalNameAndTableTextEachOnItsOwn)
{
    Use("C", "ANSI_X3.4-1968");
    const Lines lines = tablebrowser::TableCreationLines(InternalName, QStringLiteral("ACESSO"), Fields(), {});
    // Only the internal name is lost here; the ASCII table text beside it stays.
    EXPECT_EQ(lines.at(0), ".TableName := 'ACESSO';");
    EXPECT_EQ(lines.at(lines.size() - 1), ".CreateTable;");
}

} // namespace
