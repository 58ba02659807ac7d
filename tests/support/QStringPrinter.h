#pragma once

#include <QString>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so that a failing
// comparison of two texts prints both texts instead of their bytes.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
