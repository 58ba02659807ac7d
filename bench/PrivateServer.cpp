#include "PrivateServer.h"

#include <csignal>
#include <stdexcept>
#include <sys/types.h>

namespace bench {
namespace {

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
    if (testsupport::RunServerScript("start", dir_) != 0) {
        testsupport::RunServerScript("stop", dir_);
        throw std::runtime_error("the private Firebird server did not start (see " + dir_ + "/server.log)");
    }
    try {
        info_ = testsupport::ReadPrivateServer(dir_);
        StopServerOnSignals(info_.Pid);
    } catch (...) {
        testsupport::RunServerScript("stop", dir_);
        throw;
    }
}

TPrivateServer::~TPrivateServer()
{
    testsupport::RunServerScript("stop", dir_);
    serverPid = 0;
}

} // namespace bench
