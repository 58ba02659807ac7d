/*
 * Owns the database attachment and the write-back transaction, and starts the separate
 * transactions that tables and direct statements run in. Tables register here so that their
 * cursors can be closed before the attachment goes. Connect fills settings_, which the transaction
 * starters and SQLDialect read. An existing transaction_ does not mean an active one: after a
 * retaining commit it stays while inTransaction_ is false, and the next StartTransaction takes it
 * up again.
 */
#include "db/SQLConnection.h"

#include "db/SQLTable.h"
#include "db/StoredProperties.h"
#include "db/fb/Statement.h"

#include <algorithm>

namespace db {

TSQLConnection::TSQLConnection(rtl::TComponent *owner) : rtl::TComponent(owner) {}

TSQLConnection::~TSQLConnection()
{
    // Loops over a copy, since SetSQLConnection(nullptr) makes each table erase itself from
    // tables_. It also closes the table, so no cursor is left when the attachment is released
    // below.
    for (TSQLTable *table : std::vector(tables_))
        table->SetSQLConnection(nullptr);
    transaction_.reset();
    attachment_.reset();
}

bool TSQLConnection::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                       rtl::TStoredContext &context)
{
    if (name == QLatin1String("ConnectionName"))
        connectionName_ = StoredText(value);
    else if (name == QLatin1String("DriverName"))
        driverName_ = StoredText(value);
    else if (name == QLatin1String("GetDriverFunc"))
        getDriverFunc_ = StoredText(value);
    else if (name == QLatin1String("LibraryName"))
        libraryName_ = StoredText(value);
    else if (name == QLatin1String("VendorLib"))
        vendorLib_ = StoredText(value);
    else if (name == QLatin1String("LoginPrompt"))
        loginPrompt_ = value.AsBool();
    else if (name == QLatin1String("Params.Strings"))
        params_.Assign(StoredList(value));
    else if (!IsDesignPosition(name))
        return rtl::TComponent::SetStoredProperty(name, value, context);
    return true;
}

void TSQLConnection::SetConnected(bool connected)
{
    if (connected && Connected())
        return;
    if (attachment_)  // a lost one too, so that connecting attaches afresh
        Disconnect();
    if (connected)
        Connect();
}

void TSQLConnection::Connect()
{
    if (driverName_.compare(QLatin1String("Interbase"), Qt::CaseInsensitive) != 0)
        throw rtl::EDatabaseError(
            QStringLiteral("%1: Unknown driver \"%2\"; this library drives Interbase only")
                .arg(Name(), driverName_));
    const fb::TClientApi &api = fb::LoadClientLibrary(rtl::WideToAnsi(vendorLib_));
    TConnectionSettings settings = ReadConnectionSettings(params_, driverName_);
    attachment_ = std::make_unique<fb::TAttachment>(api, settings.Database, settings.Dpb);
    // Taken over only once the attachment exists: when attaching raises, the former settings stay.
    settings_ = std::move(settings);
}

void TSQLConnection::Disconnect()
{
    // The tables are closed but stay registered, so they can be opened again after a reconnect.
    for (TSQLTable *table : std::vector(tables_))
        table->CloseQuietly();
    if (transaction_) {
        // Only a retained context can be left: it holds nothing uncommitted.
        if (inTransaction_)
            transaction_->RollbackQuietly();
        else {
            // A failing commit must not stop the disconnect, so it ends in a quiet rollback
            // instead.
            try {
                transaction_->Commit();
            } catch (const rtl::EDatabaseError &) {
                transaction_->RollbackQuietly();
            }
        }
        transaction_.reset();
        inTransaction_ = false;
    }
    // Moved out first, so that the connection counts as closed even if Detach raises. SetConnected
    // calls this method only when there is an attachment.
    std::unique_ptr<fb::TAttachment> attachment = std::move(attachment_);
    attachment->Detach();
}

fb::TAttachment &TSQLConnection::Attachment()
{
    if (!attachment_)
        throw rtl::EDatabaseError(QStringLiteral("%1: Not connected").arg(Name()));
    return *attachment_;
}

