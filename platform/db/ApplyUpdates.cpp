#include "db/DataSetProvider.h"

#include "db/ChangeBlocks.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "db/fb/Statement.h"
#include "db/fb/Status.h"

#include <algorithm>
#include <map>

namespace db {
namespace {

constexpr const char *SavepointName = "DB_APPLY_CHANGE";

// Runs single changes of one batch, each in a savepoint; statements of the
// same text are prepared once.
class TBatch {
public:
    TBatch(fb::TTransaction &transaction, const TPacketMetadata &metadata, TUpdateMode mode,
           TReadBackRule &readBack)
        : transaction_(transaction), metadata_(metadata), mode_(mode), readBack_(readBack) {}

    // Applies one change; raises only for a failure of the batch as a whole.
    void Apply(TRowChange &change)
    {
        const TUpdateStatement statement = BuildUpdateStatement(metadata_, change, mode_);
        if (!statement.Problem.isEmpty()) {
            change.Error = statement.Problem;
            return;
        }
        if (statement.Empty) {
            change.Applied = true;
            return;
        }
        // With RETURNING a statement that matches more than one row fails in the
        // database; the plain statement then tells the reason, the database's or the count.
        const TReadBack &readBack = readBack_.For(change, statement);
        if (!readBack.Fields.empty() && Attempt(statement, change, &readBack))
            return;
        Attempt(statement, change, nullptr);
    }

private:
    // Runs the change in a savepoint, reading its row back as stored when
    // given what to read: applied when exactly one row changed, else undone
    // with the reason. False when the database refused a statement that reads back.
    bool Attempt(const TUpdateStatement &statement, TRowChange &change, const TReadBack *readBack)
    {
        Savepoint("SAVEPOINT ");
        long long rows = 0;
        try {
            fb::TStatement &prepared = Prepared(readBack ? statement.Sql + " " + readBack->Returning
                                                            : statement.Sql);
            if (readBack)
                prepared.ExecuteSingleton(statement.Params);
            else
                prepared.Execute(statement.Params);
            rows = prepared.RowsAffected();
            if (readBack && rows == 1)
                change.Stored = StoredRow(*readBack, *change.NewValues,
                                          [&prepared](size_t place) { return prepared.Value(int(place)); });
        } catch (const fb::EFbError &error) {
            if (error.ConnectionLost())
                throw;
            Savepoint("ROLLBACK TO SAVEPOINT ");
            if (readBack)
                return false;
            change.Error = error.Message();
            return true;
        }
        // The savepoint is not released: the next change's savepoint of the same
        // name replaces it, which saves a round trip per change.
        if (rows == 1) {
            change.Applied = true;
            return true;
        }
        change.Error = WrongRowCount(rows);
        Savepoint("ROLLBACK TO SAVEPOINT ");
        return true;
    }
    void Savepoint(const char *verb)
    {
        fb::ExecuteImmediate(transaction_, std::string(verb) + SavepointName, metadata_.Dialect);
    }
    fb::TStatement &Prepared(const std::string &sql)
    {
        auto &statement = statements_[sql];
        if (!statement)
            statement = std::make_unique<fb::TStatement>(transaction_, sql, metadata_.Dialect);
        return *statement;
    }

    fb::TTransaction &transaction_;
    const TPacketMetadata &metadata_;
    TUpdateMode mode_;
    TReadBackRule &readBack_;
    std::map<std::string, std::unique_ptr<fb::TStatement>> statements_;
};

void ForgetResults(std::vector<TRowChange> &changes)
{
    for (TRowChange &change : changes)
        change.Applied = false;
}

// Undoes the batch on the way out of a failure, which is the error to report.
void RollbackAfterFailure(TSQLConnection &connection) noexcept
{
    try {
        connection.Rollback();
    } catch (const rtl::Exception &) {
    }
}

} // namespace

int TDataSetProvider::ApplyUpdates(const TPacketMetadata &metadata, std::vector<TRowChange> &changes,
                                   int maxErrors)
{
    TSQLConnection *connection = Table().SQLConnection();
    if (!connection)
        throw rtl::EDatabaseError(QStringLiteral("%1: Missing SQLConnection property").arg(Table().Name()));
    connection->SetConnected(true);
    const bool ownTransaction = !connection->InTransaction();
    if (ownTransaction)
        connection->StartTransaction();
    int errors = 0;
    try {
        TReadBackRule readBack = TReadBackRule::Load(connection->Transaction(), metadata);
        TBatch batch(connection->Transaction(), metadata, updateMode_, readBack);
        TChangeBlocks blocks(connection->Transaction(), metadata, updateMode_,
                             [&batch](TRowChange &change) { batch.Apply(change); }, readBack);
        for (TRowChange &change : changes) {
            change.Applied = false;
            change.Error.clear();
        }
        for (size_t done = 0; done < changes.size() && !(maxErrors >= 0 && errors > maxErrors);) {
            const size_t taken = blocks.ApplyNext(std::span(changes).subspan(done));
            errors += int(std::count_if(changes.begin() + qsizetype(done), changes.begin() + qsizetype(done + taken),
                                        [](const TRowChange &change) { return !change.Applied; }));
            done += taken;
        }
    } catch (...) {
        ForgetResults(changes);
        if (ownTransaction)
            RollbackAfterFailure(*connection);
        throw;
    }
    if (maxErrors >= 0 && errors > maxErrors) {
        ForgetResults(changes);
        if (ownTransaction)
            connection->Rollback();
        return errors;
    }
    if (ownTransaction) {
        try {
            connection->Commit();
        } catch (...) {
            ForgetResults(changes);
            RollbackAfterFailure(*connection);
            throw;
        }
    }
    return errors;
}

} // namespace db
