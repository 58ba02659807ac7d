/*
 * Starts helper programs and ends them. StartAndReadLine puts the number of a pipe's writing end
 * into the server's arguments, starts it with Spawn and waits for its line at the reading end. The
 * caller owns the PID it gets back and has to hand it to KillAndReap.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace bench {
namespace {

constexpr int ReadyTimeoutMs = 10000;

std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    pollfd wait{fd, POLLIN, 0};
    // The 10 seconds apply to each character, not to the whole line. Timeout, end of file and read
    // error all end the loop with what has come so far.
    while (poll(&wait, 1, ReadyTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

pid_t Spawn(const std::vector<std::string> &arguments, char **environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

void KillAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    // Waiting removes the zombie; a signal may interrupt it, so it is repeated.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

TReadyServer StartAndReadLine(const std::function<std::vector<std::string>(int fd)> &arguments)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("cannot make a pipe for a server");
    // Only the writing end reaches the server.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::vector<std::string> argv = arguments(pipeFds[1]);
    TReadyServer server;
    try {
        server.Pid = Spawn(argv, environ);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // With this copy open, the pipe would never report the end of file when a server dies
    // silently.
    close(pipeFds[1]);
    server.Line = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (server.Line.empty()) {
        KillAndReap(server.Pid);
        throw std::runtime_error(argv[0] + " did not start");
    }
    return server;
}

} // namespace bench
