#include "PrivateServer.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <stdexcept>
#include <sys/types.h>

namespace bench {
namespace {

int RunScript(const char *command, const std::string &dir)
{
    return QProcess::execute(QStringLiteral(TABULON_BENCH_SERVER_SCRIPT),
                             {QString::fromLatin1(command), QString::fromStdString(dir)});
}

std::string ReadFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return file.readAll().trimmed().toStdString();
}

// The server runs in a session of its own, so an interrupt of the benchmark
// does not reach it: the benchmark stops it on its way out.
volatile std::sig_atomic_t serverPid = 0;

extern "C" void StopServerAndDie(int signal)
{
    if (serverPid > 0)
        kill(pid_t(serverPid), SIGTERM);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void StopServerOnSignals(int pid)
{
    serverPid = pid;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, StopServerAndDie);
}

} // namespace

TPrivateServer::TPrivateServer(std::string dir) : dir_(std::move(dir))
{
    if (RunScript("start", dir_) != 0) {
        RunScript("stop", dir_);
        throw std::runtime_error("the private Firebird server did not start (see " + dir_ + "/server.log)");
    }
    try {
        port_ = std::stoi(ReadFile(dir_ + "/port"));
        password_ = ReadFile(dir_ + "/password");
        StopServerOnSignals(std::stoi(ReadFile(dir_ + "/pid")));
    } catch (...) {
        RunScript("stop", dir_);
        throw;
    }
}

TPrivateServer::~TPrivateServer()
{
    RunScript("stop", dir_);
    serverPid = 0;
}

std::string TPrivateServer::Location(const std::string &path) const
{
    return "127.0.0.1/" + std::to_string(port_) + ":" + path;
}

} // namespace bench
