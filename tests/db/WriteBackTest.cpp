/*
 * Writes changed rows back to a database in batches and compares what each change is left with
 * when some of them fail. SetUp creates the tables before each test, so no test depends on the
 * edits of another. Three tests edit through the client dataset and call ApplyUpdates; the other
 * two take a packet straight from the provider, build the changes by hand and pass them to
 * ApplyInOneBlock. Either way the table is then read with Select and set against the status, error
 * or Applied flag of the changes. Rows are addressed by position, so the tests count on reading
 * them in the order they were inserted.
 */
#include "DbTestSupport.h"

#include "db/ChangeBlocks.h"
#include "db/Values.h"
#include "db/fb/Statement.h"

using namespace dbtest;
using db::TUpdateStatus;

namespace {

// Batches written many changes to a round trip, each change checked on its own.
class WriteBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/writeback.fdb";
        // The rows are chosen for how they can be matched: SEM_CHAVE has no key and two equal
        // rows, UNICO has equal B values told apart by A, and the second row of TIPOS is entirely
        // NULL. MUITOS is filled by a loop with IDs 0 to 129 and V equal to ID. The loop body
        // contains semicolons, so the script terminator is switched to ^ around it and then
        // restored.
        CreateDatabase(database_, 1,
                       "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL,\n"
                       "  QTD INTEGER CHECK (QTD >= 0), NOTA VARCHAR(20), OBS BLOB SUB_TYPE 1);\n"
                       "INSERT INTO ITEM VALUES (1, 'um', 1, NULL, NULL);\n"
                       "INSERT INTO ITEM VALUES (2, 'dois', 2, 'b', NULL);\n"
                       "INSERT INTO ITEM VALUES (3, 'tres', 3, 'c', NULL);\n"
                       "INSERT INTO ITEM VALUES (4, 'quatro', 4, 'd', NULL);\n"
                       "INSERT INTO ITEM VALUES (5, 'cinco', 5, 'e', NULL);\n"
                       "CREATE TABLE SEM_CHAVE (A INTEGER, B VARCHAR(10));\n"
                       "INSERT INTO SEM_CHAVE VALUES (1, 'x');\n"
                       "INSERT INTO SEM_CHAVE VALUES (1, 'x');\n"
                       "INSERT INTO SEM_CHAVE VALUES (3, 'y');\n"
                       "CREATE TABLE UNICO (A INTEGER NOT NULL UNIQUE, B VARCHAR(10));\n"
                       "INSERT INTO UNICO VALUES (1, 'x');\n"
                       "INSERT INTO UNICO VALUES (2, 'x');\n"
                       "INSERT INTO UNICO VALUES (3, 'y');\n"
                       "CREATE TABLE TIPOS (C_CHAR CHAR(3), C_SMALLINT SMALLINT, C_NUM41 NUMERIC(4,1),\n"
                       "  C_NUM92 NUMERIC(9,2), C_NUM152 NUMERIC(15,2), C_DOUBLE DOUBLE PRECISION, C_FLOAT FLOAT,\n"
                       "  C_DATE DATE, C_BOOL BOOLEAN, C_MEMO BLOB SUB_TYPE 1);\n"
                       "INSERT INTO TIPOS VALUES ('abc', 1, 2.5, 3.25, 4.75, 0.2, 0.6, '2024-05-06 07:08:09',\n"
                       "  FALSE, 'old');\n"
                       "INSERT INTO TIPOS (C_CHAR) VALUES (NULL);\n"
                       "CREATE TABLE MUITOS (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER CHECK (V >= 0));\n"
                       "COMMIT;\nSET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                       "  WHILE (I < 130) DO BEGIN INSERT INTO MUITOS VALUES (:I, :I); I = I + 1; END\n"
                       "END^\nSET TERM ; ^\n");
    }
    // The default packet of 20 holds all five rows of ITEM at once. A larger table needs -1, or
    // rows past the first packet would be missing from the client.
    TChain Open(const std::string &table, int packetRecords = 20)
    {
        TChain chain = MakeChain(owner_, database_, table, 1, packetRecords);
        chain.Client->Open();
        return chain;
    }

    // Writes the changes through one block of their own transaction and
    // yields the places of those that went to a statement of their own.
    std::vector<size_t> ApplyInOneBlock(TChain &chain, const db::TPacket &packet,
                                        std::vector<db::TRowChange> &changes)
    {
        // Filled by the callback below, which only records a change and does not write it. A
        // change that ends up here therefore stays unapplied, which is what the callers check.
        std::vector<size_t> alone;
        chain.Connection->StartTransaction();
        {
            // The rule and the blocks both work on the running transaction, so the inner scope
            // destroys them before Commit ends it.
            db::TReadBackRule readBack = db::TReadBackRule::Load(chain.Connection->Transaction(), *packet.Metadata);
            // The callback gets a reference to an element of the caller's vector, so subtracting
            // the start of the vector gives its place: the second change yields 1. This holds only
            // while the vector is not resized and the change is not a copy.
            db::TChangeBlocks blocks(chain.Connection->Transaction(), *packet.Metadata,
                                     db::TUpdateMode::upWhereChanged,
                                     [&](db::TRowChange &change) { alone.push_back(size_t(&change - changes.data())); },
                                     readBack);
            // One call has to take the whole list. A list longer than a block would fail here
            // instead of being half written.
            EXPECT_EQ(blocks.ApplyNext(changes), changes.size());
        }
        chain.Connection->Commit();
        return alone;
    }
    // The change keeps pointers to both rows, not copies. The caller must keep the two rows alive,
    // and the vectors holding them unresized, until the change has been applied.
    static db::TRowChange Modified(const db::TRowValues &old, const db::TRowValues &values)
    {
        db::TRowChange change;
        change.Kind = TUpdateStatus::usModified;
        change.OldValues = &old;
        change.NewValues = &values;
        return change;
    }

    std::string database_;
    TTestOwner owner_;
};

