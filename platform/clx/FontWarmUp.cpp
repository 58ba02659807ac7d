#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace clx {

TFontWarmUp::TFontWarmUp()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // Without a thread the toolkit loads the configuration itself when it first needs it.
    }
}

TFontWarmUp::~TFontWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace clx
