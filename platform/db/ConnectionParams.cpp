/*
 * Turns a connection's named text parameters into the byte strings the Firebird client library
 * takes: one attach buffer and three transaction buffers. ReadConnectionSettings appends to these
 * as it reads, with Ansi converting the text and AddItem writing length-prefixed items. A value
 * that cannot be converted, is too long or names an unknown dialect raises, so no half-built
 * settings reach the caller.
 */
#include "db/ConnectionParams.h"

#include "db/CharacterSets.h"
#include "rtl/Exceptions.h"
#include "rtl/Text.h"

#include <ibase.h>

namespace db {
namespace {

bool Switch(const rtl::TStrings &params, const char *name)
{
    // Anything but TRUE, in whatever case and with blanks around it, counts as off, including 1 or
    // yes.
    return params.Values(QLatin1String(name)).trimmed().compare(QLatin1String("TRUE"),
                                                                  Qt::CaseInsensitive) == 0;
}

std::string Ansi(const QString &text, const char *what)
{
    const std::string ansi = rtl::WideToAnsi(text);
    // An empty result from text that was not empty is taken as a failed conversion. The message
    // names the parameter and leaves out the value, which may be a password.
    if (ansi.empty() && !text.isEmpty())
        throw rtl::EDatabaseError(
            QStringLiteral("The %1 parameter holds characters the locale cannot represent")
                .arg(QLatin1String(what)));
    return ansi;
}

void AddItem(std::string &dpb, char item, const std::string &value, const char *what)
{
    // The length goes into one byte. SYSDBA is written as the item code, 6 and the six letters; at
    // 256 the byte would wrap to 0 and the value would be read as further items.
    if (value.size() > 255)
        throw rtl::EDatabaseError(
            QStringLiteral("The %1 parameter is too long").arg(QLatin1String(what)));
    dpb += item;
    dpb += char(value.size());
    dpb += value;
}

} // namespace

TConnectionSettings ReadConnectionSettings(const rtl::TStrings &params, const QString &driverName)
{
    TConnectionSettings settings;
    settings.Database = Ansi(params.Values(QStringLiteral("Database")), "Database");

    const QString dialect = params.Values(QStringLiteral("SQLDialect")).trimmed();
    if (!dialect.isEmpty()) {
        bool ok = false;
        settings.Dialect = dialect.toInt(&ok);
        if (!ok || settings.Dialect < 1 || settings.Dialect > 3)
            throw rtl::EDatabaseError(QStringLiteral("Invalid SQLDialect: %1").arg(dialect));
    }

    std::string &dpb = settings.Dpb;
    dpb += char(isc_dpb_version1);
    // Each left out when empty, so that the client library takes ISC_USER or ISC_PASSWORD.
    const std::string user = Ansi(params.Values(QStringLiteral("User_Name")), "User_Name");
    if (!user.empty())
        AddItem(dpb, isc_dpb_user_name, user, "User_Name");
    const std::string password = Ansi(params.Values(QStringLiteral("Password")), "Password");
    if (!password.empty())
        AddItem(dpb, isc_dpb_password, password, "Password");
    const std::string role = Ansi(params.Values(QStringLiteral("RoleName")), "RoleName");
    if (!role.empty())
        AddItem(dpb, isc_dpb_sql_role_name, role, "RoleName");
    // Without one given, the server converts to and from the locale's set, so
    // that text of every declared character set arrives as the locale reads it.
    std::string charset = Ansi(params.Values(QStringLiteral("ServerCharSet")), "ServerCharSet");
    if (charset.empty())
        charset = FirebirdCharacterSet(rtl::LocaleCodeset());
    // Still empty when the locale's codeset has no Firebird name; the item is then left out.
    if (!charset.empty())
        AddItem(dpb, isc_dpb_lc_ctype, charset, "ServerCharSet");
    dpb += char(isc_dpb_sql_dialect);
    dpb += char(1);
    dpb += char(settings.Dialect);

    QString driver = params.Values(QStringLiteral("DriverName")).trimmed();
    if (driver.isEmpty())
        driver = driverName;
    const QString isolation = params.Values(driver + QStringLiteral(" TransIsolation")).trimmed();
    std::string tail;
    if (isolation.compare(QLatin1String("RepeatableRead"), Qt::CaseInsensitive) == 0) {
        tail += char(isc_tpb_concurrency);
    } else {
        // Firebird has no dirty read; read committed is the closest it offers.
        tail += char(isc_tpb_read_committed);
        // With rec_version a read gets the last committed version of a row that another
        // transaction is changing, instead of a conflict.
        tail += char(isc_tpb_rec_version);
    }
    tail += char(Switch(params, "WaitOnLocks") ? isc_tpb_wait : isc_tpb_nowait);
    // Starting from a one-character string makes each + append a byte; char + char would add
    // numbers. This buffer and the next share the tail, so they differ only in access mode.
    settings.WriteTpb = std::string(1, char(isc_tpb_version3)) + char(isc_tpb_write) + tail;
    settings.ReadTpb = std::string(1, char(isc_tpb_version3)) + char(isc_tpb_read) + tail;
    // Built without the tail: neither TransIsolation nor WaitOnLocks affects a cursor's snapshot.
    settings.CursorTpb = std::string(1, char(isc_tpb_version3)) + char(isc_tpb_read) +
                         char(isc_tpb_concurrency) + char(isc_tpb_nowait);
    settings.CommitRetain = Switch(params, "CommitRetain");
    return settings;
}

} // namespace db
