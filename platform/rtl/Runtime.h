#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace rtl {

// One library module: its initialisation and finalisation routines, either may be absent.
struct TModuleEntry {
    const char *Name;
    void (*Initialization)();
    void (*Finalization)();
};

using TModuleTable = std::vector<TModuleEntry>;

// Records the command line and initialises every module of the table in order.
// A module that fails to initialise finalises those counted so far, itself
// included, in reverse order, writes the runtime error line and exits with 230.
void StartRuntime(int argc, char **argv, const TModuleTable &modules);

int ArgCount();
char **ArgValues();

// Registers an end-of-program step that Halt runs before the modules are finalised.
void AddExitProc(std::function<void()> step);

// Runs the end-of-program steps, finalises the initialised modules in reverse
// order and ends the process with the exit code.
[[noreturn]] void Halt(int exitCode);

// The handler for exceptions that escape the main block; SysUtils installs it.
using TExceptProc = void (*)(std::exception_ptr exception);
void SetExceptProc(TExceptProc proc);
// Passes an escaping exception to the installed handler, or halts with the
// runtime error 217 when none is installed.
[[noreturn]] void RaiseUnhandled(std::exception_ptr exception);

// The runtime's error line: "Runtime error NNN at XXXXXXXX", the number right-aligned.
std::string RuntimeErrorLine(int code, const void *address);

} // namespace rtl
