#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace clx {

// Runs start-up work that a window's first show waits for on threads of its
// own, for as long as this lives; it ends by waiting for them. Without a
// thread a job is left to the toolkit, which does the same work when it first
// needs it.
class TWarmUp {
public:
    explicit TWarmUp(const std::vector<std::function<void()>> &jobs);
    ~TWarmUp();
    TWarmUp(const TWarmUp &) = delete;
    TWarmUp &operator=(const TWarmUp &) = delete;

private:
    std::vector<std::thread> threads_;
};

// Loading the font configuration is most of the cost of the first text a
// program measures, and it needs no display: run while the toolkit connects
// to the display, and ended before the first text is measured, since two
// loads at once would each read it all.
std::vector<std::function<void()>> FontConfigurationJobs();

// Run while the widgets are built, once the toolkit's application exists and
// ended before it: filling the font database, which the toolkit guards with a
// lock of its own, and the connection to the session bus, which the toolkit's
// accessibility opens when the first widget changes.
std::vector<std::function<void()>> ToolkitJobs();

} // namespace clx
