#pragma once

#include "db/ConnectionParams.h"
#include "db/fb/Handles.h"
#include "rtl/Classes.h"
#include "rtl/Strings.h"
#include "rtl/Text.h"

#include <memory>
#include <vector>

namespace db {

class TSQLTable;

// A connection to a Firebird database through the client library named by
// VendorLib, configured by its parameter list.
class TSQLConnection : public rtl::TComponent {
public:
    explicit TSQLConnection(rtl::TComponent *owner);
    ~TSQLConnection() override;
    const char *ClassName() const override { return "TSQLConnection"; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

    const QString &ConnectionName() const { return connectionName_; }
    void SetConnectionName(const QString &name) { connectionName_ = name; }
    const QString &DriverName() const { return driverName_; }
    void SetDriverName(const QString &name) { driverName_ = name; }
    const QString &GetDriverFunc() const { return getDriverFunc_; }
    void SetGetDriverFunc(const QString &name) { getDriverFunc_ = name; }
    const QString &LibraryName() const { return libraryName_; }
    void SetLibraryName(const QString &name) { libraryName_ = name; }
    const QString &VendorLib() const { return vendorLib_; }
    void SetVendorLib(const QString &name) { vendorLib_ = name; }
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool prompt) { loginPrompt_ = prompt; }
    rtl::TStringList &Params() { return params_; }

    // False once a call found the attachment lost (the server stopped, the
    // network went away): connecting then lets it go and attaches afresh.
    bool Connected() const { return attachment_ && !attachment_->Lost(); }
    // Connecting reads the parameters anew; disconnecting closes the tables
    // first and always releases the attachment, also when the server is gone.
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // User tables and views (with SystemTables, the system tables too), once
    // each, in the database's name order. A listing query that cannot be run
    // leaves the list as it was.
    void GetTableNames(rtl::TStrings &list, bool SystemTables = false);
    // Runs one statement in a transaction of its own; yields the rows it changed.
    long long ExecuteDirect(const rtl::AnsiString &sql);

    // The write-back transaction. Commit keeps its context when CommitRetain is on.
    bool InTransaction() const { return inTransaction_; }
    void StartTransaction();
    void Commit();
    void Rollback();

    // For the components of this library.
    int SQLDialect() const { return settings_.Dialect; }
    fb::TAttachment &Attachment();
    fb::TTransaction &Transaction();  // the active write-back transaction
    std::unique_ptr<fb::TTransaction> StartReadTransaction();
    std::unique_ptr<fb::TTransaction> StartCursorTransaction();
    std::unique_ptr<fb::TTransaction> StartWriteTransaction();
    void RegisterTable(TSQLTable *table);
    void UnregisterTable(TSQLTable *table);

private:
    void Connect();
    void Disconnect();

    QString connectionName_;
    QString driverName_;
    QString getDriverFunc_;
    QString libraryName_;
    QString vendorLib_;
    bool loginPrompt_ = true;
    rtl::TStringList params_;

    TConnectionSettings settings_;
    std::unique_ptr<fb::TAttachment> attachment_;
    std::unique_ptr<fb::TTransaction> transaction_;
    bool inTransaction_ = false;
    std::vector<TSQLTable *> tables_;
};

} // namespace db