// Follows the column order of ITEM, because the values serve both as field numbers for
// SetFieldText and as indexes into a packet row.
enum ItemField { ID, NOME, QTD, NOTA, OBS };

// Six changes go out in one batch: edits of IDs 1, 2, 3 and 5, a delete of ID 4 and an insert of
// ID 6. Only those of IDs 2 and 3 may fail, and neither may take a neighbour down with it.
TEST_F(WriteBackTest, EveryKindOfChangeInOneBatchKeepsItsOwnOutcome)
{
    TChain chain = Open("ITEM");
    // Runs after the client has read its rows, so the client still holds 'tres' as the old name
    // and its later edit of this row no longer finds a match.
    chain.Connection->ExecuteDirect("UPDATE ITEM SET NOME = 'alheio' WHERE ID = 3");
    // Longer than a Firebird VARCHAR can be, so the text has to reach the column as a blob.
    const QString longText(40000, QLatin1Char('t'));
    chain.Client->SetFieldText(NOTA, QStringLiteral("agora"));  // NULL before: found by IS NULL
    chain.Client->SetFieldText(OBS, longText);
    // Moving to another record posts the edit of the one being left, so only the appended row at
    // the end needs an explicit Post.
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(QTD, QStringLiteral("-1"));  // refused by the CHECK
    chain.Client->SetRecNo(2);
    chain.Client->SetFieldText(NOME, QStringLiteral("meu"));  // changed elsewhere meanwhile
    chain.Client->SetRecNo(3);
    // The delete closes the gap in the client, so position 3, which was ID 4, becomes ID 5 for the
    // next edit.
    chain.Client->Delete();
    chain.Client->SetRecNo(3);  // the row with ID 5
    // A null string is stored as NULL, as the expected row for ID 5 shows.
    chain.Client->SetFieldText(NOTA, QString());
    // QTD is left unset. SQL lets a CHECK pass when its condition is unknown, so NULL gets by QTD
    // >= 0.
    chain.Client->Append();
    chain.Client->SetFieldText(ID, QStringLiteral("6"));
    chain.Client->SetFieldText(NOME, QStringLiteral("seis"));
    chain.Client->Post();

    // With -1 the errors do not stop the batch: the changes after the two failures are still
    // written.
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 2);
    EXPECT_EQ(Select(database_, "SELECT ID, NOME, QTD, NOTA, CHAR_LENGTH(OBS) FROM ITEM ORDER BY ID"),
              (TRows{{"1", "um", "1", "agora", "40000"},
                     {"2", "dois", "2", "b", "<null>"},
                     {"3", "alheio", "3", "c", "<null>"},
                     {"5", "cinco", "5", "<null>", "<null>"},
                     {"6", "seis", "<null>", "<null>", "<null>"}}));
    // The length alone would not reveal damaged text. Trimming every 't' from both ends must leave
    // nothing.
    EXPECT_EQ(Select(database_, "SELECT CHAR_LENGTH(TRIM(BOTH 't' FROM OBS)) FROM ITEM WHERE ID = 1"),
              (TRows{{"0"}}));
    // One entry for each row left in the client, IDs 1, 2, 3, 5 and 6. A failed change stays
    // usModified, so it is still pending, while a written one returns to usUnmodified.
    const std::vector<TUpdateStatus> statuses = {TUpdateStatus::usUnmodified, TUpdateStatus::usModified,
                                                 TUpdateStatus::usModified, TUpdateStatus::usUnmodified,
                                                 TUpdateStatus::usUnmodified};
    ASSERT_EQ(chain.Client->RecordCount(), int(statuses.size()));
    for (int row = 0; row < chain.Client->RecordCount(); ++row)
        EXPECT_EQ(chain.Client->RowStatus(row), statuses[size_t(row)]) << row;
    EXPECT_TRUE(chain.Client->RowError(1).contains(QLatin1String("CHECK"))) << chain.Client->RowError(1).toStdString();
    EXPECT_TRUE(chain.Client->RowError(2).contains(QLatin1String("not found"))) << chain.Client->RowError(2).toStdString();
}

