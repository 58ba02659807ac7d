/*
 * Measures the time from starting a program to the mapping of its first ordinary window, on an X
 * server of its own. The constructor starts Xvfb, connects to it and asks for events about the
 * root window's children. TimeToFirstMap then spawns the program in a TEnvironment, waits for the
 * map event on that connection and kills the program.
 */
#include "PrivateDisplay.h"

#include "ChildProcess.h"
#include "Timing.h"

#include <cstdlib>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace bench {
namespace {

constexpr int StartTimeoutMs = 10000;

// The environment of the measured programs: this one's, in the private session.
class TEnvironment {
public:
    TEnvironment(const std::string &display, const std::string &busAddress)
    {
        const std::vector<std::string> replaced = {"DISPLAY=", "QT_QPA_PLATFORM=", "DBUS_SESSION_BUS_ADDRESS="};
        // Old values are dropped before the new ones are added, since a name listed twice leaves
        // open which one a program finds: DISPLAY=:0 goes, DISPLAY=:7 comes.
        for (char **entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            bool keep = true;
            for (const std::string &prefix : replaced)
                keep = keep && variable.rfind(prefix, 0) != 0;
            if (keep)
                entries_.push_back(variable);
        }
        entries_.push_back("DISPLAY=" + display);
        entries_.push_back("QT_QPA_PLATFORM=xcb");
        entries_.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
        // The pointers are taken once the list is complete, because a further push_back could move
        // the strings.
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
    const TReadyServer server = StartAndReadLine([](int fd) {
        return std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fd), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp"};
    });
    serverPid_ = server.Pid;
    // Xvfb picks a free display and writes its number: "7" becomes ":7".
    display_ = ":" + server.Line;
    connection_ = xcb_connect(display_.c_str(), nullptr);
    // xcb_connect reports failure through the connection, which must be released even then. The
    // destructor does not run when a constructor throws, so the server is ended here too.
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
    // The answer itself is not needed. Once it is here, the server has handled all earlier
    // requests, and the events sent before it are in the queue for the loop to free.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
        free(event);
}

double TPrivateDisplay::TimeToFirstMap(const std::string &program, const std::vector<std::string> &arguments)
{
    std::vector<std::string> command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    TEnvironment environment(display_, bus_.Address());
    // A map event left by the previous program would otherwise end this measurement at once.
    DrainEvents();
    const TClock::time_point start = TClock::now();
    const pid_t pid = Spawn(command, environment.Pointers());
    double elapsed = -1;
    pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (elapsed < 0 && MillisecondsSince(start) < StartTimeoutMs) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(connection_), &free);
        if (!event) {
            if (xcb_connection_has_error(connection_))
                break;
            // Waits only when the queue is empty, since xcb may already have read events off the
            // socket. The 100 ms limit lets the loop check its timeout.
            poll(&wait, 1, 100);
            continue;
        }
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            // Override-redirect windows, such as menus and tooltips, do not count.
            if (map->event == root_ && !map->override_redirect)
                elapsed = MillisecondsSince(start);
        }
    }
    // Killed before the check, so that a failure leaves no program running either.
    KillAndReap(pid);
    if (elapsed < 0)
        throw std::runtime_error(program + " mapped no window");
    return elapsed;
}

} // namespace bench
