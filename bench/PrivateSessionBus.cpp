/*
 * Runs a dbus-daemon for as long as the object lives and keeps the address line it prints.
 */
#include "PrivateSessionBus.h"

#include "ChildProcess.h"

namespace bench {

TPrivateSessionBus::TPrivateSessionBus()
{
    const TReadyServer bus = StartAndReadLine([](int fd) {
        // With --nofork the daemon stays in the started process, so pid_ names the daemon itself.
        return std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                        "--print-address=" + std::to_string(fd)};
    });
    pid_ = bus.Pid;
    address_ = bus.Line;
}

TPrivateSessionBus::~TPrivateSessionBus() { KillAndReap(pid_); }

} // namespace bench
