#include "util2.h"

#include <array>

namespace {

struct FieldTypeWords {
    const char *name;
    const char *accessor;
    const char *letter;
};

// Indexed by the type's ordinal. A type without a plain typed accessor has no
// letter either, and the types from ftFixedChar on have no words at all.
constexpr std::array<FieldTypeWords, db::FieldTypeCount> Words{{
    {"ftUnknown", "", ""},
    {"ftString", "AsString", "C"},
    {"ftSmallint", "AsInteger", "N"},
    {"ftInteger", "AsInteger", "N"},
    {"ftWord", "AsInteger", "N"},
    {"ftBoolean", "AsBoolean", "L"},
    {"ftFloat", "AsFloat", "N"},
    {"ftCurrency", "AsCurrency", "N"},
    {"ftBCD", "", ""},
    {"ftDate", "AsDateTime", "D"},
    {"ftTime", "AsDateTime", "D"},
    {"ftDateTime", "AsDateTime", "D"},
    {"ftBytes", "AsString", "C"},
    {"ftVarBytes", "AsString", "C"},
    {"ftAutoInc", "AsInteger", "N"},
    {"ftBlob", "", ""},
    {"ftMemo", "", ""},
    {"ftGraphic", "", ""},
    {"ftFmtMemo", "", ""},
    {"ftParadoxOle", "", ""},
    {"ftDBaseOle", "", ""},
    {"ftTypedBinary", "", ""},
    {"ftCursor", "", ""},
    {"", "", ""}, // ftFixedChar
    {"", "", ""}, // ftWideString
    {"", "", ""}, // ftLargeint
    {"", "", ""}, // ftADT
    {"", "", ""}, // ftArray
    {"", "", ""}, // ftReference
    {"", "", ""}, // ftDataSet
    {"", "", ""}, // ftOraBlob
    {"", "", ""}, // ftOraClob
    {"", "", ""}, // ftVariant
    {"", "", ""}, // ftInterface
    {"", "", ""}, // ftIDispatch
    {"", "", ""}, // ftGuid
    {"", "", ""}, // ftTimeStamp
    {"", "", ""}, // ftFMTBcd
}};

// A value cast from a wider integer must not read past the table.
const FieldTypeWords &WordsOf(db::TFieldType type)
{
    static constexpr FieldTypeWords None{"", "", ""};
    const auto ordinal = static_cast<size_t>(type);
    return ordinal < Words.size() ? Words[ordinal] : None;
}

} // namespace

rtl::AnsiString FieldTypeName(db::TFieldType type) { return WordsOf(type).name; }

rtl::AnsiString FieldAccessorName(db::TFieldType type) { return WordsOf(type).accessor; }

rtl::AnsiString FieldTypeLetter(db::TFieldType type) { return WordsOf(type).letter; }

rtl::AnsiString ChooseText(bool condition, const rtl::AnsiString &whenTrue, const rtl::AnsiString &whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

namespace {

void InitUtil2() {}
void FinishUtil2() {}

} // namespace

const rtl::TModuleEntry util2Module{"util2", &InitUtil2, &FinishUtil2};
