#pragma once

#include "PrivateServerInfo.h"

#include <string>

namespace bench {

// A private Firebird server on a free port of 127.0.0.1, started for this run
// by the project's server script and stopped by its PID when this goes away.
class TPrivateServer {
public:
    explicit TPrivateServer(std::string dir);
    ~TPrivateServer();
    TPrivateServer(const TPrivateServer &) = delete;
    TPrivateServer &operator=(const TPrivateServer &) = delete;

    const std::string &Password() const { return info_.Password; }
    // The server location of a database file.
    std::string Location(const std::string &path) const { return info_.Location(path); }

private:
    std::string dir_;
    testsupport::TPrivateServerInfo info_;
};

} // namespace bench
