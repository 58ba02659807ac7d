/*
 * Checks how pending edits in a client data set are written back to a real database. Each test
 * opens a chain of connection, provider and client on one table, edits rows through the client and
 * calls ApplyUpdates, whose result is the number of rows that failed. The outcome is then checked
 * on both sides: the row status and error text in the client, and the stored rows through a
 * separate Select. Row and field numbers start at 0, so row 1 of ITEM is the one with ID 2.
 */
#include "DbTestSupport.h"

#include "db/fb/Statement.h"
#include "db/fb/Status.h"
#include "rtl/Exceptions.h"

using namespace dbtest;
using db::TUpdateStatus;

namespace {

// SetUp builds the database before every test, so each one starts from the same rows and may
// change them freely.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/apply.fdb";
        // Each table serves a different case: ITEM has a primary key, a CHECK and a NOT NULL
        // column to refuse values, SEM_CHAVE has no key and two identical rows, LONGO takes very
        // long text, and UNICO has no primary key but a NOT NULL UNIQUE column.
        CreateDatabase(database_, 1,
                       "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL,\n"
                       "  QTD INTEGER CHECK (QTD >= 0), NOTA VARCHAR(20), OBS BLOB SUB_TYPE 1);\n"
                       "INSERT INTO ITEM VALUES (1, 'um', 1, NULL, 'texto');\n"
                       "INSERT INTO ITEM VALUES (2, 'dois', 2, 'b', NULL);\n"
                       "INSERT INTO ITEM VALUES (3, 'tres', 3, 'c', NULL);\n"
                       "CREATE TABLE SEM_CHAVE (A INTEGER, B VARCHAR(10));\n"
                       "INSERT INTO SEM_CHAVE VALUES (1, 'x');\n"
                       "INSERT INTO SEM_CHAVE VALUES (1, 'x');\n"
                       "INSERT INTO SEM_CHAVE VALUES (2, 'y');\n"
                       "CREATE TABLE LONGO (ID INTEGER, T VARCHAR(32765));\n"
                       "CREATE TABLE UNICO (CODIGO VARCHAR(10) NOT NULL UNIQUE, V INTEGER);\n"
                       "INSERT INTO UNICO VALUES ('a', 1);\n"
                       "INSERT INTO UNICO VALUES ('b', 1);\n"
                       "INSERT INTO UNICO VALUES ('c', 1);\n");
    }
    // The client starts on its first row, so tests that edit without SetRecNo change row 0.
    TChain Open(const std::string &table)
    {
        TChain chain = MakeChain(owner_, database_, table);
        chain.Client->Open();
        return chain;
    }
    // Reads the stored rows, not the client's copy. OBS is left out and checked separately where
    // it matters.
    TRows Items() { return Select(database_, "SELECT ID, NOME, QTD, NOTA FROM ITEM ORDER BY ID"); }

    std::string database_;
    TTestOwner owner_;
};

// Field numbers in the column order of ITEM; a column added to the table in between would shift
// them.
enum ItemField { ID, NOME, QTD, NOTA, OBS };

// What the database did for one attachment, as its monitoring tables show it
// to another one, and the transactions started in the whole database.
struct TActivity {
    // Sequential reads, indexed reads, inserts, updates and deletes, in the order of the query
    // below.
    QStringList RecordStats;
    long long NextTransaction = 0;
};

TActivity Activity(const std::string &database, const QString &attachment)
{
    const TRows rows = Select(database,
                              "SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS, R.MON$RECORD_INSERTS,"
                              " R.MON$RECORD_UPDATES, R.MON$RECORD_DELETES, D.MON$NEXT_TRANSACTION"
                              " FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID"
                              " CROSS JOIN MON$DATABASE D WHERE A.MON$ATTACHMENT_ID = " +
                                  attachment.toStdString());
    // EXPECT records a failure but does not stop, so the check that follows is needed before
    // rows[0] is read.
    EXPECT_EQ(rows.size(), 1u);
    if (rows.empty())
        return {};
    TActivity activity;
    for (int i = 0; i < 5; ++i)
        activity.RecordStats << rows[0][size_t(i)];
    activity.NextTransaction = rows[0][5].toLongLong();
    return activity;
}

