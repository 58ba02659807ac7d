/*
 * Reads one table or view through a cursor of its own. SetActive connects if needed and calls
 * OpenCursor, which resolves the name, prepares the query, describes its columns and indexes and
 * executes it; FetchRows then hands out rows until eof_ is set. The presence of statement_ is what
 * makes the table active. The table registers with its connection, which closes it on disconnect
 * and detaches it on destruction.
 */
#include "db/SQLTable.h"

#include "db/FieldMapping.h"
#include "db/Identifiers.h"
#include "db/Metadata.h"
#include "db/SQLConnection.h"
#include "db/StoredProperties.h"
#include "db/fb/Blob.h"
#include "db/fb/Statement.h"
#include "rtl/StoredComponent.h"

namespace db {

TSQLTable::TSQLTable(rtl::TComponent *owner) : rtl::TComponent(owner) {}

TSQLTable::~TSQLTable()
{
    CloseQuietly();
    if (connection_)
        connection_->UnregisterTable(this);
}

bool TSQLTable::SetStoredProperty(const QString &name, const rtl::TStoredValue &value,
                                  rtl::TStoredContext &context)
{
    if (name == QLatin1String("SQLConnection"))
        SetSQLConnection(rtl::StoredComponent<TSQLConnection>(value, context, "TSQLConnection"));
    else if (name == QLatin1String("MaxBlobSize"))
        maxBlobSize_ = value.AsInt();
    else if (name == QLatin1String("TableName"))
        tableName_ = rtl::WideToAnsi(StoredText(value));
    else if (!IsDesignPosition(name))
        return rtl::TComponent::SetStoredProperty(name, value, context);
    return true;
}

void TSQLTable::SetSQLConnection(TSQLConnection *connection)
{
    if (connection == connection_)
        return;
    // The cursor belongs to the old connection's attachment, so it is closed before the table
    // moves over.
    CloseQuietly();
    if (connection_)
        connection_->UnregisterTable(this);
    connection_ = connection;
    if (connection_)
        connection_->RegisterTable(this);
}

void TSQLTable::SetTableName(const AnsiString &name)
{
    // Setting the same name again leaves an open cursor alone; a new name closes it.
    if (name == tableName_)
        return;
    Close();
    tableName_ = name;
}

int TSQLTable::SQLDialect() const { return connection_ ? connection_->SQLDialect() : 3; }

void TSQLTable::SetActive(bool active)
{
    if (active == Active())
        return;
    if (!active) {
        CloseQuietly();
        return;
    }
    if (!connection_)
        throw rtl::EDatabaseError(QStringLiteral("%1: Missing SQLConnection property").arg(Name()));
    if (tableName_.empty())
        throw rtl::EDatabaseError(QStringLiteral("%1: Missing TableName property").arg(Name()));
    connection_->SetConnected(true);
    // OpenCursor sets statement_ well before it finishes. Without the clean-up, a failure in a
    // later look-up or in Execute would leave the table looking open.
    try {
        OpenCursor();
    } catch (...) {
        CloseQuietly();
        throw;
    }
}

void TSQLTable::OpenCursor()
{
    const int dialect = connection_->SQLDialect();
    // The name, the column and index look-ups and the cursor share this transaction, so that they
    // describe the same state of the database.
    transaction_ = connection_->StartCursorTransaction();
    const std::optional<AnsiString> relation = ResolveRelationName(*transaction_, dialect, tableName_);
    if (!relation)
        throw rtl::EDatabaseError(QStringLiteral("%1: Table \"%2\" does not exist")
                                      .arg(Name(), rtl::AnsiToWide(tableName_)));
    const AnsiString identifier = SqlIdentifier(*relation, dialect);
    statement_ = std::make_unique<fb::TStatement>(*transaction_, "SELECT * FROM " + identifier, dialect);

    // Read only when a text column needs them.
    std::optional<std::map<int, int>> widths;
    auto width = [&](int charset) {
        if (!widths)
            widths = CharacterSetWidths(*transaction_, dialect);
        const auto found = widths->find(charset);
        // A character set without an entry counts as one byte per character.
        return found == widths->end() ? 1 : found->second;
    };
    // Gathered in locals first: when a column cannot be described, the definitions of the last
    // successful open stay whole.
    TColumns columns;
    TFieldDefs fieldDefs;
    for (int i = 0; i < statement_->ColumnCount(); ++i) {
        columns.push_back(ColumnFromDescription(statement_->Column(i), statement_->ColumnKind(i), width));
        fieldDefs.Add(columns.back().Def);
    }
    columns_ = std::move(columns);
    fieldDefs_ = std::move(fieldDefs);
    relationName_ = *relation;

    // Needs the new fieldDefs_, by which it checks index columns and their Required flags.
    TIndexInfo indexes = LoadIndexes(*transaction_, dialect, relationName_, fieldDefs_);
    indexDefs_ = std::move(indexes.Defs);
    keyColumns_ = std::move(indexes.KeyColumns);
    statement_->Execute();
    eof_ = false;
}

// Yields bytes, or -1 for no limit. A MaxBlobSize of 64 gives 65536; 0 with BlobSize=32 gives
// 32768; 0 with a missing or non-numeric BlobSize gives -1. The product is made in long long
// because 3000000 kilobytes would overflow an int.
long long TSQLTable::BlobLimit() const
{
    int kilobytes = maxBlobSize_;
    if (kilobytes == 0 && connection_) {
        bool ok = false;
        kilobytes = connection_->Params().Values(QStringLiteral("BlobSize")).trimmed().toInt(&ok);
        if (!ok)
            kilobytes = -1;
    }
    return kilobytes < 0 ? -1 : (long long)kilobytes * 1024;
}

int TSQLTable::FetchRows(int count, std::vector<TRowValues> &rows)
{
    if (!Active())
        throw rtl::EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
    const long long blobLimit = BlobLimit();
    int fetched = 0;
    // Once eof_ is set, further calls yield 0 without touching the cursor. A count of 0 reads
    // nothing.
    while (!eof_ && (count < 0 || fetched < count)) {
        if (!statement_->Fetch()) {
            eof_ = true;
            break;
        }
        TRowValues row;
        row.reserve(columns_.size());
        for (int i = 0; i < int(columns_.size()); ++i) {
            if (Traits(columns_[size_t(i)].Kind).Blob) {
                const XSQLVAR &var = statement_->Column(i);
                // The lowest bit of sqltype marks a nullable column, and only then does sqlind
                // tell; -1 stands for null. A null BLOB becomes an invalid value and is not
                // opened.
                if ((var.sqltype & 1) && *var.sqlind == -1)
                    row.emplace_back();
                else
                    row.push_back(QVariant::fromValue(
                        fb::ReadBlob(*transaction_, fb::BlobId(var), blobLimit)));
            } else {
                row.push_back(statement_->Value(i));
            }
        }
        rows.push_back(std::move(row));
        ++fetched;
    }
    return fetched;
}

void TSQLTable::CloseQuietly() noexcept
{
    // The statement goes before the transaction it was prepared in. The cursor only read, so the
    // rollback loses nothing. Field definitions, columns and relation name are kept; indexes and
    // key columns are dropped.
    if (statement_) {
        statement_->Release();
        statement_.reset();
    }
    if (transaction_) {
        transaction_->RollbackQuietly();
        transaction_.reset();
    }
    indexDefs_.Clear();
    keyColumns_.clear();
    eof_ = false;
}

} // namespace db
