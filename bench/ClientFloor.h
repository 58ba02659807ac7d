#pragma once

#include "db/ConnectionParams.h"
#include "db/fb/Handles.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

// The least the client library must do for what the components do: the floor
// the components' times are measured against.

// A statement handle, freed when it goes out of scope.
class TStatementHandle {
public:
    explicit TStatementHandle(db::fb::TAttachment &attachment);
    ~TStatementHandle();
    TStatementHandle(const TStatementHandle &) = delete;
    TStatementHandle &operator=(const TStatementHandle &) = delete;
    isc_stmt_handle *Handle() { return &handle_; }

private:
    const db::fb::TClientApi &api_;
    isc_stmt_handle handle_ = 0;
};

// One attach, one transaction, one prepare of the SELECT, its execute and a
// fetch of up to rows rows, all done by the constructor; the destructor
// releases the statement, the transaction and the attachment.
class TBareOpen {
public:
    TBareOpen(const db::TConnectionSettings &settings, const std::string &select, int rows);
    TBareOpen(const TBareOpen &) = delete;
    TBareOpen &operator=(const TBareOpen &) = delete;
    int Fetched() const { return fetched_; }

private:
    std::unique_ptr<db::fb::TAttachment> attachment_;
    std::unique_ptr<db::fb::TTransaction> transaction_;
    std::unique_ptr<TStatementHandle> statement_;
    int fetched_ = 0;
};

// One row's change of a text column, found by its integer key and its old text.
struct TTextUpdate {
    int Key;
    std::string NewText;
    std::string OldText;
};

// Runs `UPDATE ... SET <text> = ? WHERE <key> = ? AND <text> = ?`, prepared
// once, for every change in one transaction and commits it.
void BareUpdates(db::fb::TAttachment &attachment, const std::string &tpb, const std::string &update,
                 const std::vector<TTextUpdate> &changes);

} // namespace bench