// The same two edits: a unique key tells the two equal rows apart; without
// any key the first edit matches both and is undone beside the other one.
TEST_F(WriteBackTest, AChangeIsWrittenOnlyWhereItsRowIsTheOnlyOneMatched)
{
    struct TCase {
        const char *Table;
        int Errors;
        TRows Rows;
    };
    // In UNICO the old values (1, 'x') match one row, so both edits succeed. In SEM_CHAVE they
    // match two, so that edit is undone and counted as the single error, while (3, 'y') is unique
    // and becomes (3, 'w').
    const TCase cases[] = {
        {"UNICO", 0, {{"1", "z"}, {"2", "x"}, {"3", "w"}}},
        {"SEM_CHAVE", 1, {{"1", "x"}, {"1", "x"}, {"3", "w"}}},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Table);
        TTestOwner owner;  // each chain's components go by the names of a form
        TChain chain = MakeChain(owner, database_, test.Table);
        chain.Client->Open();
        chain.Client->SetFieldText(1, QStringLiteral("z"));
        chain.Client->SetRecNo(2);
        chain.Client->SetFieldText(1, QStringLiteral("w"));
        chain.Client->Post();
        EXPECT_EQ(chain.Client->ApplyUpdates(-1), test.Errors);
        EXPECT_EQ(chain.Client->RowStatus(0), test.Errors ? TUpdateStatus::usModified : TUpdateStatus::usUnmodified);
        EXPECT_EQ(chain.Client->RowStatus(2), TUpdateStatus::usUnmodified);
        if (test.Errors) {
            EXPECT_TRUE(chain.Client->RowError(0).contains(QLatin1String("2 rows")))
                << chain.Client->RowError(0).toStdString();
        }
        // Sorting by both columns fixes the order, since SEM_CHAVE has no key to sort by.
        EXPECT_EQ(Select(database_, std::string("SELECT A, B FROM ") + test.Table + " ORDER BY A, B"), test.Rows);
    }
}

TEST_F(WriteBackTest, ABatchOfMoreChangesThanOneBlockHoldsKeepsEveryOutcome)
{
    TChain chain = Open("MUITOS", -1);
    ASSERT_EQ(chain.Client->RecordCount(), 130);
    // Done after the client has read V as 110, so its edit of that row finds nothing. The value
    // 7777 lies outside the 1000 to 1129 the loop writes and cannot be mistaken for a written one.
    chain.Connection->ExecuteDirect("UPDATE MUITOS SET V = 7777 WHERE ID = 110");
    for (int row = 0; row < 130; ++row) {
        chain.Client->SetRecNo(row);
        // IDs start at 0, so the position equals the ID: row 5 gets 1005, and row 60 gets a value
        // the CHECK refuses.
        chain.Client->SetFieldText(1, row == 60 ? QStringLiteral("-1") : QString::number(1000 + row));
    }
    chain.Client->Post();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 2);
    // 130 changes less the two failures leave 128 rows with the new value.
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM MUITOS WHERE V = ID + 1000"), (TRows{{"128"}}));
    EXPECT_EQ(Select(database_, "SELECT ID, V FROM MUITOS WHERE V <> ID + 1000 ORDER BY ID"),
              (TRows{{"60", "60"}, {"110", "7777"}}));
    for (int row = 0; row < 130; ++row)
        EXPECT_EQ(chain.Client->RowStatus(row),
                  row == 60 || row == 110 ? TUpdateStatus::usModified : TUpdateStatus::usUnmodified)
            << row;
}

