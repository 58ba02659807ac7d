/*
 * Runs the server script and turns the files it leaves in a folder into connection details.
 */
#include "PrivateServerInfo.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <stdexcept>

namespace testsupport {
namespace {

QByteArray ReadFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    // Trimming drops the line end, which would otherwise become part of the password.
    return file.readAll().trimmed();
}

} // namespace

std::string TPrivateServerInfo::Location(const std::string &path) const
{
    // Port 3051 and path /tmp/a.fdb give a location ending in "/3051:/tmp/a.fdb".
    return "127.0.0.1/" + std::to_string(Port) + ":" + path;
}

int RunServerScript(const char *command, const std::string &dir)
{
    // Waits for the script to end; a negative result means that it could not start or crashed.
    return QProcess::execute(QStringLiteral(TABULON_SERVER_SCRIPT),
                             {QString::fromLatin1(command), QString::fromStdString(dir)});
}

TPrivateServerInfo ReadPrivateServer(const std::string &dir)
{
    TPrivateServerInfo server;
    server.Dir = dir;
    server.Port = ReadFile(dir + "/port").toInt();
    server.Password = ReadFile(dir + "/password").toStdString();
    server.Pid = ReadFile(dir + "/pid").toInt();
    return server;
}

} // namespace testsupport
