#pragma once

#include "db/Column.h"
#include "db/Defs.h"
#include "rtl/Classes.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

namespace fb {
class TTransaction;
class TStatement;
} // namespace fb

class TSQLConnection;

using TRowValues = std::vector<QVariant>;

// All rows of one table or view, read through a cursor in a read-only snapshot
// transaction of its own. The name given is resolved against the database's
// relations; the query is built only from the name the database reports.
class TSQLTable : public rtl::TComponent {
public:
    explicit TSQLTable(rtl::TComponent *owner);
    ~TSQLTable() override;
    const char *ClassName() const override { return "TSQLTable"; }
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                           rtl::TStoredContext &context) override;

    TSQLConnection *SQLConnection() const { return connection_; }
    void SetSQLConnection(TSQLConnection *connection);
    // Kilobytes of each BLOB that are read; 0 takes the connection's BlobSize
    // parameter, a negative value reads BLOBs whole.
    int MaxBlobSize() const { return maxBlobSize_; }
    void SetMaxBlobSize(int kilobytes) { maxBlobSize_ = kilobytes; }
    const AnsiString &TableName() const { return tableName_; }
    void SetTableName(const AnsiString &name);

    bool Active() const { return statement_ != nullptr; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // Loaded anew at each open and kept after close.
    TFieldDefs &FieldDefs() { return fieldDefs_; }
    // Loaded at each open and dropped at each close.
    TIndexDefs &IndexDefs() { return indexDefs_; }

    // The open table's cursor, as the provider reads it.
    const AnsiString &RelationName() const { return relationName_; }
    const TColumns &Columns() const { return columns_; }
    // The primary key's columns; without one, those of the narrowest active
    // unique index whose columns are all NOT NULL; else none.
    const std::vector<AnsiString> &KeyColumns() const { return keyColumns_; }
    int SQLDialect() const;
    // Appends up to count rows (all that are left when count is negative) and
    // yields how many came.
    int FetchRows(int count, std::vector<TRowValues> &rows);

    // Closes without raising, for a connection going away.
    void CloseQuietly() noexcept;

private:
    void OpenCursor();
    long long BlobLimit() const;

    TSQLConnection *connection_ = nullptr;
    int maxBlobSize_ = 0;
    AnsiString tableName_;
    AnsiString relationName_;
    TFieldDefs fieldDefs_;
    TIndexDefs indexDefs_;
    TColumns columns_;
    std::vector<AnsiString> keyColumns_;
    std::unique_ptr<fb::TTransaction> transaction_;
    std::unique_ptr<fb::TStatement> statement_;
    bool eof_ = false;
};

} // namespace db
