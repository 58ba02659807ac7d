/*
 * Writes object names for SQL text: from dialect 3 on every name is quoted, below that a name
 * passes unchanged or raises.
 */
#include "db/Identifiers.h"

#include "rtl/Exceptions.h"

namespace db {
namespace {
// Unlike isalpha, this does not depend on the C locale and takes negative char values.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

bool IsRegularIdentifier(const rtl::AnsiString &name)
{
    if (name.empty() || !IsAsciiLetter(name.front()))
        return false;
    for (char c : name)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '$')
            return false;
    return true;
}

rtl::AnsiString SqlIdentifier(const rtl::AnsiString &name, int dialect)
{
    if (dialect >= 3) {
        rtl::AnsiString quoted = "\"";
        for (char c : name) {
            quoted += c;
            // A quote inside the name is doubled: A"B becomes "A""B".
            if (c == '"')
                quoted += '"';
        }
        return quoted + "\"";
    }
    // Unquoted, a name such as Ab would be folded and mean AB.
    if (!IsRegularIdentifier(name) || rtl::UpperCaseAscii(name) != name)
        throw rtl::EDatabaseError(
            QStringLiteral("The name \"%1\" needs quotes, which SQL dialect %2 does not have")
                .arg(rtl::AnsiToWide(name))
                .arg(dialect));
    return name;
}

} // namespace db
