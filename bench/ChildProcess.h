#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// Starts a program with its output going nowhere; returns its PID.
pid_t Spawn(const std::vector<std::string> &arguments, char **environment);

void KillAndReap(pid_t pid);

// A server that says on a descriptor it is given, in one line, that it is ready and where.
struct TReadyServer {
    pid_t Pid = 0;
    std::string Line;
};
// Starts the server with the arguments made for the descriptor's number and
// waits for its line; a server that writes none is killed.
TReadyServer StartAndReadLine(const std::function<std::vector<std::string>(int fd)> &arguments);

} // namespace bench
