/*
 * Connects over TCP to a server that is already running, and checks where the password comes from
 * and what the errors say. SetUp skips the tests when no server is found, and otherwise gives each
 * test a database file named after it in the server's data directory.
 */
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <cstdlib>

using namespace dbtest;

namespace {

// Against the private server of the test run, over TCP.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = RunningServer();
        if (server_.Port == 0)
            GTEST_SKIP() << "FBTEST_SERVER_DIR names no running server";
        // The connection leaves the password out, so the client library takes this one.
        setenv("ISC_PASSWORD", server_.Password.c_str(), 1);
        path_ = server_.Dir + "/data/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fdb";
        // The directory may still hold the file of an earlier run.
        std::remove(path_.c_str());
        CreateDatabase(server_.Location(path_), 1,
                       "CREATE TABLE ACESSO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
                       "CREATE VIEW VISTA (ID) AS SELECT ID FROM ACESSO;\n"
                       "INSERT INTO ACESSO VALUES (1, 'um');\n",
                       server_.Password);
    }
    TServer server_;
    std::string path_;
    TTestOwner owner_;
};

TEST_F(ServerTest, ConnectsListsAndOpensWithThePasswordFromTheEnvironment)
{
    TChain chain = MakeChain(owner_, server_.Location(path_), "ACESSO");
    chain.Connection->Open();
    rtl::TStringList names;
    chain.Connection->GetTableNames(names, false);
    EXPECT_EQ(names.ToList(), (QStringList{QStringLiteral("ACESSO"), QStringLiteral("VISTA")}));
    chain.Client->Open();
    ASSERT_EQ(chain.Client->RecordCount(), 1);
    EXPECT_EQ(chain.Client->DisplayText(0, 1), QStringLiteral("um"));
    // One row is a short packet, so the table has closed again already.
    EXPECT_FALSE(chain.Table->Active());
    chain.Client->Close();
    chain.Connection->Close();
    EXPECT_FALSE(chain.Connection->Connected());
}

TEST_F(ServerTest, WrongPasswordGivesTheDatabaseMessageWithoutThePassword)
{
    // Given explicitly, this one must win over ISC_PASSWORD, which SetUp set to the right one;
    // otherwise the connection would open.
    const std::string secret = "Wr0ng-S3cret-" + server_.Password.substr(0, 4);
    db::TSQLConnection &connection = MakeConnection(owner_, server_.Location(path_), 1, secret);
    try {
        connection.Open();
        FAIL() << "connected with a wrong password";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_STREQ(error.ClassName(), "EDatabaseError");
        EXPECT_TRUE(error.Message().contains(QLatin1String("user name and password are not defined")))
            << error.what();
        // Neither the password tried nor the real one may show in the message.
        EXPECT_FALSE(error.Message().contains(QString::fromStdString(secret)));
        EXPECT_FALSE(error.Message().contains(QString::fromStdString(server_.Password)));
    }
    EXPECT_FALSE(connection.Connected());
}

TEST_F(ServerTest, UnreachableServerGivesTheDatabaseMessage)
{
    // Host, port and path in one text: nothing is expected to listen on port 1.
    db::TSQLConnection &connection = MakeConnection(owner_, "127.0.0.1/1:" + path_);
    try {
        connection.Open();
        FAIL() << "connected to a port nobody listens on";
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("127.0.0.1"))) << error.what();
        // One line break means at least two lines, so more than the first was kept.
        EXPECT_GE(error.Message().count(QLatin1Char('\n')), 1) << "every line of the status: " << error.what();
    }
    EXPECT_FALSE(connection.Connected());
}

} // namespace
