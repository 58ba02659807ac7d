#pragma once

#include <QLocale>

namespace db {

// The user's locale, without digit grouping: numbers read back as shown.
inline QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace db
