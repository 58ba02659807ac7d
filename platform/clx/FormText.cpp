/*
 * Parses the text of a stored form into a tree of objects and properties by recursive descent over
 * lines. One index into the lines is shared by all the parsing methods: values and strings that
 * span lines move it forward, and errors report the line it stands on. An object starts with the
 * index on its "object" line and returns with it on the matching "end", so the caller must step
 * past that line. Values are only classified and converted here; whether a property exists or
 * takes that kind of value is not checked.
 */
#include "FormText.h"

#include "rtl/Exceptions.h"

#include <QStringList>

namespace clx {
namespace {

using rtl::TStoredValue;

class Parser {
public:
    explicit Parser(const QString &text) : lines_(text.split(QLatin1Char('\n'))) {}

    TStoredObject Root()
    {
        SkipBlank();
        TStoredObject root = Object();
        // Object leaves the index on the closing "end"; without this step that line would count as
        // text after the form.
        ++index_;
        SkipBlank();
        if (index_ < lines_.size())
            Fail(QStringLiteral("Text after the end of the form"));
        return root;
    }

private:
    [[noreturn]] void Fail(const QString &what) const
    {
        throw rtl::EReadError(QStringLiteral("Line %1: %2").arg(index_ + 1).arg(what));
    }

    // Trimming drops the indentation and also the carriage return left by splitting at line feeds.
    // The index must be within the lines.
    QString Current() const { return lines_.at(index_).trimmed(); }

    void SkipBlank()
    {
        while (index_ < lines_.size() && Current().isEmpty())
            ++index_;
    }

    // Moves on before reading, so the current line must already be used up. Blank lines are passed
    // over, and running out of lines raises an error.
    QString NextLine()
    {
        ++index_;
        SkipBlank();
        if (index_ >= lines_.size())
            Fail(QStringLiteral("Unexpected end of the form"));
        return Current();
    }

    TStoredObject Object()
    {
        if (index_ >= lines_.size())
            Fail(QStringLiteral("Unexpected end of the form"));
        const QString head = Current();
        if (!head.startsWith(QLatin1String("object ")))
            Fail(QStringLiteral("\"object\" expected"));
        const QString rest = head.mid(7).trimmed();
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        // A colon at 0 means an empty name, which is refused like a missing colon.
        if (colon <= 0)
            Fail(QStringLiteral("\"Name: Class\" expected"));
        TStoredObject object;
        object.Line = index_ + 1;
        object.Name = rest.left(colon).trimmed();
        object.ClassName = rest.mid(colon + 1).trimmed();
        if (!IsIdentifier(object.Name) || !IsIdentifier(object.ClassName))
            Fail(QStringLiteral("Invalid name"));
        // Each turn leaves the index on the last line of what it read, and NextLine then steps to
        // the next entry. The loop reads Current again because a child or a value may have used
        // several lines.
        for (QString line = NextLine(); line != QLatin1String("end"); line = Current()) {
            if (line.startsWith(QLatin1String("object "))) {
                object.Children.push_back(Object());
                // Steps off the child's "end", which would otherwise close this object too.
                NextLine();
                continue;
            }
            object.Properties.push_back(Property(line));
            NextLine();
        }
        return object;
    }

    static bool IsIdentifier(const QString &text)
    {
        if (text.isEmpty() || !(text[0].isLetter() || text[0] == QLatin1Char('_')))
            return false;
        // A dot is allowed after the first character, for names such as Items.Strings.
        for (QChar c : text)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')))
                return false;
        return true;
    }

    TStoredProperty Property(const QString &line)
    {
        // The first "=" splits the line, so a quoted value may contain more of them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            Fail(QStringLiteral("\"Name = Value\" expected"));
        TStoredProperty property;
        // Taken before the value is parsed, since a list or a continued string moves the index to
        // a later line.
        property.Line = index_ + 1;
        property.Name = line.left(eq).trimmed();
        if (!IsIdentifier(property.Name))
            Fail(QStringLiteral("Invalid property name"));
        const QString value = line.mid(eq + 1).trimmed();
        property.Value = Value(value);
        return property;
    }

