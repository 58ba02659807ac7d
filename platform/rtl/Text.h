#pragma once

#include <QString>
#include <string>

namespace rtl {

// 8-bit text in the character set of the running locale, as the database
// library hands names and values over.
using AnsiString = std::string;

// Both conversions go through the locale's character set and convert a text
// whole or not at all: a text with a character that does not convert becomes
// the empty text.
QString AnsiToWide(const AnsiString &text);
AnsiString WideToAnsi(const QString &text);

// ASCII-only lowering: A to Z become a to z, every other byte stays.
AnsiString LowerCaseAscii(AnsiString text);

} // namespace rtl
