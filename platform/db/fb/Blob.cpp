/*
 * Copies whole BLOBs between the database and memory, in pieces of at most 32768 bytes. Both
 * functions open the BLOB in the caller's transaction through a local TBlob, move the data in a
 * loop and close it explicitly, so that a failing close is raised. An error on the way leaves the
 * handle set, and the destructor then cancels the BLOB.
 */
#include "db/fb/Blob.h"

#include "db/fb/Status.h"

namespace db::fb {
namespace {

// Closes the BLOB on every way out; a BLOB still open when an error leaves is cancelled.
class TBlob {
public:
    explicit TBlob(TTransaction &transaction) : transaction_(transaction) {}
    ~TBlob()
    {
        if (handle_) {
            TStatus status(transaction_.Attachment());
            transaction_.Api().isc_cancel_blob(status.Vector(), &handle_);
        }
    }
    isc_blob_handle *Handle() { return &handle_; }
    // A successful close sets handle_ to zero, which keeps the destructor from cancelling a BLOB
    // that is already closed.
    void Close()
    {
        TStatus status(transaction_.Attachment());
        transaction_.Api().isc_close_blob(status.Vector(), &handle_);
        status.Check();
    }

private:
    TTransaction &transaction_;
    isc_blob_handle handle_ = 0;
};

} // namespace

TBlobData ReadBlob(TTransaction &transaction, ISC_QUAD id, long long limit)
{
    const TClientApi &api = transaction.Api();
    TBlob blob(transaction);
    TStatus status(transaction.Attachment());
    api.isc_open_blob2(status.Vector(), transaction.Attachment().Handle(), transaction.Handle(),
                       blob.Handle(), &id, 0, nullptr);
    status.Check();
    TBlobData result;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS code =
            api.isc_get_segment(status.Vector(), blob.Handle(), &length, sizeof segment, segment);
        if (code == isc_segstr_eof)
            break;
        // isc_segment is no error: the segment is longer than the buffer, and the next call gives
        // more of it.
        if (code != 0 && code != isc_segment)
            status.Raise();
        result.Data.append(segment, length);
        // Tested after the append and with >, so that a BLOB of exactly limit bytes is not marked
        // as cut. With a limit of 100, 100 bytes read on to the end; 101 are shortened to 100 and
        // marked.
        if (limit >= 0 && result.Data.size() > limit) {
            result.Data.truncate(qsizetype(limit));
            result.Truncated = true;
            break;
        }
    }
    blob.Close();
    return result;
}

ISC_QUAD WriteBlob(TTransaction &transaction, const QByteArray &data)
{
    const TClientApi &api = transaction.Api();
    TBlob blob(transaction);
    ISC_QUAD id{};
    TStatus status(transaction.Attachment());
    api.isc_create_blob2(status.Vector(), transaction.Attachment().Handle(), transaction.Handle(),
                         blob.Handle(), &id, 0, nullptr);
    status.Check();
    for (qsizetype offset = 0; offset < data.size(); offset += 32768) {
        // The last piece takes what is left: 70000 bytes go as 32768, 32768 and 4464. Empty data
        // writes no segment and gives an empty BLOB.
        const auto length = (unsigned short)std::min<qsizetype>(32768, data.size() - offset);
        api.isc_put_segment(status.Vector(), blob.Handle(), length, data.constData() + offset);
        status.Check();
    }
    blob.Close();
    return id;
}

} // namespace db::fb
