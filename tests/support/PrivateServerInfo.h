#pragma once

#include <string>

namespace testsupport {

// A private Firebird server of scripts/fbtest-server, as its files describe it.
struct TPrivateServerInfo {
    std::string Dir;
    int Port = 0;
    std::string Password;
    int Pid = 0;
    // The server location of a database file.
    std::string Location(const std::string &path) const;
};

// Runs the server script: "start" or "stop" on a server folder; its exit status.
int RunServerScript(const char *command, const std::string &dir);

// Reads what the script wrote when it started the server in dir; throws
// std::runtime_error when a file is missing.
TPrivateServerInfo ReadPrivateServer(const std::string &dir);

} // namespace testsupport
