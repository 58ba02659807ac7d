/*
 * Builds searching, joining and copying for any string list out of four primitives, Count,
 * Strings, Add and Clear, so that each implementation supplies just those. TStringList fetches a
 * line only after CheckIndex has accepted the index.
 */
#include "Strings.h"

#include "Exceptions.h"

namespace rtl {

int TStrings::IndexOf(const QString &text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Strings(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += Strings(i) + QLatin1Char('\n');
    return text;
}

void TStrings::Assign(const QStringList &lines)
{
    Clear();
    for (const QString &line : lines)
        Add(line);
}

QStringList TStrings::ToList() const
{
    QStringList list;
    for (int i = 0; i < Count(); ++i)
        list.append(Strings(i));
    return list;
}

QString TStrings::Values(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString line = Strings(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first equals sign splits, so "a=b=c" gives "b=c" for the name "A"; a line
        // without one is passed over.
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

void TStrings::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index);
    return lines_.at(index);
}

} // namespace rtl
