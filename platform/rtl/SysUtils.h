#pragma once

#include "Runtime.h"

#include <QString>
#include <string>

namespace rtl {

// The module that installs the report for exceptions escaping the main block.
extern const TModuleEntry SysUtilsModule;

// "Exception %s in module %s at %p." and the message line, at most 1024 characters.
std::string UnhandledExceptionReport(const char *className, const QString &message,
                                     const void *address);

} // namespace rtl