// Only what a block cannot settle goes to a statement of its own: a refused
// change, or every change of a block that fails as a whole.
TEST_F(WriteBackTest, OnlyRefusedChangesAndFailedBlocksRunAlone)
{
    struct TCase {
        const char *Name;
        QVariant Quantity;  // the second change's new QTD
        std::vector<size_t> Alone;
        std::vector<bool> Applied;
    };
    // The new quantities are 10, the case's value and 12. The CHECK refuses only -1, so change 1
    // goes alone and the others are applied. 1 << 40 is 1099511627776, beyond the INTEGER maximum
    // of 2147483647, so the block fails as a whole and all three are handed to the callback, which
    // writes none.
    const TCase cases[] = {
        {"refused by the CHECK", qlonglong(-1), {1}, {true, false, true}},
        {"not convertible to INTEGER", qlonglong(1) << 40, {0, 1, 2}, {false, false, false}},
    };
    TChain chain = MakeChain(owner_, database_, "ITEM");
    const db::TPacket packet = chain.Provider->GetRecords(3);
    for (const TCase &test : cases) {
        // Copied at full size before any address is taken, so the pointers kept by the changes
        // stay valid while the loop fills in QTD.
        std::vector<db::TRowValues> values = packet.Rows;
        std::vector<db::TRowChange> changes;
        for (size_t row = 0; row < 3; ++row) {
            values[row][QTD] = row == 1 ? test.Quantity : QVariant(qlonglong(10 + row));
            changes.push_back(Modified(packet.Rows[row], values[row]));
        }
        EXPECT_EQ(ApplyInOneBlock(chain, packet, changes), test.Alone) << test.Name;
        for (size_t row = 0; row < 3; ++row)
            EXPECT_EQ(changes[row].Applied, test.Applied[row]) << test.Name << " " << row;
        const TRows written = test.Applied[0] ? TRows{{"10"}, {"2"}, {"12"}} : TRows{{"1"}, {"2"}, {"3"}};
        EXPECT_EQ(Select(database_, "SELECT QTD FROM ITEM WHERE ID <= 3 ORDER BY ID"), written) << test.Name;
        // Restores the quantities 1, 2 and 3 held in the packet. The packet is read only once, so
        // without this the next case would look for old values that are gone.
        chain.Connection->ExecuteDirect("UPDATE ITEM SET QTD = ID");
    }
}

// Each parameter takes its column's type, so a row is found by the values it
// was read with, whatever their type, or by IS NULL.
TEST_F(WriteBackTest, ABlockFindsRowsByValuesOfEveryComparableType)
{
    TChain chain = MakeChain(owner_, database_, "TIPOS");
    const db::TPacket packet = chain.Provider->GetRecords(-1);
    ASSERT_EQ(packet.Rows.size(), 2u);
    // NUMERIC(4,1) and NUMERIC(9,2) travel as scaled integers, 55 for 5.5 and 12345 for 123.45,
    // while NUMERIC(15,2) travels as a double. The date is a count of ticks: 60000 days come to
    // 2023-02-25.
    const db::TRowValues written = {QByteArray("xyz"), qlonglong(7), qlonglong(55), qlonglong(12345), 9876.54,
                                    0.1, 0.25, qlonglong(60000) * db::TicksPerDay, true,
                                    QVariant::fromValue(db::TBlobData{QByteArray("memo"), false})};
    // The first row is found by its values and the second, being all NULL, by IS NULL. Old values
    // such as 0.6 in a FLOAT have no exact binary form, so they match only when compared in the
    // column's own type.
    std::vector<db::TRowChange> changes = {Modified(packet.Rows[0], written), Modified(packet.Rows[1], written)};
    EXPECT_EQ(ApplyInOneBlock(chain, packet, changes), std::vector<size_t>{});
    EXPECT_TRUE(changes[0].Applied && changes[1].Applied) << changes[0].Error.toStdString() << changes[1].Error.toStdString();
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM TIPOS WHERE C_CHAR = 'xyz' AND C_SMALLINT = 7"
                                " AND C_NUM41 = 5.5 AND C_NUM92 = 123.45 AND C_NUM152 = 9876.54 AND C_DOUBLE = 0.1"
                                " AND C_FLOAT = 0.25 AND C_DATE = '2023-02-25' AND C_BOOL AND C_MEMO = 'memo'"),
              (TRows{{"2"}}));
}

} // namespace
