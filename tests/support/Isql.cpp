#include "Isql.h"

#include <QProcess>
#include <QStringList>

namespace testsupport {

TIsqlRun RunIsql(const QString &script, const QString &database, const QString &password)
{
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                          QStringLiteral("SYSDBA")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-password") << password;
    if (!database.isEmpty())
        arguments << database;
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), arguments);
    TIsqlRun run;
    if (!isql.waitForStarted()) {
        run.Errors = run.Output = QStringLiteral("isql-fb did not start");
        return run;
    }
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    const bool finished = isql.waitForFinished(60000);
    run.Errors = QString::fromUtf8(isql.readAllStandardError());
    run.Output = QString::fromUtf8(isql.readAllStandardOutput()) + run.Errors;
    // isql prints warnings (such as dialect 1's DATE being a timestamp) on its
    // error channel too: only a failed statement counts as a failure.
    run.Ok = finished && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0 &&
             !run.Errors.contains(QLatin1String("Statement failed")) &&
             !run.Errors.contains(QLatin1String("SQLSTATE"));
    return run;
}

} // namespace testsupport