    TStoredValue Value(const QString &text)
    {
        // The first character decides the kind: a quote or # starts a string, [ a set, ( a list, <
        // an empty collection, a digit or minus a number, and anything else must be an identifier.
        TStoredValue value;
        if (text.isEmpty())
            Fail(QStringLiteral("Value expected"));
        const QChar first = text[0];
        if (first == QLatin1Char('\'') || first == QLatin1Char('#')) {
            value.kind = TStoredValue::Kind::String;
            QString rest;
            value.text = StringValue(text, &rest);
            if (!rest.isEmpty())
                Fail(QStringLiteral("Invalid string"));
        } else if (first == QLatin1Char('[')) {
            value.kind = TStoredValue::Kind::Set;
            // A set has to close on the line it opens on. "[]" gives no items, and "[a, b]" gives
            // "a" and "b".
            if (!text.endsWith(QLatin1Char(']')))
                Fail(QStringLiteral("\"]\" expected"));
            for (const QString &item : text.mid(1, text.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!IsIdentifier(item.trimmed()))
                    Fail(QStringLiteral("Invalid set element"));
                value.items.append(item.trimmed());
            }
        } else if (first == QLatin1Char('(')) {
            value.kind = TStoredValue::Kind::List;
            // The first item may follow the bracket or start on the next line. The closing bracket
            // may stand on a line of its own or directly after the last item.
            QString rest = text.mid(1).trimmed();
            while (true) {
                if (rest.isEmpty())
                    rest = NextLine();
                if (rest == QLatin1String(")"))
                    break;
                // StringValue takes its text by value, so rest can be both its input and its
                // output.
                value.items.append(StringValue(rest, &rest));
                if (rest == QLatin1String(")"))
                    break;
                if (!rest.isEmpty())
                    Fail(QStringLiteral("Invalid list item"));
            }
        } else if (first == QLatin1Char('<')) {
            if (text != QLatin1String("<>"))
                Fail(QStringLiteral("Only empty collections are supported"));
            value.kind = TStoredValue::Kind::List;
        } else if (first.isDigit() || first == QLatin1Char('-')) {
            bool ok = false;
            // An integer is tried first, so "12" is an Integer while "1.5" falls through to Float.
            // A whole number too large for 64 bits also becomes a Float.
            value.integer = text.toLongLong(&ok);
            if (ok) {
                value.kind = TStoredValue::Kind::Integer;
            } else {
                value.number = text.toDouble(&ok);
                if (!ok)
                    Fail(QStringLiteral("Invalid number"));
                value.kind = TStoredValue::Kind::Float;
            }
        } else {
            if (!IsIdentifier(text))
                Fail(QStringLiteral("Invalid value"));
            value.kind = TStoredValue::Kind::Ident;
            value.text = text;
        }
        return value;
    }

    // 'quoted'#231'text' pieces, '' for an apostrophe, + continuing on the next line;
    // what follows the string on its last line goes to *rest.
    QString StringValue(QString text, QString *rest)
    {
        QString out;
        while (true) {
            // Quoted pieces and character codes are joined until another character ends the run:
            // 'Stra'#223'e' gives "Straße".
            qsizetype i = 0;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('\'')) {
                    ++i;
                    while (true) {
                        if (i >= text.size())
                            Fail(QStringLiteral("Unterminated string"));
                        if (text[i] == QLatin1Char('\'')) {
                            // A doubled quote is one apostrophe and does not end the piece:
                            // 'It''s' gives "It's".
                            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                                out += QLatin1Char('\'');
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        out += text[i++];
                    }
                } else if (text[i] == QLatin1Char('#')) {
                    qsizetype j = i + 1;
                    while (j < text.size() && text[j].isDigit())
                        ++j;
                    bool ok = false;
                    const uint code = text.mid(i + 1, j - i - 1).toUInt(&ok);
                    if (!ok)
                        Fail(QStringLiteral("Invalid character code"));
                    out += QChar(char16_t(code));
                    i = j;
                } else {
                    break;
                }
            }
            // Nothing was consumed, so the text starts with neither a quote nor #. This also
            // catches a "+" followed by a line that holds no string.
            if (i == 0)
                Fail(QStringLiteral("String expected"));
            *rest = text.mid(i).trimmed();
            // Only a lone "+" continues the string. Any other remainder, such as the ")" of a
            // list, goes back to the caller to judge.
            if (*rest != QLatin1String("+"))
                return out;
            text = NextLine();
        }
    }

    QStringList lines_;
    qsizetype index_ = 0;
};

} // namespace

TStoredObject ParseFormText(const QString &text) { return Parser(text).Root(); }

} // namespace clx
