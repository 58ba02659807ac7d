/*
 * Maps class names to the factories that create their components; registering a name again
 * replaces its factory.
 */
#include "ClassRegistry.h"

#include <map>

namespace clx {
namespace {

std::map<QString, TComponentFactory> &Registry()
{
    // Built on first use, so registration doesn't depend on the initialisation order of other
    // files' globals.
    static std::map<QString, TComponentFactory> registry;
    return registry;
}

} // namespace

void RegisterComponentClass(const QString &className, TComponentFactory factory)
{
    Registry()[className] = std::move(factory);
}

TComponentFactory FindComponentClass(const QString &className)
{
    const auto found = Registry().find(className);
    return found == Registry().end() ? TComponentFactory() : found->second;
}

} // namespace clx
