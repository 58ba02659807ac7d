#pragma once

#include "PrivateSessionBus.h"

#include <string>
#include <vector>

struct xcb_connection_t;

namespace bench {

// A private Xvfb display and a session bus of its own, as a desktop session
// has, started for this run and stopped by their PIDs when this goes away. No
// window manager runs on it: the map of a program's window is then the
// program's own request, not a frame the manager maps when it gets round to it.
class TPrivateDisplay {
public:
    TPrivateDisplay();
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay &) = delete;
    TPrivateDisplay &operator=(const TPrivateDisplay &) = delete;

    // Starts the program on the display and returns the milliseconds from its
    // start to the map of its first top-level window; the program is then killed.
    double TimeToFirstMap(const std::string &program, const std::vector<std::string> &arguments = {});

private:
    void DrainEvents();

    TPrivateSessionBus bus_;
    int serverPid_ = 0;
    std::string display_;
    xcb_connection_t *connection_ = nullptr;
    unsigned root_ = 0;
};

} // namespace bench
