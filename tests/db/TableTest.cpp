/*
 * Checks what a table knows once it is open: its field types, its indexes, the columns that
 * identify a row, and how its name is matched. Each group builds a small database, opens a table
 * by name and compares the definitions with expected ones. Types and names depend on the SQL
 * dialect, so the dialect 3 tests have databases of their own. Index definitions last only while
 * the table is open, field definitions beyond that. Several tests reuse one table object under a
 * series of names, closing it or letting the change of name close it.
 */
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"

using namespace dbtest;
using db::TFieldType;

namespace {

struct TExpectedField {
    const char *Name;
    TFieldType Type;
    // Characters for strings, digits after the point for the BCD types, 0 for the others.
    int Size;
    bool Required;
};

void ExpectFields(db::TSQLTable &table, const std::vector<TExpectedField> &expected)
{
    // Fatal, because the loop below indexes both lists by the expected count; it ends this helper,
    // not the calling test.
    ASSERT_EQ(table.FieldDefs().Count(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        const db::TFieldDef &def = table.FieldDefs().Items(i);
        SCOPED_TRACE(expected[size_t(i)].Name);
        EXPECT_EQ(def.Name, expected[size_t(i)].Name);
        EXPECT_EQ(def.DataType, expected[size_t(i)].Type);
        EXPECT_EQ(def.Size, expected[size_t(i)].Size);
        EXPECT_EQ(def.Required, expected[size_t(i)].Required);
    }
}

class TableDefsTest : public ::testing::Test {
protected:
    // One database serves the tests of this class, none of which changes it.
    static void SetUpTestSuite()
    {
        database_ = WorkDir() + "/types1.fdb";
        // TIPOS gets five indexes, counting the one behind its primary key; IX_D_EXPR has an
        // expression in place of columns, so four are expected to be listed.
        CreateDatabase(database_, 1,
                       "CREATE TABLE TIPOS (\n"
                       "  C_VARCHAR VARCHAR(40) NOT NULL, C_CHAR CHAR(3), C_SMALLINT SMALLINT,\n"
                       "  C_INTEGER INTEGER NOT NULL, C_NUM41 NUMERIC(4,1), C_NUM92 NUMERIC(9,2),\n"
                       "  C_NUM152 NUMERIC(15,2), C_DOUBLE DOUBLE PRECISION, C_FLOAT FLOAT,\n"
                       "  C_DATE TIMESTAMP, C_MEMO BLOB SUB_TYPE 1, C_BLOB BLOB, C_BOOL BOOLEAN,\n"
                       "  CONSTRAINT PK_TIPOS PRIMARY KEY (C_INTEGER));\n"
                       "CREATE INDEX IX_A_COMPOSITE ON TIPOS (C_CHAR, C_SMALLINT);\n"
                       "CREATE UNIQUE INDEX IX_B_UNIQUE ON TIPOS (C_VARCHAR);\n"
                       "CREATE DESCENDING INDEX IX_C_DESC ON TIPOS (C_DATE);\n"
                       "CREATE INDEX IX_D_EXPR ON TIPOS COMPUTED BY (UPPER(C_VARCHAR));\n"
                       "CREATE TABLE SEM_INDICE (A INTEGER);\n");
    }
    static inline std::string database_;
    TTestOwner owner_;
};

TEST_F(TableDefsTest, MapsEveryDialectOneType)
{
    TChain chain = MakeChain(owner_, database_, "TIPOS");
    chain.Table->Open();
    // NUMERIC(9,2) still fits a 32-bit integer and maps to BCD, while dialect 1 stores
    // NUMERIC(15,2) as a double, hence ftFloat with no scale.
    ExpectFields(*chain.Table, {
                                   {"C_VARCHAR", db::ftString, 40, true},
                                   {"C_CHAR", db::ftFixedChar, 3, false},
                                   {"C_SMALLINT", db::ftSmallint, 0, false},
                                   {"C_INTEGER", db::ftInteger, 0, true},
                                   {"C_NUM41", db::ftBCD, 1, false},
                                   {"C_NUM92", db::ftBCD, 2, false},
                                   {"C_NUM152", db::ftFloat, 0, false},
                                   {"C_DOUBLE", db::ftFloat, 0, false},
                                   {"C_FLOAT", db::ftFloat, 0, false},
                                   {"C_DATE", db::ftTimeStamp, 0, false},
                                   {"C_MEMO", db::ftMemo, 0, false},
                                   {"C_BLOB", db::ftBlob, 0, false},
                                   {"C_BOOL", db::ftBoolean, 0, false},
                               });
}

TEST_F(TableDefsTest, LoadsIndexesByNameAndLeavesOutExpressionIndexes)
{
    TChain chain = MakeChain(owner_, database_, "TIPOS");
    chain.Table->Open();
    db::TIndexDefs &indexes = chain.Table->IndexDefs();
    indexes.Update();
    ASSERT_EQ(indexes.Count(), 4);
    struct TExpected {
        const char *Name;
        const char *Fields;
        db::TIndexOptions Options;
    };
    // Sorted by name, not by creation: the primary key was made first and comes last. It carries
    // ixUnique beside ixPrimary.
    const TExpected expected[] = {
        {"IX_A_COMPOSITE", "C_CHAR;C_SMALLINT", {}},
        {"IX_B_UNIQUE", "C_VARCHAR", {db::ixUnique}},
        {"IX_C_DESC", "C_DATE", {db::ixDescending}},
        {"PK_TIPOS", "C_INTEGER", {db::ixPrimary, db::ixUnique}},
    };
    for (int i = 0; i < 4; ++i) {
        const db::TIndexDef &index = indexes.Items(i);
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(index.Name, expected[i].Name);
        EXPECT_EQ(index.Fields, expected[i].Fields);
        EXPECT_EQ(index.Expression, "");
        EXPECT_TRUE(index.Options == expected[i].Options);
    }
    // C_VARCHAR is NOT NULL under a unique index as well, but the primary key comes first.
    EXPECT_EQ(chain.Table->KeyColumns(), std::vector<rtl::AnsiString>{"C_INTEGER"});
}

// Without a primary key, an active unique index whose columns are all NOT NULL
// identifies a row; the one with the fewest columns is taken.
TEST(TableKeyColumns, ComeFromThePrimaryKeyElseFromAUniqueIndexOverNotNullColumns)
{
    const std::string database = WorkDir() + "/keys.fdb";
    // COM_PK has a unique A too, but its primary key wins. DU_AB comes before DU_C by name and by
    // creation, yet DU_C is taken with one column against two. In UNICO_NULO the nullable B rules
    // the index out, UI_A is inactive, and SI_A is not unique, so these three tables have no key.
    CreateDatabase(database, 1,
                   "CREATE TABLE COM_PK (A INTEGER NOT NULL UNIQUE, B INTEGER NOT NULL PRIMARY KEY);\n"
                   "CREATE TABLE DOIS_UNICOS (A INTEGER NOT NULL, B INTEGER NOT NULL, C INTEGER NOT NULL);\n"
                   "CREATE UNIQUE INDEX DU_AB ON DOIS_UNICOS (A, B);\n"
                   "CREATE UNIQUE INDEX DU_C ON DOIS_UNICOS (C);\n"
                   "CREATE TABLE UNICO_NULO (A INTEGER NOT NULL, B INTEGER);\n"
                   "CREATE UNIQUE INDEX UN_AB ON UNICO_NULO (A, B);\n"
                   "CREATE TABLE UNICO_INATIVO (A INTEGER NOT NULL);\n"
                   "CREATE UNIQUE INDEX UI_A ON UNICO_INATIVO (A);\n"
                   "ALTER INDEX UI_A INACTIVE;\n"
                   "CREATE TABLE SO_INDICE (A INTEGER NOT NULL);\n"
                   "CREATE INDEX SI_A ON SO_INDICE (A);\n");
    const struct {
        const char *Table;
        std::vector<rtl::AnsiString> Key;
    } cases[] = {
        {"COM_PK", {"B"}},
        {"DOIS_UNICOS", {"C"}},
        {"UNICO_NULO", {}},
        {"UNICO_INATIVO", {}},
        {"SO_INDICE", {}},
    };
    TTestOwner owner;
    TChain chain = MakeChain(owner, database, "COM_PK");
    // One table object serves the cases in turn, so a key kept from the table before would show up
    // as a wrong one.
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.Table);
        chain.Table->SetTableName(expected.Table);
        chain.Table->Open();
        EXPECT_EQ(chain.Table->KeyColumns(), expected.Key);
        chain.Table->Close();
    }
}

