#include "WarmUp.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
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

TWarmUp::TWarmUp(const std::vector<std::function<void()>> &jobs)
{
    try {
        for (const std::function<void()> &job : jobs)
            threads_.emplace_back(job);
    } catch (const std::system_error &) {
    }
}

TWarmUp::~TWarmUp()
{
    for (std::thread &thread : threads_)
        thread.join();
}

std::vector<std::function<void()>> FontConfigurationJobs()
{
    return {[] { FcInit(); }};
}

std::vector<std::function<void()>> ToolkitJobs()
{
    std::vector<std::function<void()>> jobs = {[] { QFontDatabase::families(); }};
    if (AccessibilityUsesSessionBus())
        jobs.emplace_back([] { QDBusConnection::sessionBus(); });
    return jobs;
}

} // namespace clx