// Counts what the server saw of the client's connection, so that even a stray read or an empty
// transaction would show up.
TEST_F(ApplyTest, NothingPendingReachesNoDatabase)
{
    TChain chain = Open("ITEM");
    QString attachment;
    {
        // Asks the client's own connection for its number. The block ends the statement and its
        // transaction before the counting starts.
        auto transaction = chain.Connection->StartReadTransaction();
        db::fb::TStatement statement(*transaction, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE", 1);
        statement.Execute();
        ASSERT_TRUE(statement.Fetch());
        attachment = statement.Value(0).toString();
    }
    // Each look starts one transaction of its own; anything more is the client's.
    const TActivity first = Activity(database_, attachment);
    // Two looks with no client work between them give the cost of looking. If the next transaction
    // numbers were 101 and 102, the third look must find 103.
    const TActivity idle = Activity(database_, attachment);
    chain.Client->SetFieldText(NOME, QStringLiteral("um"));  // an edit that changes nothing
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    const TActivity afterNothing = Activity(database_, attachment);
    EXPECT_EQ(afterNothing.RecordStats, idle.RecordStats);
    EXPECT_EQ(afterNothing.NextTransaction - idle.NextTransaction, idle.NextTransaction - first.NextTransaction);

    chain.Client->SetFieldText(NOME, QStringLiteral("outro"));
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    const TActivity afterChange = Activity(database_, attachment);
    // The counterpart: a real change must move both figures, which shows that the equalities above
    // can fail at all.
    EXPECT_NE(afterChange.RecordStats, afterNothing.RecordStats);
    EXPECT_GT(afterChange.NextTransaction - afterNothing.NextTransaction,
              idle.NextTransaction - first.NextTransaction);
}

TEST_F(ApplyTest, RefusedChangeStaysPendingWithItsReasonOthersAreCommitted)
{
    TChain chain = Open("ITEM");
    // The -1 breaks CHECK (QTD >= 0); the rows before and after it are valid and must still be
    // stored.
    const char *quantities[] = {"10", "-1", "30"};
    for (int row = 0; row < 3; ++row) {
        chain.Client->SetRecNo(row);
        chain.Client->SetFieldText(QTD, QString::fromUtf8(quantities[row]));
    }
    // Moving to another row leaves an edit behind, but the last row is still being edited here.
    chain.Client->Post();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 1);
    EXPECT_EQ(Items(), (TRows{{"1", "um", "10", "<null>"}, {"2", "dois", "2", "b"}, {"3", "tres", "30", "c"}}));
    EXPECT_EQ(chain.Client->RowStatus(0), TUpdateStatus::usUnmodified);
    EXPECT_EQ(chain.Client->RowStatus(1), TUpdateStatus::usModified);
    EXPECT_EQ(chain.Client->RowStatus(2), TUpdateStatus::usUnmodified);
    EXPECT_TRUE(chain.Client->RowError(1).contains(QLatin1String("CHECK"))) << chain.Client->RowError(1).toStdString();
    // The client keeps the refused value for correction, while the database still holds 2.
    EXPECT_EQ(chain.Client->DisplayText(1, QTD), QStringLiteral("-1"));

    // Fixed, the pending change goes through on the next write-back.
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(QTD, QStringLiteral("20"));
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    EXPECT_FALSE(chain.Client->HasPendingChanges());
    // The reason goes away once the row has been stored.
    EXPECT_EQ(chain.Client->RowError(1), QString());
    EXPECT_EQ(Items()[1][2], QStringLiteral("20"));
}

