/*
 * Starts and ends the program around a table of modules. StartRuntime initialises them in order
 * while counting; Halt runs the registered exit steps, then finalises by counting back down. These
 * share one RuntimeState, which also holds the handler that RaiseUnhandled tries before the plain
 * error line.
 */
#include "Runtime.h"

#include "Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rtl {
namespace {

struct RuntimeState {
    int argc = 0;
    char **argv = nullptr;
    const TModuleTable *modules = nullptr;
    size_t initialised = 0;
    std::vector<std::function<void()>> exitProcs;
    TExceptProc exceptProc = nullptr;
};

RuntimeState &State()
{
    static RuntimeState state;
    return state;
}

void FinaliseModules()
{
    RuntimeState &state = State();
    while (state.initialised > 0) {
        // Counted down before the call, so a finalisation that itself ends in Halt goes on with
        // the remaining modules instead of repeating this one.
        --state.initialised;
        const TModuleEntry &entry = (*state.modules)[state.initialised];
        if (entry.Finalization)
            entry.Finalization();
    }
}

[[noreturn]] void RuntimeError(int code, const void *address)
{
    const std::string line = RuntimeErrorLine(code, address) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    std::_Exit(code);
}

const void *AddressOf(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const Exception &e) {
        return e.Address();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

std::string RuntimeErrorLine(int code, const void *address)
{
    std::string line = "Runtime error     at 00000000";
    const std::string number = std::to_string(code);
    const size_t end = line.find(" at ");
    // The number ends just before " at ", found at index 17: 217 fills 14 to 16, giving "Runtime
    // error 217 at".
    line.replace(end - number.size(), number.size(), number);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(reinterpret_cast<uintptr_t>(address)));
    line.replace(line.size() - 8, 8, hex);
    return line;
}

void StartRuntime(int argc, char **argv, const TModuleTable &modules)
{
    RuntimeState &state = State();
    state.argc = argc;
    state.argv = argv;
    // Kept by address: the table must outlive the run, since finalisation reads it.
    state.modules = &modules;
    for (const TModuleEntry &entry : modules) {
        ++state.initialised;
        if (!entry.Initialization)
            continue;
        try {
            entry.Initialization();
        } catch (...) {
            const void *address = AddressOf(std::current_exception());
            state.exceptProc = nullptr;
            FinaliseModules();
            RuntimeError(230, address);
        }
    }
}

int ArgCount() { return State().argc; }
char **ArgValues() { return State().argv; }

void AddExitProc(std::function<void()> step) { State().exitProcs.push_back(std::move(step)); }

void Halt(int exitCode)
{
    RuntimeState &state = State();
    while (!state.exitProcs.empty()) {
        // The last registered step runs first, and is removed beforehand so that a step calling
        // Halt is not run again.
        auto step = std::move(state.exitProcs.back());
        state.exitProcs.pop_back();
        step();
    }
    FinaliseModules();
    std::fflush(stdout);
    std::fflush(stderr);
    // Skips static destructors and need not flush stdio, hence the explicit flushes above.
    std::_Exit(exitCode);
}

void SetExceptProc(TExceptProc proc) { State().exceptProc = proc; }

void RaiseUnhandled(std::exception_ptr exception)
{
    if (State().exceptProc)
        State().exceptProc(exception);
    // Also reached when the handler returns.
    RuntimeError(217, AddressOf(exception));
}

} // namespace rtl
