/*
 * Reads the form file that TABULON_STORED_FORM names, takes the first TSQLConnection among the
 * form's direct children and copies its stored properties onto the caller's connection. The
 * caller's database, password and dialect are written afterwards, because SetParam only rewrites
 * parameter lines that already exist. An unreadable file, a form without such a child, an unknown
 * property or a link to another component ends in std::runtime_error.
 */
#include "StoredConnection.h"

#include "clx/FormText.h"

#include <QFile>
#include <stdexcept>

namespace testsupport {
namespace {

// A connection's stored properties name no other component and no handler.
class TNoLinks : public rtl::TStoredContext {
public:
    rtl::TComponent *Component(const QString &name) override { throw Unexpected(name); }
    rtl::TNotifyEvent Handler(const QString &name) override { throw Unexpected(name); }

private:
    static std::runtime_error Unexpected(const QString &name)
    {
        return std::runtime_error("the stored connection links to " + name.toStdString());
    }
};

const clx::TStoredObject &StoredConnection()
{
    // Parsed on the first call and kept from then on. If the lambda throws, the static stays
    // uninitialised and the next call tries again.
    static const clx::TStoredObject connection = [] {
        QFile file(QStringLiteral(TABULON_STORED_FORM));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " TABULON_STORED_FORM);
        const clx::TStoredObject form = clx::ParseFormText(QString::fromUtf8(file.readAll()));
        for (const clx::TStoredObject &child : form.Children)
            if (child.ClassName == QLatin1String("TSQLConnection"))
                return child;
        throw std::runtime_error(TABULON_STORED_FORM " stores no TSQLConnection");
    }();
    return connection;
}

} // namespace

void SetParam(rtl::TStrings &params, const QString &name, const QString &value)
{
    // With the equals sign in the prefix, "Database" does not match "DatabaseName=x". A matching
    // "database=a" becomes "Database=b", duplicates are all rewritten, and without a match nothing
    // is added.
    const QString prefix = name + QLatin1Char('=');
    QStringList lines = params.ToList();
    for (QString &line : lines)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            line = prefix + value;
    params.Assign(lines);
}

void ApplyStoredSettings(db::TSQLConnection &connection, const std::string &database, int dialect,
                         const std::string &password)
{
    TNoLinks context;
    for (const clx::TStoredProperty &property : StoredConnection().Properties)
        if (!connection.SetStoredProperty(property.Name, property.Value, context))
            throw std::runtime_error("TSQLConnection has no property " + property.Name.toStdString());
    rtl::TStrings &params = connection.Params();
    SetParam(params, QStringLiteral("Database"), QString::fromStdString(database));
    SetParam(params, QStringLiteral("Password"), QString::fromStdString(password));
    SetParam(params, QStringLiteral("SQLDialect"), QString::number(dialect));
}

} // namespace testsupport
