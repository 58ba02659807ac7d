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

// For showing a value: every byte that does not convert becomes the
// replacement character U+FFFD, so that such text is seen, not left empty.
QString AnsiToWideMarked(const AnsiString &text);

// The locale's character set as the C library names it, such as "UTF-8".
const char *LocaleCodeset();

// ASCII-only case changes: only A to Z and a to z change, every other byte stays.
AnsiString LowerCaseAscii(AnsiString text);
AnsiString UpperCaseAscii(AnsiString text);

// Text known to be ASCII, such as an identifier of the program, which reads
// the same in every locale's character set.
QString AsciiToWide(const AnsiString &text);

} // namespace rtl
