#pragma once

#include <thread>
#include <vector>

namespace clx {

// Starts, on threads of their own, toolkit work that the first show of a
// window waits for and that can run while its widgets are built: filling the
// font database, which the toolkit guards with a lock of its own, and the
// connection to the session bus, which the toolkit's accessibility opens when
// the first widget changes. Made after the toolkit's application and ended
// before it.
class TToolkitWarmUp {
public:
    TToolkitWarmUp();
    ~TToolkitWarmUp();
    TToolkitWarmUp(const TToolkitWarmUp &) = delete;
    TToolkitWarmUp &operator=(const TToolkitWarmUp &) = delete;

private:
    std::vector<std::thread> threads_;
};

} // namespace clx
