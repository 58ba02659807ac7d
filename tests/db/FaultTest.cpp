/*
 * Takes a private database server away at awkward moments and checks what the dataset chain still
 * holds and whether it can go on. The fixture starts a server, fills a table with 45 rows and
 * points a chain of connection, table, provider and client dataset at it. Three tests stop that
 * server, expect EDatabaseError from the calls that need it, then start it again in the same
 * directory, where the database file still is. The last one freezes the server with a signal and
 * watches a separate probe process.
 */
#include "DbTestSupport.h"
#include "Isql.h"
#include "StoredConnection.h"

#include "db/fb/Statement.h"
#include "rtl/Exceptions.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace dbtest;
using db::TUpdateStatus;

namespace {

// True once a client holds a TCP connection to the port: the kernel completes
// the handshake even while the server is stopped.
bool WaitForAConnectionTo(int port)
{
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(20)) {
        QProcess ss;
        // Without the heading, non-blank output means at least one established connection; dport
        // matches the client's end of it. If ss cannot run, the loop ends at the deadline with
        // false.
        ss.start(QStringLiteral("ss"), {QStringLiteral("-Htn"), QStringLiteral("state"), QStringLiteral("established"),
                                        QStringLiteral("dport = :%1").arg(port)});
        if (ss.waitForFinished() && !ss.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

// Each test runs a private server of its own, so that stopping it disturbs
// nothing else.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = StartOwnServer(WorkDir());
        ASSERT_GT(server_.Port, 0);
        path_ = server_.Dir + "/data/fault.fdb";
        // 45 rows make packets of 20, 20 and 5. V starts equal to ID, so a count of rows where
        // they differ finds a change that was committed.
        CreateDatabase(server_.Location(path_), 1,
                       "CREATE TABLE LINHA (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER,\n"
                       "  LARGO CHAR(8000), OBS BLOB SUB_TYPE 1);\n"
                       "COMMIT;\nSET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
                       "  WHILE (I <= 45) DO BEGIN\n"
                       "    INSERT INTO LINHA VALUES (:I, :I, 'x', 'linha ' || :I); I = I + 1; END\n"
                       "END^\nSET TERM ; ^\n",
                       server_.Password);
    }
    void TearDown() override { StopServer(server_); }

    TChain Chain(rtl::TComponent &owner)
    {
        TChain chain = MakeChain(owner, server_.Location(path_), "LINHA");
        UsePassword(*chain.Connection);
        return chain;
    }
    // The location goes with the password because a restart replaces server_: a connection kept
    // from before must be given both again before it reconnects.
    void UsePassword(db::TSQLConnection &connection)
    {
        testsupport::SetParam(connection.Params(), QStringLiteral("Password"), QString::fromStdString(server_.Password));
        testsupport::SetParam(connection.Params(), QStringLiteral("Database"),
                              QString::fromStdString(server_.Location(path_)));
    }

    // Returns once another connection's statement waits: the same execution of
    // it still runs one look at the server's monitoring tables later.
    void WaitForAWaitingStatement()
    {
        // State 1 is a running statement; the query's own connection is left out, or it would find
        // itself. ID and start time together name one execution, not just a prepared statement.
        const QString running = QStringLiteral(
            "SET HEADING OFF;\n"
            "SELECT MON$STATEMENT_ID || ' ' || MON$TIMESTAMP FROM MON$STATEMENTS\n"
            "  WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION;\n");
        QString seen;
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
            const testsupport::TIsqlRun run = testsupport::RunIsql(
                running, QString::fromStdString(server_.Location(path_)), QString::fromStdString(server_.Password));
            // The first look never matches, since seen is empty and an empty result does not
            // count. Only the same text in two looks in a row shows a statement that is held up.
            const QString now = run.Output.trimmed();
            if (run.Ok && !now.isEmpty() && now == seen)
                return;
            seen = now;
        }
        // Not fatal, so the thread that calls this still goes on to stop the server.
        ADD_FAILURE() << "no statement waited";
    }

    TServer server_;
    std::string path_;
    TTestOwner owner_;
};

TEST_F(FaultTest, ServerGoneBetweenPacketsRaisesAndDisconnectStillWorks)
{
    TChain chain = Chain(owner_);
    chain.Client->Open();
    ASSERT_EQ(chain.Client->RecordCount(), 20);
    ASSERT_TRUE(chain.Table->Active());
    StopServer(server_);

    try {
        chain.Client->GetNextPacket();
        FAIL() << "fetched from a stopped server";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_FALSE(error.Message().isEmpty());
    }
    // The failed fetch closes the table but leaves the client dataset open with the 20 rows it
    // had.
    EXPECT_TRUE(chain.Client->Active());
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    EXPECT_FALSE(chain.Table->Active());  // the provider reset
    // The provider's place is lost: no packet may repeat rows already held.
    EXPECT_THROW(chain.Client->GetNextPacket(), rtl::EDatabaseError);
    EXPECT_EQ(chain.Client->RecordCount(), 20);

    chain.Client->Close();
    chain.Table->Close();
    chain.Connection->Close();
    EXPECT_FALSE(chain.Connection->Connected());

    server_ = StartOwnServer(server_.Dir);
    UsePassword(*chain.Connection);
    // After a close the dataset may read from the start again: 20 rows on open, 20 more in the
    // next packet.
    chain.Client->Open();
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    EXPECT_EQ(chain.Client->GetNextPacket(), 20);
}