std::unique_ptr<fb::TTransaction> TSQLConnection::StartReadTransaction()
{
    return std::make_unique<fb::TTransaction>(Attachment(), settings_.ReadTpb);
}

std::unique_ptr<fb::TTransaction> TSQLConnection::StartCursorTransaction()
{
    return std::make_unique<fb::TTransaction>(Attachment(), settings_.CursorTpb);
}

std::unique_ptr<fb::TTransaction> TSQLConnection::StartWriteTransaction()
{
    return std::make_unique<fb::TTransaction>(Attachment(), settings_.WriteTpb);
}

void TSQLConnection::StartTransaction()
{
    if (inTransaction_)
        throw rtl::EDatabaseError(QStringLiteral("%1: A transaction is already active").arg(Name()));
    // A transaction kept by a retaining commit is used again instead of starting a second one.
    if (!transaction_)
        transaction_ = StartWriteTransaction();
    inTransaction_ = true;
}

fb::TTransaction &TSQLConnection::Transaction()
{
    if (!inTransaction_)
        throw rtl::EDatabaseError(QStringLiteral("%1: No transaction is active").arg(Name()));
    return *transaction_;
}

void TSQLConnection::Commit()
{
    // The flag is cleared only after the commit has succeeded. When it raises, the transaction
    // stays active and the caller can still roll it back.
    fb::TTransaction &transaction = Transaction();
    if (settings_.CommitRetain) {
        transaction.CommitRetaining();
    } else {
        transaction.Commit();
        transaction_.reset();
    }
    inTransaction_ = false;
}

void TSQLConnection::Rollback()
{
    // Called for its check alone: it raises when no transaction is active.
    Transaction();
    // The connection gives up the transaction before rolling back, so a failing rollback does not
    // leave it marked as active.
    std::unique_ptr<fb::TTransaction> transaction = std::move(transaction_);
    inTransaction_ = false;
    transaction->Rollback();
}

void TSQLConnection::GetTableNames(rtl::TStrings &list, bool SystemTables)
{
    // Connecting stands outside the try block: a failure to connect is raised, while a listing
    // query that fails is not.
    SetConnected(true);
    const char *sql = SystemTables
                          ? "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS ORDER BY RDB$RELATION_NAME"
                          : "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"
                            " WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL"
                            " ORDER BY RDB$RELATION_NAME";
    // Declared before the statement, so that the statement is destroyed first.
    std::unique_ptr<fb::TTransaction> transaction;
    std::unique_ptr<fb::TStatement> statement;
    try {
        transaction = StartReadTransaction();
        statement = std::make_unique<fb::TStatement>(*transaction, sql, SQLDialect());
        statement->Execute();
    } catch (const rtl::EDatabaseError &) {
        return;
    }
    // Cleared only now that the query has run, which keeps the old list when it fails.
    list.Clear();
    while (statement->Fetch()) {
        const QString name = rtl::AnsiToWide(statement->Value(0).toByteArray().toStdString()).trimmed();
        if (list.IndexOf(name) < 0)
            list.Add(name);
    }
}

// Does not connect by itself: without an attachment it raises. The row count is taken while the
// statement still exists, and the statement is released before its transaction commits.
long long TSQLConnection::ExecuteDirect(const rtl::AnsiString &sql)
{
    std::unique_ptr<fb::TTransaction> transaction = StartWriteTransaction();
    fb::TStatement statement(*transaction, sql, SQLDialect());
    statement.Execute();
    const long long rows = statement.RowsAffected();
    statement.Release();
    transaction->Commit();
    return rows;
}

void TSQLConnection::RegisterTable(TSQLTable *table)
{
    // Registering twice keeps one entry, so a table is closed once per disconnect.
    if (std::find(tables_.begin(), tables_.end(), table) == tables_.end())
        tables_.push_back(table);
}

void TSQLConnection::UnregisterTable(TSQLTable *table) { std::erase(tables_, table); }

} // namespace db