TEST_F(TableDefsTest, FieldDefsOutliveCloseIndexDefsDoNot)
{
    TChain chain = MakeChain(owner_, database_, "TIPOS");
    chain.Table->Open();
    chain.Table->Close();
    EXPECT_FALSE(chain.Table->Active());
    EXPECT_EQ(chain.Table->FieldDefs().Count(), 13);
    // Empty rather than stale, so asking for an item raises EListError.
    EXPECT_EQ(chain.Table->IndexDefs().Count(), 0);
    EXPECT_THROW(chain.Table->IndexDefs().Items(0), rtl::EListError);

    chain.Table->SetTableName("SEM_INDICE");
    chain.Table->Open();
    // The new table's single field replaces the 13 left from TIPOS.
    EXPECT_EQ(chain.Table->FieldDefs().Count(), 1);
    EXPECT_EQ(chain.Table->IndexDefs().Count(), 0);
    chain.Table->SetTableName("TIPOS");  // a new name closes the table
    EXPECT_FALSE(chain.Table->Active());
    chain.Table->Open();
    EXPECT_EQ(chain.Table->IndexDefs().Count(), 4);
}

TEST(TableDefsDialect3, MapsTypesOnlyDialectThreeHas)
{
    const std::string database = WorkDir() + "/types3.fdb";
    // Ten characters of UTF8 can take 40 bytes, yet V is expected with Size 10: lengths count
    // characters. DATE here is a date alone, where in dialect 1 it means a timestamp.
    CreateDatabase(database, 3,
                   "CREATE TABLE TIPOS3 (V VARCHAR(10), C CHAR(5) CHARACTER SET ISO8859_1,\n"
                   "  B BIGINT NOT NULL, N NUMERIC(18,4), D DATE, T TIME, S TIMESTAMP,\n"
                   "  A INTEGER[3], N4 NUMERIC(4), N9 DECIMAL(9,3));\n",
                   {}, "DEFAULT CHARACTER SET UTF8");
    TTestOwner owner;
    TChain chain = MakeChain(owner, database, "TIPOS3", 3);
    chain.Table->Open();
    // NUMERIC(18,4) is stored as a 64-bit integer in dialect 3 and maps to ftFMTBcd; N4 has no
    // digits after the point, hence BCD with Size 0.
    ExpectFields(*chain.Table, {
                                   {"V", db::ftString, 10, false},
                                   {"C", db::ftFixedChar, 5, false},
                                   {"B", db::ftLargeint, 0, true},
                                   {"N", db::ftFMTBcd, 4, false},
                                   {"D", db::ftDate, 0, false},
                                   {"T", db::ftTime, 0, false},
                                   {"S", db::ftTimeStamp, 0, false},
                                   {"A", db::ftArray, 0, false},
                                   {"N4", db::ftBCD, 0, false},
                                   {"N9", db::ftBCD, 3, false},
                               });
}

