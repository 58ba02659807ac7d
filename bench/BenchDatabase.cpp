/*
 * Builds the benchmark database on the first call and only yields its location on later ones.
 * PrepareDatabase creates an empty file under a ".part" name, fills the three tables through the
 * connection of a TFormChain, closes it and then renames the file. A build that breaks off
 * therefore leaves nothing under the final name, which is the only one tested for.
 */
#include "BenchDatabase.h"

#include "FormChain.h"

#include "db/fb/ClientLibrary.h"
#include "db/fb/Statement.h"
#include "db/fb/Status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

// A text as a string literal of SQL.
std::string SqlString(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        // A quote inside the text is doubled, or it would end the literal: it's becomes 'it''s'.
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// Creates an empty dialect-1 database; user and password come from ISC_USER
// and ISC_PASSWORD.
void CreateEmptyDatabase(const std::string &location)
{
    const db::fb::TClientApi &api = db::fb::LoadClientLibrary("libfbclient.so.2");
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
    db::fb::TStatus status(api);
    const std::string sql = "CREATE DATABASE " + SqlString(location) + " PAGE_SIZE 8192";
    // Length 0 means that the statement ends at its NUL, and the 1 is the dialect. CREATE DATABASE
    // leaves the handle attached to the new database, hence the detach below.
    api.isc_dsql_execute_immediate(status.Vector(), &database, &transaction, 0, sql.c_str(), 1, nullptr);
    status.Check();
    db::fb::TStatus detached(api);
    api.isc_detach_database(detached.Vector(), &database);
    detached.Check();
}

// Creates one table and has the server generate its rows in a single block, which spares a round
// trip for each of up to a million rows. The key and the index come after the rows, so each is
// built once instead of growing with every insert.
void FillTable(db::TSQLConnection &connection, const std::string &table, int rows)
{
    connection.ExecuteDirect("CREATE TABLE " + table +
                             " (ID INTEGER NOT NULL, NAME VARCHAR(40), AMOUNT NUMERIC(9,2),"
                             " CREATED DATE, CODE CHAR(3))");
    {
        std::unique_ptr<db::fb::TTransaction> transaction = connection.StartWriteTransaction();
        // Row 7 becomes 'Name 7', 8.75, 2020-01-08 and 'C7'. The MOD limits keep the values within
        // their columns: AMOUNT ends at 124998.75 and CODE at 'C99'.
        db::fb::TStatement fill(
            *transaction,
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN"
            " WHILE (I <= N) DO BEGIN"
            "  INSERT INTO " + table + " (ID, NAME, AMOUNT, CREATED, CODE) VALUES (:I, 'Name ' || :I,"
            "   MOD(:I, 100000) * 1.25, CAST('2020-01-01' AS DATE) + MOD(:I, 2000), 'C' || MOD(:I, 100));"
            "  I = I + 1;"
            " END END",
            1);
        fill.Execute({{qlonglong(rows)}});
        fill.Release();
        transaction->Commit();
    }
    connection.ExecuteDirect("ALTER TABLE " + table + " ADD CONSTRAINT PK_" + table + " PRIMARY KEY (ID)");
    connection.ExecuteDirect("CREATE INDEX IX_" + table + "_NAME ON " + table + " (NAME)");
}

} // namespace

std::string PrepareDatabase(const TPrivateServer &server, const std::string &path)
{
    if (QFileInfo::exists(QString::fromStdString(path)))
        return server.Location(path);
    const std::string building = path + ".part";
    // CREATE DATABASE refuses a file that exists, so the remains of a broken-off build must go
    // first.
    QFile::remove(QString::fromStdString(building));
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());

    std::printf("building the benchmark database %s (once)...\n", path.c_str());
    std::fflush(stdout);
    CreateEmptyDatabase(server.Location(building));
    {
        TFormChain chain(server.Location(building));
        chain.IbDataBase1.Open();
        FillTable(chain.IbDataBase1, LargeTable, LargeRows);
        FillTable(chain.IbDataBase1, SmallTable, SmallRows);
        FillTable(chain.IbDataBase1, EditTable, EditRows);
        chain.IbDataBase1.Close();
    }
    if (!QFile::rename(QString::fromStdString(building), QString::fromStdString(path)))
        throw std::runtime_error("cannot rename " + building + " to " + path);
    return server.Location(path);
}

} // namespace bench