TEST_F(FaultTest, ServerGoneInTheMiddleOfAWriteBackKeepsEveryChangePending)
{
    TChain chain = Chain(owner_);
    chain.Client->Open();
    for (int row = 0; row < 10; ++row) {
        // Moving to another row posts the edit of the one left, so only the last of the ten needs
        // the Post below.
        chain.Client->SetRecNo(row);
        chain.Client->SetFieldText(1, QString::number(100 + row));
    }
    chain.Client->Post();

    // Another user holds row 6: the batch waits on its lock, and meanwhile the
    // server goes away.
    db::TSQLConnection &other = MakeConnection(owner_, server_.Location(path_), 1, server_.Password,
                                               QStringLiteral("Other"));
    other.Open();
    other.StartTransaction();
    {
        db::fb::TStatement update(other.Transaction(), "UPDATE LINHA SET V = -6 WHERE ID = 6", 1);
        update.Execute();
    }
    // ApplyUpdates blocks this thread on the lock, so another one has to stop the server.
    std::thread stopper([this] {
        WaitForAWaitingStatement();
        StopServer(server_);
    });
    try {
        chain.Client->ApplyUpdates(-1);
        // FAIL would return past the join, and destroying a thread that is still joinable ends the
        // whole program.
        ADD_FAILURE() << "the write-back reported no failure";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_FALSE(error.Message().isEmpty());
    }
    stopper.join();

    EXPECT_TRUE(chain.Client->Active());
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(chain.Client->RowStatus(row), TUpdateStatus::usModified) << row;
        EXPECT_EQ(chain.Client->DisplayText(row, 1), QString::number(100 + row));
    }
    chain.Client->Close();
    chain.Connection->Close();
    other.Close();
    EXPECT_FALSE(chain.Connection->Connected());
    EXPECT_FALSE(other.Connected());

    server_ = StartOwnServer(server_.Dir);
    // Neither the batch nor the other user's -6 was committed, so V still equals ID in each row.
    EXPECT_EQ(Select(server_.Location(path_), "SELECT COUNT(*) FROM LINHA WHERE V <> ID", 1, server_.Password),
              (TRows{{"0"}}));
}

TEST_F(FaultTest, AfterTheServerIsBackTheNextWriteBackConnectsAfreshAndWritesWhatIsPending)
{
    TChain chain = Chain(owner_);
    chain.Client->Open();
    chain.Client->SetFieldText(1, QStringLiteral("-1"));
    chain.Client->SetRecNo(1);
    chain.Client->Delete();
    StopServer(server_);

    EXPECT_THROW(chain.Client->GetNextPacket(), rtl::EDatabaseError);
    EXPECT_THROW(chain.Client->ApplyUpdates(-1), rtl::EDatabaseError);
    EXPECT_FALSE(chain.Connection->Connected());
    EXPECT_TRUE(chain.Client->HasPendingChanges());

    server_ = StartOwnServer(server_.Dir);
    UsePassword(*chain.Connection);
    // Nothing opens the connection here: the write-back does it, and returns 0 errors.
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(0).toStdString();
    EXPECT_FALSE(chain.Client->HasPendingChanges());
    // The place in the table is still lost: no packet may repeat rows held.
    EXPECT_THROW(chain.Client->GetNextPacket(), rtl::EDatabaseError);
    EXPECT_EQ(chain.Client->RecordCount(), 19);
    EXPECT_EQ(Select(server_.Location(path_), "SELECT ID, V FROM LINHA WHERE ID <= 3 ORDER BY ID", 1,
                     server_.Password),
              (TRows{{"1", "-1"}, {"3", "3"}}));
}

// A user who ends the program while it waits for a slow server must not be
// ignored: the client library takes such signals while it attaches.
TEST_F(FaultTest, TerminationWhileAttachingEndsTheProgramOnceTheAttachReturns)
{
    ASSERT_EQ(::kill(server_.Pid, SIGSTOP), 0);
    QProcess probe;
    probe.start(QStringLiteral(ATTACH_PROBE),
                {QString::fromStdString(server_.Location(path_)), QString::fromStdString(server_.Password)});
    ASSERT_TRUE(probe.waitForStarted());
    // Asserted only after SIGCONT, so a failure does not leave the server frozen. SIGTERM goes out
    // first, while the attach cannot yet finish.
    const bool waiting = WaitForAConnectionTo(server_.Port);
    ::kill(pid_t(probe.processId()), SIGTERM);
    ::kill(server_.Pid, SIGCONT);
    ASSERT_TRUE(waiting) << "the probe never reached the server";
    ASSERT_TRUE(probe.waitForFinished(60000));
    // QProcess reports death by a signal as CrashExit; a normal exit would mean the signal was
    // swallowed.
    EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit) << "the probe ignored SIGTERM and exited "
                                                       << probe.exitCode();
}

} // namespace
