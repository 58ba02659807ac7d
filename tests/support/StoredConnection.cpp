#include "StoredConnection.h"

namespace testsupport {

void ApplyStoredSettings(db::TSQLConnection &connection, const std::string &database, int dialect,
                         const std::string &password)
{
    connection.SetConnectionName(QStringLiteral("IBLocal"));
    connection.SetDriverName(QStringLiteral("Interbase"));
    connection.SetGetDriverFunc(QStringLiteral("getSQLDriverINTERBASE"));
    connection.SetLibraryName(QStringLiteral("libsqlib.so.1"));
    connection.SetVendorLib(QStringLiteral("libfbclient.so.2"));
    connection.SetLoginPrompt(false);
    connection.Params().Assign({
        QStringLiteral("DriverName=INTERBASE"),
        QStringLiteral("BlobSize=-1"),
        QStringLiteral("CommitRetain=True"),
        QStringLiteral("Database=") + QString::fromStdString(database),
        QStringLiteral("ErrorResourceFile=./DbxIbErr.msg"),
        QStringLiteral("Interbase TransIsolation=ReadCommited"),
        QStringLiteral("LocaleCode=0x0000"),
        QStringLiteral("Password=") + QString::fromStdString(password),
        QStringLiteral("RoleName=RoleName"),
        QStringLiteral("ServerCharSet="),
        QStringLiteral("SQLDialect=") + QString::number(dialect),
        QStringLiteral("User_Name=sysdba"),
        QStringLiteral("WaitOnLocks=True"),
    });
}

} // namespace testsupport
