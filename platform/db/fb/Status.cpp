/*
 * Turns the status vector that a client library call fills into an EFbError. Check raises only on
 * failure, by way of Error, which scans for a lost connection, marks the attachment when one is
 * known, and builds the text.
 */
#include "db/fb/Status.h"

#include "db/fb/Handles.h"
#include "rtl/Text.h"

#include <QStringList>

namespace db::fb {

TStatus::TStatus(TAttachment &attachment) : api_(attachment.Api()), attachment_(&attachment) {}

bool TStatus::ConnectionLost() const
{
    // The whole vector is scanned: a lost connection may come wrapped in an
    // outer error such as a failed fetch.
    for (const ISC_STATUS *s = vector_; *s != isc_arg_end;) {
        const ISC_STATUS kind = *s++;
        const ISC_STATUS value = *s++;
        if (kind == isc_arg_gds &&
            (value == isc_network_error || value == isc_net_read_err || value == isc_net_write_err ||
             value == isc_lost_db_connection || value == isc_att_shutdown || value == isc_shutdown ||
             value == isc_bad_db_handle))
            return true;
        // A counted string takes three slots: its length was read as value, so its pointer must be
        // skipped to land on the next kind.
        if (kind == isc_arg_cstring)
            ++s;
    }
    return false;
}

QString TStatus::Message() const
{
    QStringList lines;
    const ISC_STATUS *cursor = vector_;
    char buffer[1024];
    while (api_.fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        QString line = rtl::AnsiToWide(buffer);
        // AnsiToWide gives an empty string for text the locale cannot decode; Latin-1 takes every
        // byte, so the message survives.
        if (line.isEmpty())
            line = QString::fromLatin1(buffer);
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void TStatus::Check() const
{
    if (Failed())
        Raise();
}

EFbError TStatus::Error() const
{
    const bool lost = ConnectionLost();
    if (lost && attachment_)
        attachment_->MarkLost();
    return EFbError(Message(), lost);
}

void TStatus::Raise() const { throw Error(); }

} // namespace db::fb