TEST_F(ApplyTest, RowChangedElsewhereSinceItWasReadFails)
{
    TChain chain = Open("ITEM");
    // Changes the name behind the client's back. The client still compares with 'dois', finds no
    // such row, and must not overwrite 'alheio'.
    chain.Connection->ExecuteDirect("UPDATE ITEM SET NOME = 'alheio' WHERE ID = 2");
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(NOME, QStringLiteral("meu"));
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 1);
    EXPECT_EQ(chain.Client->RowStatus(1), TUpdateStatus::usModified);
    EXPECT_FALSE(chain.Client->RowError(1).isEmpty());
    EXPECT_EQ(Items()[1][1], QStringLiteral("alheio"));

    // A change to another column still finds the row: only changed columns are compared.
    chain.Client->Close();
    chain.Client->Open();
    chain.Connection->ExecuteDirect("UPDATE ITEM SET NOTA = 'alheia' WHERE ID = 3");
    chain.Client->SetRecNo(2);
    chain.Client->SetFieldText(QTD, QStringLiteral("33"));
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    // Both changes survive: QTD 33 from the client and NOTA from the other update.
    EXPECT_EQ(Items()[2], (std::vector<QString>{"3", "tres", "33", "alheia"}));
}

// Row 0 is one of two identical rows, so its update hits both and is taken back. The delete of row
// 2 fails too, although just one row holds 2 and 'y'. That makes two errors and leaves the table
// as it was.
TEST_F(ApplyTest, WithoutKeyAChangeMatchingTwoRowsIsUndoneAndADeleteFails)
{
    TChain chain = Open("SEM_CHAVE");
    chain.Client->SetFieldText(1, QStringLiteral("z"));
    chain.Client->Post();
    chain.Client->SetRecNo(2);
    chain.Client->Delete();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 2);
    EXPECT_TRUE(chain.Client->RowError(0).contains(QLatin1String("2 rows"))) << chain.Client->RowError(0).toStdString();
    EXPECT_TRUE(chain.Client->HasPendingChanges());
    EXPECT_EQ(Select(database_, "SELECT A, B FROM SEM_CHAVE ORDER BY A, B"),
              (TRows{{"1", "x"}, {"1", "x"}, {"2", "y"}}));
}

// The unique column stands in for a key, so both the update of 'a' and the delete of 'c' reach
// exactly one row, unlike in the table without any key.
TEST_F(ApplyTest, WithoutPrimaryKeyANotNullUniqueColumnFindsTheRow)
{
    TChain chain = Open("UNICO");
    chain.Client->SetFieldText(1, QStringLiteral("2"));  // V = 1 alone would match all three rows
    chain.Client->Post();
    chain.Client->SetRecNo(2);
    chain.Client->Delete();
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(0).toStdString();
    EXPECT_FALSE(chain.Client->HasPendingChanges());
    EXPECT_EQ(Select(database_, "SELECT CODIGO, V FROM UNICO ORDER BY CODIGO"), (TRows{{"a", "2"}, {"b", "1"}}));
}

TEST_F(ApplyTest, InsertsDeletesAndNullsGoBack)
{
    TChain chain = Open("ITEM");
    chain.Client->SetFieldText(NOTA, QStringLiteral("agora"));  // NULL before: found by IS NULL
    chain.Client->SetFieldText(OBS, QStringLiteral("novo texto"));
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(NOTA, QString());  // to NULL
    chain.Client->SetRecNo(2);
    chain.Client->Delete();
    chain.Client->Append();
    chain.Client->SetFieldText(ID, QStringLiteral("4"));
    chain.Client->SetFieldText(NOME, QStringLiteral("quatro"));
    chain.Client->Append();  // left NOT NULL NOME empty: refused
    chain.Client->SetFieldText(ID, QStringLiteral("5"));
    // The row still in edit is posted by the write-back.
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 1);
    // Row 4 was given no QTD or NOTA, so both are stored as NULL.
    EXPECT_EQ(Items(), (TRows{{"1", "um", "1", "agora"}, {"2", "dois", "2", "<null>"}, {"4", "quatro", "<null>", "<null>"}}));
    // The text blob is cast so that it can be compared as ordinary text.
    EXPECT_EQ(Select(database_, "SELECT CAST(OBS AS VARCHAR(100)) FROM ITEM WHERE ID = 1"), (TRows{{"novo texto"}}));
    // Three rows, less the deleted one, plus two appended make four. This must stop the test on
    // failure because row 3 is read below.
    ASSERT_EQ(chain.Client->RecordCount(), 4);
    EXPECT_EQ(chain.Client->RowStatus(2), TUpdateStatus::usUnmodified);
    EXPECT_EQ(chain.Client->RowStatus(3), TUpdateStatus::usInserted);
    EXPECT_FALSE(chain.Client->RowError(3).isEmpty());
}

