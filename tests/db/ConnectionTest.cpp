/*
 * Exercises the connection component alone against an embedded database: opening and closing,
 * listing tables, refusing bad settings and running statements directly. SetUp makes a new dialect
 * 1 database for each test, and MakeConnection only configures the component, so each test decides
 * when the connection is really made. Failures are expected as EDatabaseError with a message that
 * names the offending setting.
 */
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

using namespace dbtest;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/listing.fdb";
        // ZETA is made before ALFA and the view comes last, so a listing in creation order would
        // not pass the name order test.
        CreateDatabase(database_, 1,
                       "CREATE TABLE ZETA (A INTEGER);\n"
                       "CREATE TABLE ALFA (B VARCHAR(10));\n"
                       "CREATE VIEW MEIO (A) AS SELECT A FROM ZETA;\n");
    }
    std::string database_;
    TTestOwner owner_;
};

TEST_F(ConnectionTest, ConnectsEmbeddedAndDisconnects)
{
    db::TSQLConnection &connection = MakeConnection(owner_, database_);
    EXPECT_FALSE(connection.Connected());
    connection.SetConnected(true);
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(connection.SQLDialect(), 1);
    connection.SetConnected(false);
    EXPECT_FALSE(connection.Connected());
    connection.SetConnected(false);  // nothing happens when not connected
    EXPECT_FALSE(connection.Connected());
}

TEST_F(ConnectionTest, ListsTablesAndViewsOnceInNameOrder)
{
    db::TSQLConnection &connection = MakeConnection(owner_, database_);
    // The list starts with two entries to show that GetTableNames replaces the contents instead of
    // adding to them.
    rtl::TStringList list({QStringLiteral("OLD"), QStringLiteral("ENTRIES")});
    connection.GetTableNames(list, false);  // connects by itself
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(list.ToList(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("MEIO"), QStringLiteral("ZETA")}));

    rtl::TStringList withSystem;
    connection.GetTableNames(withSystem, true);
    EXPECT_GE(withSystem.IndexOf(QStringLiteral("RDB$RELATIONS")), 0);
    EXPECT_GE(withSystem.IndexOf(QStringLiteral("ALFA")), 0);
}

TEST_F(ConnectionTest, RefusesOtherDriversAndMissingLibrary)
{
    db::TSQLConnection &connection = MakeConnection(owner_, database_);
    // One setting is wrong at a time: the driver name is put right before the library is spoiled,
    // so each message can be tied to its own cause.
    connection.SetDriverName(QStringLiteral("Oracle"));
    try {
        connection.Open();
        // FAIL records the failure and returns from the test. It is no EDatabaseError, so the
        // handler below cannot hide it.
        FAIL() << "connected with another driver";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("Oracle"))) << error.what();
    }
    connection.SetDriverName(QStringLiteral("INTERBASE"));
    connection.SetVendorLib(QStringLiteral("libnot-there.so.9"));
    try {
        connection.Open();
        FAIL() << "connected without a client library";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("libnot-there.so.9"))) << error.what();
    }
    EXPECT_FALSE(connection.Connected());
}

TEST_F(ConnectionTest, MissingDatabaseGivesTheDatabaseMessage)
{
    db::TSQLConnection &connection = MakeConnection(owner_, WorkDir() + "/none.fdb");
    try {
        connection.Open();
        FAIL() << "connected to a missing file";
    } catch (const rtl::EDatabaseError &error) {
        // The handler would also take a derived class, so the class name is compared as well.
        EXPECT_STREQ(error.ClassName(), "EDatabaseError");
        EXPECT_TRUE(error.Message().contains(QLatin1String("none.fdb"))) << error.what();
    }
    EXPECT_FALSE(connection.Connected());
}

TEST_F(ConnectionTest, ExecuteDirectCountsRowsAndCommits)
{
    db::TSQLConnection &connection = MakeConnection(owner_, database_);
    connection.Open();
    EXPECT_EQ(connection.ExecuteDirect("INSERT INTO ZETA (A) VALUES (1)"), 1);
    // The SELECT finds the single row 1 and adds 2, so one row is counted. The UPDATE then touches
    // both, giving 10 and 20.
    EXPECT_EQ(connection.ExecuteDirect("INSERT INTO ZETA (A) SELECT A + 1 FROM ZETA"), 1);
    EXPECT_EQ(connection.ExecuteDirect("UPDATE ZETA SET A = A * 10"), 2);
    // Select uses its own connection and sees only committed rows, so finding them while the first
    // connection is still open proves that ExecuteDirect committed.
    EXPECT_EQ(Select(database_, "SELECT A FROM ZETA ORDER BY A"),
              (TRows{{QStringLiteral("10")}, {QStringLiteral("20")}}));
}

} // namespace
