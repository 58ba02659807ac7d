#pragma once

#include "PrivateServerInfo.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "rtl/Classes.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dbtest {

// The form the components live on, as the program's form would own them.
class TTestOwner : public rtl::TComponent {
public:
    TTestOwner() : rtl::TComponent(nullptr) {}
    const char *ClassName() const override { return "TTestOwner"; }
};

// Components are owned by their owner, as on a form.
template <typename Component> Component &Make(rtl::TComponent &owner, const QString &name)
{
    auto *component = new Component(&owner);
    component->SetName(name);
    return *component;
}

// A fresh directory under the build tree for this test's files.
std::string WorkDir();

// Runs an isql-fb script; the test fails when isql reports an error.
void RunIsql(const std::string &script, const std::string &password = {});

// Creates a database file by a script that follows its CREATE DATABASE.
// database is a path (embedded) or a server location; options follow the name
// (such as a default character set).
void CreateDatabase(const std::string &database, int dialect, const std::string &body,
                    const std::string &password = {}, const std::string &options = {});

// The private server the test run started.
using TServer = testsupport::TPrivateServerInfo;
TServer RunningServer();  // from FBTEST_SERVER_DIR; Port 0 when it is not set
TServer StartOwnServer(const std::string &dir);
void StopServer(const TServer &server);

// A connection set up as a stored form sets it up.
db::TSQLConnection &MakeConnection(rtl::TComponent &owner, const std::string &database,
                                   int dialect = 1, const std::string &password = {},
                                   const QString &name = QStringLiteral("IbDataBase1"));

// The chain connection - table - provider - client dataset, named as on a form.
struct TChain {
    db::TSQLConnection *Connection;
    db::TSQLTable *Table;
    db::TDataSetProvider *Provider;
    db::TClientDataSet *Client;
};
TChain MakeChain(rtl::TComponent &owner, const std::string &database, const std::string &table,
                 int dialect = 1, int packetRecords = 20);

// Rows of display texts, as queries and expectations give them.
using TRows = std::vector<std::vector<QString>>;

// Every row of a query, each value as its display text (NULL as "<null>"),
// read through a connection of its own.
TRows Select(const std::string &database, const std::string &sql, int dialect = 1,
             const std::string &password = {});

// Runs the process in a locale while it lives, then gives back the one before;
// the library converts text and picks the connection's character set by it.
class TLocale {
public:
    explicit TLocale(const std::string &name);
    ~TLocale();
    TLocale(const TLocale &) = delete;
    TLocale &operator=(const TLocale &) = delete;

private:
    std::string previous_;
};

// "pt_BR.ISO-8859-1", made with localedef under the build tree where the
// system has no ISO-8859-1 locale; LOCPATH then points there.
std::string Latin1Locale();

// The display texts of a client dataset's rows.
TRows Rows(const db::TDataSet &dataSet);

} // namespace dbtest
