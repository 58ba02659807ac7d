#pragma once

#include "db/fb/ClientLibrary.h"

#include <string>

namespace db::fb {

// One attachment to a database. Detaching always drops the handle, also when
// the server is gone, so that a connection can always be closed.
class TAttachment {
public:
    TAttachment(const TClientApi &api, const std::string &database, const std::string &dpb);
    ~TAttachment();
    TAttachment(const TAttachment &) = delete;
    TAttachment &operator=(const TAttachment &) = delete;

    const TClientApi &Api() const { return api_; }
    isc_db_handle *Handle() { return &handle_; }
    // Raises EDatabaseError after dropping the handle, unless the failure only
    // says that the server is gone.
    void Detach();
    // A call failed because the server or the network is gone: every further
    // call would fail the same way.
    bool Lost() const { return lost_; }
    void MarkLost() { lost_ = true; }

private:
    const TClientApi &api_;
    isc_db_handle handle_ = 0;
    bool lost_ = false;
};

// A transaction, rolled back when it is destroyed while still active.
class TTransaction {
public:
    TTransaction(TAttachment &attachment, const std::string &tpb);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    TAttachment &Attachment() { return attachment_; }
    const TClientApi &Api() const { return attachment_.Api(); }
    isc_tr_handle *Handle() { return &handle_; }
    void Commit();
    void CommitRetaining();
    void Rollback();
    // Drops the handle when the rollback fails because the server is gone.
    void RollbackQuietly() noexcept;

private:
    TAttachment &attachment_;
    isc_tr_handle handle_ = 0;
};

} // namespace db::fb
