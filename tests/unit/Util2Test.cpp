/*
 * Checks the words util2 gives for each field type, namely its name, accessor and type letter,
 * against a table indexed by the type's ordinal, and checks ChooseText for both values of its
 * condition.
 */
#include "tablebrowser/util2.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// An empty text means that the function is expected to return an empty word for that type.
struct Row {
    db::TFieldType type;
    const char *name;
    const char *accessor;
    const char *letter;
};

// Every field type with the three words it stands for, in ordinal order.
constexpr std::array<Row, db::FieldTypeCount> Vocabulary{{
    {db::ftUnknown, "ftUnknown", "", ""},
    {db::ftString, "ftString", "AsString", "C"},
    {db::ftSmallint, "ftSmallint", "AsInteger", "N"},
    {db::ftInteger, "ftInteger", "AsInteger", "N"},
    {db::ftWord, "ftWord", "AsInteger", "N"},
    {db::ftBoolean, "ftBoolean", "AsBoolean", "L"},
    {db::ftFloat, "ftFloat", "AsFloat", "N"},
    {db::ftCurrency, "ftCurrency", "AsCurrency", "N"},
    {db::ftBCD, "ftBCD", "", ""},
    {db::ftDate, "ftDate", "AsDateTime", "D"},
    {db::ftTime, "ftTime", "AsDateTime", "D"},
    {db::ftDateTime, "ftDateTime", "AsDateTime", "D"},
    {db::ftBytes, "ftBytes", "AsString", "C"},
    {db::ftVarBytes, "ftVarBytes", "AsString", "C"},
    {db::ftAutoInc, "ftAutoInc", "AsInteger", "N"},
    {db::ftBlob, "ftBlob", "", ""},
    {db::ftMemo, "ftMemo", "", ""},
    {db::ftGraphic, "ftGraphic", "", ""},
    {db::ftFmtMemo, "ftFmtMemo", "", ""},
    {db::ftParadoxOle, "ftParadoxOle", "", ""},
    {db::ftDBaseOle, "ftDBaseOle", "", ""},
    {db::ftTypedBinary, "ftTypedBinary", "", ""},
    {db::ftCursor, "ftCursor", "", ""},
    {db::ftFixedChar, "", "", ""},
    {db::ftWideString, "", "", ""},
    {db::ftLargeint, "", "", ""},
    {db::ftADT, "", "", ""},
    {db::ftArray, "", "", ""},
    {db::ftReference, "", "", ""},
    {db::ftDataSet, "", "", ""},
    {db::ftOraBlob, "", "", ""},
    {db::ftOraClob, "", "", ""},
    {db::ftVariant, "", "", ""},
    {db::ftInterface, "", "", ""},
    {db::ftIDispatch, "", "", ""},
    {db::ftGuid, "", "", ""},
    {db::ftTimeStamp, "", "", ""},
    {db::ftFMTBcd, "", "", ""},
}};

TEST(FieldTypeVocabulary, EveryTypeYieldsItsWords)
{
    for (size_t ordinal = 0; ordinal < Vocabulary.size(); ++ordinal) {
        const Row &row = Vocabulary[ordinal];
        SCOPED_TRACE(testing::Message() << "ordinal " << ordinal);
        // This must hold before the words are compared, hence ASSERT. The array's size is
        // FieldTypeCount, so surplus rows do not compile, while a forgotten row leaves a zeroed
        // one at the end. Its type would be ordinal 0 at a higher position, and the test stops
        // here before the row's null pointers are used.
        ASSERT_EQ(static_cast<size_t>(row.type), ordinal);
        EXPECT_EQ(FieldTypeName(row.type), row.name);
        EXPECT_EQ(FieldAccessorName(row.type), row.accessor);
        EXPECT_EQ(FieldTypeLetter(row.type), row.letter);
    }
}

TEST(FieldTypeVocabulary, ChooseTextPicksByTheCondition)
{
    // Both branches are checked, so swapping the two texts cannot go unnoticed.
    EXPECT_EQ(ChooseText(true, "True", "False"), "True");
    EXPECT_EQ(ChooseText(false, "True", "False"), "False");
}

} // namespace
