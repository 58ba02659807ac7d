#pragma once

#include "rtl/Classes.h"

#include <QString>
#include <vector>

namespace clx {

// One "object Name: TClass ... end" block of a stored form description.
struct TStoredProperty {
    QString Name;
    rtl::TStoredValue Value;
    int Line = 0;
};

struct TStoredObject {
    QString Name;
    QString ClassName;
    int Line = 0;
    std::vector<TStoredProperty> Properties;
    std::vector<TStoredObject> Children;
};

// Parses a form description; raises EReadError naming the line that does not parse.
TStoredObject ParseFormText(const QString &text);

} // namespace clx
