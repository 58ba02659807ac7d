#pragma once

#include "db/Values.h"
#include "db/fb/Handles.h"

namespace db::fb {

// Reads a BLOB; with a limit of 0 or more, at most that many bytes, the rest
// marked as cut.
TBlobData ReadBlob(TTransaction &transaction, ISC_QUAD id, long long limit);
ISC_QUAD WriteBlob(TTransaction &transaction, const QByteArray &data);

} // namespace db::fb
