#include "DbTestSupport.h"

using namespace dbtest;
using db::TUpdateStatus;

namespace {

// After a change is written, the client dataset holds the row as the database
// stored it, so that it shows it and finds it by it again.
class ReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/readback.fdb";
        CreateDatabase(database_, 1,
                       "CREATE TABLE SEM_CHAVE (A VARCHAR(10), B VARCHAR(10) DEFAULT 'd');\n"
                       "INSERT INTO SEM_CHAVE (A, B) VALUES ('x', NULL);\n"
                       "CREATE TABLE MAIUSCULO (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10));\n"
                       "INSERT INTO MAIUSCULO VALUES (1, 'a');\n"
                       "INSERT INTO MAIUSCULO VALUES (2, 'b');\n"
                       "CREATE GENERATOR G_NUMERADO;\n"
                       "CREATE TABLE NUMERADO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10),\n"
                       "  SIGLA CHAR(3) DEFAULT 'ab', DOBRO COMPUTED BY (ID * 2));\n"
                       "CREATE TABLE LARGO (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(16000), B VARCHAR(16000));\n"
                       "INSERT INTO LARGO VALUES (1, 'a', 'b');\n"
                       "INSERT INTO LARGO VALUES (2, 'a', 'b');\n"
                       "CREATE TABLE TIPOS (C_CHAR CHAR(3), C_SMALLINT SMALLINT, C_NUM41 NUMERIC(4,1),\n"
                       "  C_NUM92 NUMERIC(9,2), C_NUM152 NUMERIC(15,2), C_DOUBLE DOUBLE PRECISION, C_FLOAT FLOAT,\n"
                       "  C_DATE DATE, C_BOOL BOOLEAN);\n"
                       "INSERT INTO TIPOS (C_CHAR) VALUES ('zzz');\n"
                       "CREATE TABLE CONTADO (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), VEZES INTEGER);\n"
                       "INSERT INTO CONTADO VALUES (1, 'a', 0);\n"
                       "CREATE TABLE DERIVADO (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER, DOBRO COMPUTED BY (V * 2));\n"
                       "INSERT INTO DERIVADO (ID, V) VALUES (1, 1);\n"
                       "COMMIT;\nSET TERM ^ ;\n"
                       "CREATE TRIGGER MAIUSCULO_BU FOR MAIUSCULO BEFORE UPDATE AS BEGIN NEW.V = UPPER(NEW.V); END^\n"
                       "CREATE TRIGGER LARGO_BU FOR LARGO BEFORE UPDATE AS BEGIN NEW.A = UPPER(NEW.A); END^\n"
                       "CREATE TRIGGER NUMERADO_BI FOR NUMERADO BEFORE INSERT AS BEGIN\n"
                       "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G_NUMERADO, 1); END^\n"
                       "SET TERM ; ^\n");
    }
    TChain Open(const std::string &table)
    {
        TChain chain = MakeChain(owner_, database_, table);
        chain.Client->Open();
        return chain;
    }

    std::string database_;
    TTestOwner owner_;
};

// A keyless row is found by its changed columns' old values: the NULL that
// the insert left out must become the default the database put there, or the
// edit lands on the other row.
TEST_F(ReadBackTest, AnInsertedRowHoldsItsDefaultsAndALaterEditFindsOnlyIt)
{
    TChain chain = Open("SEM_CHAVE");
    chain.Client->Append();
    chain.Client->SetFieldText(0, QStringLiteral("new"));
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0);
    EXPECT_EQ(Rows(*chain.Client), (TRows{{"x", ""}, {"new", "d"}}));

    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(1, QStringLiteral("e"));
    chain.Client->Post();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    EXPECT_EQ(chain.Client->RowStatus(1), TUpdateStatus::usUnmodified);
    EXPECT_EQ(Select(database_, "SELECT A, B FROM SEM_CHAVE ORDER BY A"), (TRows{{"new", "e"}, {"x", "<null>"}}));
}

// Rows written by a block and, when they are too wide for one, by a statement
// of their own: a trigger changed the value on the way, and the next edit
// still finds the row.
TEST_F(ReadBackTest, AnUpdatedRowHoldsWhatATriggerStoredAndCanBeEditedAgain)
{
    struct TCase {
        const char *Table;
        const char *Column;  // the column the trigger changes, the second one
        int Other;           // a column edited beside it, with a wide text; -1: none
        TRows Stored;
    };
    const QString wide(15000, QLatin1Char('w'));
    const TCase cases[] = {
        {"MAIUSCULO", "V", -1, {{"1", "ABC"}, {"2", "b"}}},
        // Its old and new values fill more than a block's message.
        {"LARGO", "A", 2, {{"1", "ABC"}, {"2", "a"}}},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Table);
        TTestOwner owner;
        TChain chain = MakeChain(owner, database_, test.Table);
        chain.Client->Open();
        for (const char *value : {"xyz", "abc"}) {
            chain.Client->SetRecNo(0);
            chain.Client->SetFieldText(1, QString::fromLatin1(value));
            if (test.Other >= 0)
                chain.Client->SetFieldText(test.Other, wide + QLatin1String(value));
            chain.Client->Post();
            EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << value << " " << chain.Client->RowError(0).toStdString();
            EXPECT_EQ(chain.Client->DisplayText(0, 1), QString::fromLatin1(value).toUpper());
        }
        EXPECT_EQ(Select(database_, std::string("SELECT ID, ") + test.Column + " FROM " + test.Table + " ORDER BY ID"),
                  test.Stored);
    }
}