// The table name comes from outside: it is only ever looked up, never run.
class TableNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/names.fdb";
        // No chain here opens VITIMA; its one row shows whether part of a name was ever executed.
        CreateDatabase(database_, 1,
                       "CREATE TABLE ACESSO (ID INTEGER NOT NULL PRIMARY KEY);\n"
                       "CREATE TABLE VITIMA (ID INTEGER);\n"
                       "INSERT INTO ACESSO VALUES (1);\nINSERT INTO ACESSO VALUES (2);\n"
                       "INSERT INTO VITIMA VALUES (7);\n");
    }
    std::string database_;
    TTestOwner owner_;
};

TEST_F(TableNameTest, UnquotedNamesMatchWithoutRegardToCase)
{
    TChain chain = MakeChain(owner_, database_, "acesso");
    chain.Table->Open();
    // RelationName is the name as the database stores it, TableName the text that was set.
    EXPECT_EQ(chain.Table->RelationName(), "ACESSO");
    EXPECT_EQ(chain.Table->TableName(), "acesso");
}

TEST_F(TableNameTest, TextsThatTryToChangeTheQueryOpenNothing)
{
    // Several start with the name of a real table, so that a name pasted into a query would give
    // valid SQL: after FROM, ACESSO WHERE 1=0 would open with no rows.
    const char *attempts[] = {
        "",
        "ACESSO'",
        "ACESSO;",
        "ACESSO WHERE 1=0",
        "ACESSO; DROP TABLE VITIMA",
        "ACESSO; DELETE FROM VITIMA",
        "VITIMA\"; DELETE FROM VITIMA; --",
        "X' OR '1'='1",
        "NO_SUCH_TABLE",
    };
    TChain chain = MakeChain(owner_, database_, "ACESSO");
    for (const char *attempt : attempts) {
        SCOPED_TRACE(attempt);
        chain.Table->SetTableName(attempt);
        // Setting the name is accepted; the refusal comes from Open, and the table does not become
        // active.
        EXPECT_THROW(chain.Table->Open(), rtl::EDatabaseError);
        EXPECT_FALSE(chain.Table->Active());
    }
    EXPECT_EQ(Select(database_, "SELECT ID FROM VITIMA"), (TRows{{"7"}}));
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM ACESSO"), (TRows{{"2"}}));
}

