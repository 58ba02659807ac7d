/*
 * Builds the exception base, keeping a UTF-8 copy of the message for what() to point into.
 */
#include "Exceptions.h"

namespace rtl {

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()),
      address_(__builtin_return_address(0)) {}

void RaiseListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace rtl
