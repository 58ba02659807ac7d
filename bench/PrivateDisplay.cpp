#include "PrivateDisplay.h"

#include "Timing.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace bench {
namespace {

constexpr int StartTimeoutMs = 10000;

// Starts a program with its output going nowhere; returns its PID.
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
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char c = 0;
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, StartTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    return ":" + number;
}

// The environment of the measured programs: this one's, on the private display.
class TEnvironment {
public:
    explicit TEnvironment(const std::string &display)
    {
        for (char **entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
                entries_.push_back(variable);
        }
        entries_.push_back("DISPLAY=" + display);
        entries_.push_back("QT_QPA_PLATFORM=xcb");
        for (std::string &entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char **Pointers() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char *> pointers_;
};

} // namespace

TPrivateDisplay::TPrivateDisplay()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    // Only the writing end reaches Xvfb, which writes the display number to it.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    try {
        serverPid_ = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                            "1280x1024x24", "-nolisten", "tcp"},
                           environ);
        close(pipeFds[1]);
        display_ = ReadDisplayNumber(pipeFds[0]);
        close(pipeFds[0]);
    } catch (...) {
        close(pipeFds[0]);
        if (serverPid_)
            KillAndReap(serverPid_);
        throw;
    }
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        KillAndReap(serverPid_);
        throw std::runtime_error("cannot connect to Xvfb on " + display_);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    DrainEvents();
}

TPrivateDisplay::~TPrivateDisplay()
{
    xcb_disconnect(connection_);
    KillAndReap(serverPid_);
}

void TPrivateDisplay::DrainEvents()
{
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
        free(event);
}

double TPrivateDisplay::TimeToFirstMap(const std::string &program)
{
    TEnvironment environment(display_);
    DrainEvents();
    const TClock::time_point start = TClock::now();
    const pid_t pid = Spawn({program}, environment.Pointers());
    double elapsed = -1;
    pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (elapsed < 0 && MillisecondsSince(start) < StartTimeoutMs) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(connection_), &free);
        if (!event) {
            if (xcb_connection_has_error(connection_))
                break;
            poll(&wait, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (map->event == root_ && !map->override_redirect)
                elapsed = MillisecondsSince(start);
        }
    }
    KillAndReap(pid);
    if (elapsed < 0)
        throw std::runtime_error(program + " mapped no window");
    return elapsed;
}

} // namespace bench