TEST_F(ApplyTest, WithoutWaitingOnLocksALockedRowFailsAtOnce)
{
    TChain chain = MakeChain(owner_, database_, "ITEM");
    QStringList params = chain.Connection->Params().ToList();
    // Must happen before the client opens the connection. The replacement relies on the parameters
    // containing WaitOnLocks=True; otherwise it changes nothing.
    params.replaceInStrings(QStringLiteral("WaitOnLocks=True"), QStringLiteral("WaitOnLocks=False"));
    chain.Connection->Params().Assign(params);
    chain.Client->Open();
    db::TSQLConnection &other = MakeConnection(owner_, database_, 1, {}, QStringLiteral("Other"));
    other.Open();
    other.StartTransaction();
    {
        // The update is left uncommitted, so the other transaction keeps row 1 locked while the
        // client writes. The block ends the statement, not the transaction.
        db::fb::TStatement update(other.Transaction(), "UPDATE ITEM SET QTD = 9 WHERE ID = 1", 1);
        update.Execute();
    }
    chain.Client->SetFieldText(NOME, QStringLiteral("travado"));
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(NOME, QStringLiteral("livre"));
    // Row 0 meets the lock and fails; row 1 is free and is stored all the same.
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 1);
    EXPECT_TRUE(chain.Client->RowError(0).contains(QLatin1String("concurrent update"))) << chain.Client->RowError(0).toStdString();
    other.Rollback();
    EXPECT_EQ(Items()[0][1], QStringLiteral("um"));
    EXPECT_EQ(Items()[1][1], QStringLiteral("livre"));
}

// With a limit of 0 the first error undoes everything. Row 0 had a valid 5, yet it stays pending
// and the database keeps 1. The result is still 1, as it counts the row that failed and not those
// undone with it.
TEST_F(ApplyTest, MaxErrorsZeroUndoesTheWholeBatch)
{
    TChain chain = Open("ITEM");
    chain.Client->SetFieldText(QTD, QStringLiteral("5"));
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(QTD, QStringLiteral("-5"));
    EXPECT_EQ(chain.Client->ApplyUpdates(0), 1);
    EXPECT_EQ(chain.Client->RowStatus(0), TUpdateStatus::usModified);
    EXPECT_EQ(Items()[0][2], QStringLiteral("1"));
}

// The length of a text parameter travels in 16 bits: a longer text is refused, never wrapped.
TEST_F(ApplyTest, TextParametersAreWrittenWholeOrRefused)
{
    // Runs the statement directly on the connection, without a client data set.
    db::TSQLConnection &connection = MakeConnection(owner_, database_);
    connection.Open();
    connection.StartTransaction();
    db::fb::TStatement insert(connection.Transaction(), "INSERT INTO LONGO (ID, T) VALUES (?, ?)", 1);
    // 32765 bytes fill the column exactly, and 32768 is one more than a signed 16-bit number
    // holds. 65541 is 65536 + 5, so a wrapped length would pass for a text of 5 bytes.
    for (const auto &[bytes, fits] : {std::pair{32765, true}, {32768, false}, {65541, false}}) {
        // The ID stores the intended length, so the query at the end can compare it with the
        // length actually stored.
        const std::vector<db::fb::TParam> params{{qlonglong(bytes)}, {QByteArray(bytes, 'z')}};
        if (fits)
            EXPECT_NO_THROW(insert.Execute(params)) << bytes;
        else
            EXPECT_THROW(insert.Execute(params), db::fb::EFbError) << bytes;
    }
    // The refused texts do not spoil the transaction: the commit keeps the one row that was
    // accepted.
    connection.Commit();
    EXPECT_EQ(Select(database_, "SELECT ID, OCTET_LENGTH(T) FROM LONGO"), (TRows{{"32765", "32765"}}));
}

} // namespace
