/*
 * Turns a locale's codeset name into Firebird's name for it, by reducing the name to a bare key
 * and looking that up in a fixed table built on the first call.
 */
#include "db/CharacterSets.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace db {

std::string FirebirdCharacterSet(const std::string &codeset)
{
    // Codesets compared as glibc normalises them: lower case, letters and digits only.
    static const std::map<std::string, std::string> names = {
        {"utf8", "UTF8"},         {"iso88591", "ISO8859_1"}, {"iso88592", "ISO8859_2"},
        {"iso88593", "ISO8859_3"}, {"iso88594", "ISO8859_4"}, {"iso88595", "ISO8859_5"},
        {"iso88596", "ISO8859_6"}, {"iso88597", "ISO8859_7"}, {"iso88598", "ISO8859_8"},
        {"iso88599", "ISO8859_9"}, {"iso885913", "ISO8859_13"}, {"koi8r", "KOI8R"},
        {"koi8u", "KOI8U"},       {"cp1250", "WIN1250"},     {"cp1251", "WIN1251"},
        {"cp1252", "WIN1252"},    {"cp1253", "WIN1253"},     {"cp1254", "WIN1254"},
        {"cp1255", "WIN1255"},    {"cp1256", "WIN1256"},     {"cp1257", "WIN1257"},
        {"cp1258", "WIN1258"},    {"cp866", "DOS866"},       {"big5", "BIG_5"},
        {"gbk", "GBK"},           {"gb2312", "GB_2312"},     {"gb18030", "GB18030"},
        {"eucjp", "EUCJ_0208"},   {"euckr", "KSC_5601"},     {"tis620", "TIS620"},
    };
    std::string key;
    // "ISO-8859-1" and "iso88591" both reduce to iso88591. The casts matter: the cctype functions
    // are undefined for negative values, which a plain char may hold.
    for (const char c : codeset)
        if (std::isalnum((unsigned char)c))
            key += char(std::tolower((unsigned char)c));
    const auto found = names.find(key);
    // An unlisted key yields the empty text, not an error: ISO-8859-15 becomes iso885915, which
    // has no entry.
    return found == names.end() ? std::string() : found->second;
}

} // namespace db
