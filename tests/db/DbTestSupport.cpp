/*
 * Sets up what the database tests share: directories, databases, private servers, connections,
 * component chains and locales. Files go under one directory per process, with a numbered
 * subdirectory for each WorkDir call, and a global test environment removes them at the end of a
 * passing run. Databases are created by isql scripts, while Select checks results through a
 * connection separate from the one under test. The locale helpers change state of the whole
 * process, so a TLocale should live no longer than the code that needs it.
 */
#include "DbTestSupport.h"

#include "Isql.h"
#include "StoredConnection.h"

#include "db/fb/Statement.h"

#include <QDir>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <unistd.h>

namespace dbtest {
namespace {

std::string Env(const char *name)
{
    // getenv gives null for an unset variable, which cannot be made into a std::string. Callers
    // therefore see unset and empty as the same.
    const char *value = std::getenv(name);
    return value ? value : "";
}

// This run's files, under the build tree when ctest runs the test.
std::string RunDir()
{
    std::string base = Env("DB_TEST_WORKDIR");
    if (base.empty())
        base = QDir::tempPath().toStdString() + "/db-tests";
    // The process id keeps test programs that run at the same time out of each other's files.
    return base + "/run-" + std::to_string(getpid());
}

// Removes the run's files when every test passed; a failure leaves them to look at.
class TRunFilesCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (::testing::UnitTest::GetInstance()->Passed())
            QDir(QString::fromStdString(RunDir())).removeRecursively();
    }
};
// Initializing this variable registers the environment before main runs. GoogleTest takes
// ownership of the object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment *const runFilesCleanup =
    ::testing::AddGlobalTestEnvironment(new TRunFilesCleanup);

} // namespace

