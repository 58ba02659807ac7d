#include "ToolkitWarmUp.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <system_error>

namespace clx {
namespace {

// On X the toolkit's accessibility asks the session bus for its own bus, unless it is told where that is.
bool AccessibilityUsesSessionBus()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS");
}

} // namespace

TToolkitWarmUp::TToolkitWarmUp()
{
    try {
        threads_.emplace_back([] { QFontDatabase::families(); });
        if (AccessibilityUsesSessionBus())
            threads_.emplace_back([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error &) {
        // Without a thread the toolkit does the same work when it first needs it.
    }
}

TToolkitWarmUp::~TToolkitWarmUp()
{
    for (std::thread &thread : threads_)
        thread.join();
}

} // namespace clx
