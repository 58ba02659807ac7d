#pragma once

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

    const std::string &Password() const { return password_; }
    // The server location of a database file.
    std::string Location(const std::string &path) const;

private:
    std::string dir_;
    int port_ = 0;
    std::string password_;
};

} // namespace bench
