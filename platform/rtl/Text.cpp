/*
 * Converts text between the locale's byte encoding and Qt's wide strings, using iconv with UTF-8
 * as the middle step. The strict conversions give an empty string when a character fails to
 * convert, whereas AnsiToWideMarked carries on with replacement marks. The ASCII helpers work
 * without the locale.
 */
#include "Text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>

namespace rtl {
namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};

constexpr char ReplacementUtf8[] = "\xEF\xBF\xBD";

// Runs iconv over the whole input; false on any character that does not
// convert, unless marked (into UTF-8 only), which puts U+FFFD for each byte
// that does not.
bool Convert(const char *to, const char *from, const char *in, size_t inLength, std::string &out,
             bool marked = false)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> guard(cd);
    // A first guess at the size, 20 bytes for 3 of input; the loop doubles it when iconv runs out
    // of room.
    out.assign(inLength * 4 + 8, '\0');
    char *source = const_cast<char *>(in);
    size_t sourceLeft = inLength;
    char *target = out.data();
    size_t targetLeft = out.size();
    while (sourceLeft > 0) {
        if (iconv(cd, &source, &sourceLeft, &target, &targetLeft) == size_t(-1)) {
            const bool undecodable = errno == EILSEQ || errno == EINVAL;
            if (undecodable && !marked)
                return false;
            // In a UTF-8 locale "a", byte FF, "b" becomes "a", U+FFFD, "b". With fewer than 3
            // bytes left the buffer grows first, and iconv then stops at the same byte again.
            if (undecodable && targetLeft >= 3) {
                std::memcpy(target, ReplacementUtf8, 3);
                target += 3;
                targetLeft -= 3;
                ++source;
                --sourceLeft;
                continue;
            }
            if (!undecodable && errno != E2BIG)
                return false;
            // Resizing may move the buffer, so the position is kept as an offset.
            const size_t used = size_t(target - out.data());
            out.resize(out.size() * 2);
            target = out.data() + used;
            targetLeft = out.size() - used;
        }
    }
    // Writes the closing shift sequence that stateful encodings need.
    if (iconv(cd, nullptr, nullptr, &target, &targetLeft) == size_t(-1))
        return false;
    out.resize(size_t(target - out.data()));
    return true;
}

// Moves the 26 letters from one case, starting at from, to the other.
AnsiString ShiftAsciiLetters(AnsiString text, char from, char to)
{
    // Going from 'A' to 'a', 'Q' (81) gives 81 - 65 + 97 = 113, 'q'; bytes outside the 26 letters
    // stay as they are.
    for (char &c : text)
        if (c >= from && c < from + 26)
            c = char(c - from + to);
    return text;
}

} // namespace

// Follows the locale chosen with setlocale; before such a call the "C" locale applies.
const char *LocaleCodeset() { return nl_langinfo(CODESET); }

QString AnsiToWide(const AnsiString &text)
{
    std::string utf8;
    if (!Convert("UTF-8", LocaleCodeset(), text.data(), text.size(), utf8))
        return QString();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString AnsiToWideMarked(const AnsiString &text)
{
    std::string utf8;
    Convert("UTF-8", LocaleCodeset(), text.data(), text.size(), utf8, true);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

AnsiString WideToAnsi(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    if (!Convert(LocaleCodeset(), "UTF-8", utf8.constData(), size_t(utf8.size()), out))
        return AnsiString();
    return out;
}

AnsiString LowerCaseAscii(AnsiString text)
{
    return ShiftAsciiLetters(std::move(text), 'A', 'a');
}

AnsiString UpperCaseAscii(AnsiString text)
{
    return ShiftAsciiLetters(std::move(text), 'a', 'A');
}

QString AsciiToWide(const AnsiString &text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace rtl
