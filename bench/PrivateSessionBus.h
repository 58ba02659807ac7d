#pragma once

#include <string>
#include <sys/types.h>

namespace bench {

// A private D-Bus session bus, started for this run and stopped by its PID
// when this goes away. A desktop session has one, and the toolkit's
// accessibility connects to it; without one it would try to launch one.
class TPrivateSessionBus {
public:
    TPrivateSessionBus();
    ~TPrivateSessionBus();
    TPrivateSessionBus(const TPrivateSessionBus &) = delete;
    TPrivateSessionBus &operator=(const TPrivateSessionBus &) = delete;

    const std::string &Address() const { return address_; }

private:
    pid_t pid_ = 0;
    std::string address_;
};

} // namespace bench
