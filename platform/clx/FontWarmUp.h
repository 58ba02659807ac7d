#pragma once

#include <thread>

namespace clx {

// Loads the font configuration on a thread of its own for as long as this
// lives. Reading it is most of the cost of the first text a program measures,
// and it needs no display: started before the toolkit connects to the display
// and ended before the first text is measured, it costs the start-up almost
// nothing. Ending it first matters: two loads at once would each read it all.
class TFontWarmUp {
public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp &) = delete;
    TFontWarmUp &operator=(const TFontWarmUp &) = delete;

private:
    std::thread thread_;
};

} // namespace clx
