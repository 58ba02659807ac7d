#include "db/fb/Handles.h"

#include "db/fb/Status.h"

#include <csignal>

namespace db::fb {

namespace {

// The client library installs SIGINT and SIGTERM handlers of its own that shut
// the library down and leave the process running without its database; the
// process keeps the handling it had, so that those signals still end it. While
// the attach runs they are held back, so that one sent then reaches the
// process's own handling once it is back instead of the library's.
class TSignalKeeper {
public:
    TSignalKeeper()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &held, &mask_);
        sigaction(SIGINT, nullptr, &interrupt_);
        sigaction(SIGTERM, nullptr, &terminate_);
    }
    ~TSignalKeeper()
    {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGTERM, &terminate_, nullptr);
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }
    TSignalKeeper(const TSignalKeeper &) = delete;
    TSignalKeeper &operator=(const TSignalKeeper &) = delete;

private:
    sigset_t mask_{};
    struct sigaction interrupt_{}, terminate_{};
};

} // namespace

TAttachment::TAttachment(const TClientApi &api, const std::string &database, const std::string &dpb)
    : api_(api)
{
    const TSignalKeeper keepSignals;
    TStatus status(api_);
    api_.isc_attach_database(status.Vector(), short(database.size()), database.data(), &handle_,
                             short(dpb.size()), dpb.data());
    status.Check();
}

TAttachment::~TAttachment()
{
    if (handle_) {
        TStatus status(api_);
        api_.isc_detach_database(status.Vector(), &handle_);
    }
}

void TAttachment::Detach()
{
    if (!handle_)
        return;
    TStatus status(api_);
    api_.isc_detach_database(status.Vector(), &handle_);
    // A detach that fails leaves the handle with us; the attachment is
    // abandoned either way, so the handle is forgotten.
    handle_ = 0;
    if (status.Failed() && !status.ConnectionLost())
        status.Raise();
}

namespace {

// The transaction existence block of isc_start_multiple.
struct TTeb {
    isc_db_handle *database;
    long tpbLength;
    const char *tpb;
};

} // namespace

TTransaction::TTransaction(TAttachment &attachment, const std::string &tpb) : attachment_(attachment)
{
    TStatus status(attachment_);
    TTeb teb{attachment_.Handle(), long(tpb.size()), tpb.data()};
    Api().isc_start_multiple(status.Vector(), &handle_, 1, &teb);
    status.Check();
}

TTransaction::~TTransaction() { RollbackQuietly(); }

void TTransaction::Commit()
{
    TStatus status(attachment_);
    Api().isc_commit_transaction(status.Vector(), &handle_);
    status.Check();
}

void TTransaction::CommitRetaining()
{
    TStatus status(attachment_);
    Api().isc_commit_retaining(status.Vector(), &handle_);
    status.Check();
}

void TTransaction::Rollback()
{
    TStatus status(attachment_);
    Api().isc_rollback_transaction(status.Vector(), &handle_);
    if (status.Failed() && status.ConnectionLost()) {
        RollbackQuietly();
        return;
    }
    status.Check();
}

void TTransaction::RollbackQuietly() noexcept
{
    if (!handle_)
        return;
    TStatus status(attachment_);
    Api().isc_rollback_transaction(status.Vector(), &handle_);
    if (handle_) {
        TStatus dropped(Api());
        Api().fb_disconnect_transaction(dropped.Vector(), &handle_);
        handle_ = 0;
    }
}

} // namespace db::fb
