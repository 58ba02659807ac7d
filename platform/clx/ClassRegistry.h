#pragma once

#include "rtl/Classes.h"

#include <QString>
#include <functional>

namespace clx {

// Creates a component of a registered class, owned by `owner`.
using TComponentFactory = std::function<rtl::TComponent *(rtl::TComponent *owner)>;

void RegisterComponentClass(const QString &className, TComponentFactory factory);
// The factory of a class, or an empty function when the class is not registered.
TComponentFactory FindComponentClass(const QString &className);

template <typename T> void RegisterComponentClass(const QString &className)
{
    RegisterComponentClass(className, [](rtl::TComponent *owner) { return new T(owner); });
}

} // namespace clx