TEST_F(TableNameTest, UnknownAndEmptyNamesSayWhat)
{
    TChain chain = MakeChain(owner_, database_, "NO_SUCH_TABLE");
    try {
        chain.Table->Open();
        FAIL();
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Table1: Table \"NO_SUCH_TABLE\" does not exist"));
    }
    // An empty name gets a message of its own, not that of a table that does not exist.
    chain.Table->SetTableName("");
    try {
        chain.Table->Open();
        FAIL();
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Table1: Missing TableName property"));
    }
}

TEST(TableNameDialects, NamesNeedingQuotesOpenOnlyWhereQuotesExist)
{
    const std::string database = WorkDir() + "/quoted.fdb";
    // The second table's name reads like two statements, yet it is a single quoted name; the row
    // in VITIMA shows whether it is taken as one.
    CreateDatabase(database, 3,
                   "CREATE TABLE \"Mixed Case\" (ID INTEGER);\n"
                   "CREATE TABLE \"VITIMA; DELETE FROM VITIMA\" (ID INTEGER);\n"
                   "CREATE TABLE VITIMA (ID INTEGER);\n"
                   "INSERT INTO \"Mixed Case\" VALUES (1);\n"
                   "INSERT INTO VITIMA VALUES (7);\n");
    {
        // The braces end the first owner before the dialect 3 chain opens the same database.
        TTestOwner owner;
        TChain dialect1 = MakeChain(owner, database, "Mixed Case", 1);
        try {
            dialect1.Table->Open();
            FAIL() << "opened a quoted name in dialect 1";
        } catch (const rtl::EDatabaseError &error) {
            // The message must name both the table and the dialect that rules it out.
            EXPECT_TRUE(error.Message().contains(QLatin1String("Mixed Case"))) << error.what();
            EXPECT_TRUE(error.Message().contains(QLatin1String("dialect 1"))) << error.what();
        }
    }
    TTestOwner owner;
    TChain dialect3 = MakeChain(owner, database, "Mixed Case", 3);
    // Opened through the client, so the quoted name has to work in the fetch too, not just in the
    // lookup.
    dialect3.Client->Open();
    EXPECT_EQ(dialect3.Client->RecordCount(), 1);
    dialect3.Client->Close();
    dialect3.Table->SetTableName("VITIMA; DELETE FROM VITIMA");
    dialect3.Table->Open();
    EXPECT_EQ(dialect3.Table->RelationName(), "VITIMA; DELETE FROM VITIMA");
    dialect3.Table->Close();
    EXPECT_EQ(Select(database, "SELECT ID FROM VITIMA", 3), (TRows{{"7"}}));
}

} // namespace