// An update need not read back the columns it does not set, unless the
// database changes them on the way: a trigger, here one added after the table
// was opened, or a computation. A later edit finds the row by every column,
// these included.
TEST_F(ReadBackTest, AnUpdatedRowHoldsOtherColumnsThatATriggerOrAComputationChanged)
{
    struct TCase {
        const char *Table;
        const char *Trigger;  // created once the table is open; null: none
        std::vector<const char *> Values;
        std::vector<QString> Others;  // the third column as held after each edit
    };
    const TCase cases[] = {
        {"CONTADO", "CREATE TRIGGER CONTADO_BU FOR CONTADO BEFORE UPDATE AS BEGIN NEW.VEZES = OLD.VEZES + 1; END",
         {"b", "c"}, {"1", "2"}},
        {"DERIVADO", nullptr, {"5", "6"}, {"10", "12"}},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Table);
        TTestOwner owner;
        TChain chain = MakeChain(owner, database_, test.Table);
        chain.Provider->SetUpdateMode(db::TUpdateMode::upWhereAll);
        chain.Client->Open();
        if (test.Trigger)
            chain.Connection->ExecuteDirect(test.Trigger);
        for (size_t edit = 0; edit < test.Values.size(); ++edit) {
            chain.Client->SetFieldText(1, QString::fromLatin1(test.Values[edit]));
            chain.Client->Post();
            EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(0).toStdString();
            EXPECT_EQ(chain.Client->DisplayText(0, 2), test.Others[edit]);
        }
    }
}

// The key comes from a trigger and other columns from a default and a
// computation: the grid shows them, and an edit of one new row reaches it alone.
TEST_F(ReadBackTest, AnInsertedRowHoldsTheKeyATriggerGaveIt)
{
    TChain chain = Open("NUMERADO");
    for (const char *name : {"um", "dois"}) {
        chain.Client->Append();
        chain.Client->SetFieldText(1, QString::fromLatin1(name));
        chain.Client->Post();
    }
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0);
    EXPECT_EQ(Rows(*chain.Client), (TRows{{"1", "um", "ab", "2"}, {"2", "dois", "ab", "4"}}));

    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(1, QStringLiteral("outro"));
    chain.Client->Post();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(1).toStdString();
    EXPECT_EQ(Select(database_, "SELECT ID, NOME, SIGLA FROM NUMERADO ORDER BY ID"),
              (TRows{{"1", "um", "ab"}, {"2", "outro", "ab"}}));
}

// What is read back is held as the table's cursor fetches it: the row shows
// as it does when read afresh, and each column's stored value finds it again.
TEST_F(ReadBackTest, ValuesReadBackOfEveryTypeAreHeldAsFetchedOnes)
{
    const std::vector<QString> typed = {"ab", "7", "5.5", "123.45", "9876.54", "0.1", "0.1",
                                        "2023-02-25 10:11:12", "True"};
    TChain chain = Open("TIPOS");
    chain.Client->Append();
    for (int field = 0; field < int(typed.size()); ++field)
        chain.Client->SetFieldText(field, typed[size_t(field)]);
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(1).toStdString();
    TTestOwner owner;
    TChain fresh = MakeChain(owner, database_, "TIPOS");
    fresh.Client->Open();
    EXPECT_EQ(Rows(*chain.Client), Rows(*fresh.Client));

    // Every column changed: the row is found by all of their held values.
    chain.Client->SetRecNo(1);
    const std::vector<QString> next = {"cd", "8", "6.5", "1", "2", "0.3", "0.3", "2023-02-26 10:11:12", "False"};
    for (int field = 0; field < int(next.size()); ++field)
        chain.Client->SetFieldText(field, next[size_t(field)]);
    chain.Client->Post();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(1).toStdString();
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM TIPOS WHERE C_CHAR = 'cd' AND C_SMALLINT = 8"
                                " AND C_NUM41 = 6.5 AND C_BOOL = FALSE"),
              (TRows{{"1"}}));
}

} // namespace
