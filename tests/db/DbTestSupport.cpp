#include "DbTestSupport.h"

#include "StoredConnection.h"

#include "db/fb/Statement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <unistd.h>

namespace dbtest {
namespace {

std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

QString ReadFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

// This run's files, under the build tree when ctest runs the test.
std::string RunDir()
{
    std::string base = Env("DB_TEST_WORKDIR");
    if (base.empty())
        base = QDir::tempPath().toStdString() + "/db-tests";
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
[[maybe_unused]] ::testing::Environment *const runFilesCleanup =
    ::testing::AddGlobalTestEnvironment(new TRunFilesCleanup);

} // namespace

std::string WorkDir()
{
    static std::atomic<int> counter{0};
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "suite";
    for (char &c : name)
        if (c == '/')
            c = '_';
    const std::string dir = RunDir() + "/" + std::to_string(counter++) + "-" + name;
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

void RunIsql(const std::string &script, const std::string &password)
{
    QProcess isql;
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                          QStringLiteral("SYSDBA")};
    if (!password.empty())
        arguments << QStringLiteral("-password") << QString::fromStdString(password);
    isql.start(QStringLiteral("isql-fb"), arguments);
    ASSERT_TRUE(isql.waitForStarted());
    isql.write(QByteArray::fromStdString(script));
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(isql.readAllStandardError());
    const bool onlyWarnings = !errors.contains(QLatin1String("Statement failed")) &&
                              !errors.contains(QLatin1String("SQLSTATE"));
    ASSERT_TRUE(isql.exitCode() == 0 && onlyWarnings) << errors.toStdString();
}

void CreateDatabase(const std::string &database, int dialect, const std::string &body,
                    const std::string &password, const std::string &options)
{
    std::string script = "SET SQL DIALECT " + std::to_string(dialect) + ";\nCREATE DATABASE '" + database + "'";
    if (!password.empty())
        script += " USER 'SYSDBA' PASSWORD '" + password + "'";
    script += " " + options + ";\n" + body + "\nCOMMIT;\n";
    RunIsql(script, password);
}

std::string TServer::Location(const std::string &path) const
{
    return "127.0.0.1/" + std::to_string(Port) + ":" + path;
}

namespace {
TServer ReadServer(const std::string &dir)
{
    TServer server;
    server.Dir = dir;
    server.Port = ReadFile(dir + "/port").toInt();
    server.Password = ReadFile(dir + "/password").toStdString();
    return server;
}
} // namespace

TServer RunningServer()
{
    const std::string dir = Env("FBTEST_SERVER_DIR");
    if (dir.empty())
        return {};
    return ReadServer(dir);
}

TServer StartOwnServer(const std::string &dir)
{
    const int status = std::system(("\"" + Env("FBTEST_SERVER_SCRIPT") + "\" start \"" + dir + "\"").c_str());
    EXPECT_EQ(status, 0) << "the private server did not start";
    return ReadServer(dir);
}

void StopServer(const TServer &server)
{
    const int status = std::system(("\"" + Env("FBTEST_SERVER_SCRIPT") + "\" stop \"" + server.Dir + "\"").c_str());
    EXPECT_EQ(status, 0);
}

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
    chain.Table->SetMaxBlobSize(32);
    chain.Table->SetTableName(table);
    chain.Provider = &Make<db::TDataSetProvider>(owner, QStringLiteral("DataSetProvider1"));
    chain.Provider->SetDataSet(chain.Table);
    chain.Provider->SetUpdateMode(db::TUpdateMode::upWhereChanged);
    chain.Client = &Make<db::TClientDataSet>(owner, QStringLiteral("ClientDataSet1"));
    chain.Client->SetProviderName(QStringLiteral("DataSetProvider1"));
    chain.Client->SetPacketRecords(packetRecords);
    return chain;
}

std::vector<std::vector<QString>> Select(const std::string &database, const std::string &sql,
                                         int dialect, const std::string &password)
{
    TTestOwner owner;
    db::TSQLConnection &connection = MakeConnection(owner, database, dialect, password, QStringLiteral("Check"));
    connection.Open();
    std::vector<std::vector<QString>> rows;
    {
        auto transaction = connection.StartReadTransaction();
        db::fb::TStatement statement(*transaction, sql, dialect);
        statement.Execute();
        while (statement.Fetch()) {
            std::vector<QString> row;
            for (int i = 0; i < statement.ColumnCount(); ++i) {
                const QVariant value = statement.Value(i);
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

TLocale::TLocale(const std::string &name) : previous_(setlocale(LC_ALL, nullptr))
{
    EXPECT_NE(setlocale(LC_ALL, name.c_str()), nullptr) << name;
}

TLocale::~TLocale() { setlocale(LC_ALL, previous_.c_str()); }

std::string Latin1Locale()
{
    const std::string name = "pt_BR.ISO-8859-1";
    const std::string previous = setlocale(LC_ALL, nullptr);
    const bool present = setlocale(LC_ALL, name.c_str()) != nullptr;
    setlocale(LC_ALL, previous.c_str());
    if (present)
        return name;
    const std::string dir = RunDir() + "/locales";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string command = "localedef -i pt_BR -f ISO-8859-1 \"" + dir + "/" + name + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    setenv("LOCPATH", dir.c_str(), 1);
    return name;
}

std::vector<std::vector<QString>> Rows(const db::TDataSet &dataSet)
{
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        std::vector<QString> values;
        for (int field = 0; field < dataSet.FieldCount(); ++field)
            values.push_back(dataSet.DisplayText(row, field));
        rows.push_back(values);
    }
    return rows;
}

} // namespace dbtest