std::string WorkDir()
{
    // The counter is shared by all calls in the process, so a test that asks twice gets two
    // directories.
    static std::atomic<int> counter{0};
    // No test is current outside a running test, for example in suite-wide setup, hence the
    // fallback name.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "suite";
    // Names of parameterized tests contain slashes, which would turn into nested directories:
    // Suite/Case.Name/0 becomes Suite_Case.Name_0.
    for (char &c : name)
        if (c == '/')
            c = '_';
    const std::string dir = RunDir() + "/" + std::to_string(counter++) + "-" + name;
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

void RunIsql(const std::string &script, const std::string &password)
{
    const testsupport::TIsqlRun run =
        testsupport::RunIsql(QString::fromStdString(script), QString(), QString::fromStdString(password));
    // ASSERT_TRUE leaves only this function. The caller goes on after a failed script, so later
    // errors in the same test may just follow from this one.
    ASSERT_TRUE(run.Ok) << run.Errors.toStdString();
}

void CreateDatabase(const std::string &database, int dialect, const std::string &body,
                    const std::string &password, const std::string &options)
{
    // The dialect is set ahead of CREATE DATABASE because the new database takes it from the isql
    // session.
    std::string script = "SET SQL DIALECT " + std::to_string(dialect) + ";\nCREATE DATABASE '" + database + "'";
    if (!password.empty())
        script += " USER 'SYSDBA' PASSWORD '" + password + "'";
    script += " " + options + ";\n" + body + "\nCOMMIT;\n";
    RunIsql(script, password);
}

TServer RunningServer()
{
    const std::string dir = Env("FBTEST_SERVER_DIR");
    if (dir.empty())
        return {};
    return testsupport::ReadPrivateServer(dir);
}

TServer StartOwnServer(const std::string &dir)
{
    // ASSERT cannot be used in a function that returns a value, so the server's information is
    // read even after a failed start.
    EXPECT_EQ(testsupport::RunServerScript("start", dir), 0) << "the private server did not start";
    return testsupport::ReadPrivateServer(dir);
}

void StopServer(const TServer &server) { EXPECT_EQ(testsupport::RunServerScript("stop", server.Dir), 0); }

db::TSQLConnection &MakeConnection(rtl::TComponent &owner, const std::string &database, int dialect,
                                   const std::string &password, const QString &name)
{
    auto &connection = Make<db::TSQLConnection>(owner, name);
    testsupport::ApplyStoredSettings(connection, database, dialect, password);
    return connection;
}

TChain MakeChain(rtl::TComponent &owner, const std::string &database, const std::string &table,
                 int dialect, int packetRecords)
{
    TChain chain{};
    chain.Connection = &MakeConnection(owner, database, dialect);
    chain.Table = &Make<db::TSQLTable>(owner, QStringLiteral("Table1"));
    chain.Table->SetSQLConnection(chain.Connection);
    // The limit counts kilobytes: with 1 instead of 32, EditTest gets 1024 characters of a longer
    // text.
    chain.Table->SetMaxBlobSize(32);
    chain.Table->SetTableName(table);
    chain.Provider = &Make<db::TDataSetProvider>(owner, QStringLiteral("DataSetProvider1"));
    chain.Provider->SetDataSet(chain.Table);
    chain.Provider->SetUpdateMode(db::TUpdateMode::upWhereChanged);
    chain.Client = &Make<db::TClientDataSet>(owner, QStringLiteral("ClientDataSet1"));
    // The client is given its provider by name, not by pointer, so this text must equal the name
    // given to the provider above.
    chain.Client->SetProviderName(QStringLiteral("DataSetProvider1"));
    chain.Client->SetPacketRecords(packetRecords);
    return chain;
}

TRows Select(const std::string &database, const std::string &sql, int dialect, const std::string &password)
{
    TTestOwner owner;
    db::TSQLConnection &connection = MakeConnection(owner, database, dialect, password, QStringLiteral("Check"));
    connection.Open();
    TRows rows;
    {
        // The inner block ends the statement first and the transaction after it, both before the
        // connection is closed.
        auto transaction = connection.StartReadTransaction();
        db::fb::TStatement statement(*transaction, sql, dialect);
        statement.Execute();
        while (statement.Fetch()) {
            std::vector<QString> row;
            for (int i = 0; i < statement.ColumnCount(); ++i) {
                const QVariant value = statement.Value(i);
                // The marker keeps NULL apart from an empty text. Byte arrays are decoded as UTF-8
                // and trimmed, which drops the padding of CHAR columns but also blanks that were
                // really stored at either end.
                if (!value.isValid())
                    row.push_back(QStringLiteral("<null>"));
                else if (value.metaType() == QMetaType::fromType<QByteArray>())
                    row.push_back(QString::fromUtf8(value.toByteArray()).trimmed());
                else
                    row.push_back(value.toString());
            }
            rows.push_back(row);
        }
    }
    connection.Close();
    return rows;
}

// With a null name setlocale only reports the current locale. The answer is copied into a string
// because a later call may overwrite the buffer it points to.
TLocale::TLocale(const std::string &name) : previous_(setlocale(LC_ALL, nullptr))
{
    EXPECT_NE(setlocale(LC_ALL, name.c_str()), nullptr) << name;
}

TLocale::~TLocale() { setlocale(LC_ALL, previous_.c_str()); }

std::string Latin1Locale()
{
    const std::string name = "pt_BR.ISO-8859-1";
    const std::string previous = setlocale(LC_ALL, nullptr);
    // The only way to learn whether the locale exists is to switch to it, so the previous one is
    // put back at once. Making it current is left to the caller's TLocale.
    const bool present = setlocale(LC_ALL, name.c_str()) != nullptr;
    setlocale(LC_ALL, previous.c_str());
    if (present)
        return name;
    const std::string dir = RunDir() + "/locales";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string command = "localedef -i pt_BR -f ISO-8859-1 \"" + dir + "/" + name + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // The variable stays set for the rest of the process, so a later call finds the locale in the
    // trial above and does not build it again.
    setenv("LOCPATH", dir.c_str(), 1);
    return name;
}

// Reads by row number, so the current record does not move. Rows of packets not yet fetched are
// missing, as RecordCount does not include them.
TRows Rows(const db::TDataSet &dataSet)
{
    TRows rows;
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        std::vector<QString> values;
        for (int field = 0; field < dataSet.FieldCount(); ++field)
            values.push_back(dataSet.DisplayText(row, field));
        rows.push_back(values);
    }
    return rows;
}

} // namespace dbtest
