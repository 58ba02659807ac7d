#pragma once

#include "db/fb/ClientLibrary.h"

#include "rtl/Exceptions.h"

#include <QString>

namespace db::fb {

class TAttachment;

// A database error that knows whether the attachment itself was lost: the
// write-back tells a refused change from a batch that cannot go on.
class EFbError : public rtl::EDatabaseError {
public:
    EFbError(QString message, bool connectionLost)
        : rtl::EDatabaseError(std::move(message)), connectionLost_(connectionLost) {}
    bool ConnectionLost() const { return connectionLost_; }

private:
    bool connectionLost_;
};

// A status vector with the one conversion of its error into EDatabaseError.
// Given the attachment a call went through, an error that says the attachment
// is gone marks it lost, so that its connection lets it go.
class TStatus {
public:
    explicit TStatus(const TClientApi &api) : api_(api) {}
    explicit TStatus(TAttachment &attachment);

    ISC_STATUS *Vector() { return vector_; }
    bool Failed() const { return vector_[0] == 1 && vector_[1] != 0; }
    // True when the error says the attachment to the server is gone.
    bool ConnectionLost() const;
    // Every line of the database's message, joined by line feeds.
    QString Message() const;
    // The error of the last call, built before a further call reuses the
    // library's message buffers.
    EFbError Error() const;
    // Raises EDatabaseError with the message when the last call failed.
    void Check() const;
    [[noreturn]] void Raise() const;

private:
    const TClientApi &api_;
    TAttachment *attachment_ = nullptr;
    ISC_STATUS_ARRAY vector_ = {};
};

} // namespace db::fb
