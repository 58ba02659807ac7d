/*
 * Reports an exception that escaped the main block on stderr and ends the process with code 1. The
 * module's initialisation installs ReportAndHalt as the runtime's handler, and its finalisation
 * takes it out again.
 */
#include "SysUtils.h"

#include "Exceptions.h"

#include <cstdio>

namespace rtl {
namespace {

[[noreturn]] void ReportAndHalt(std::exception_ptr exception)
{
    std::string report;
    try {
        // Rethrown to learn its type; the platform's Exception must be caught before
        // std::exception, its base, or the class name and address would be lost.
        std::rethrow_exception(exception);
    } catch (const Exception &e) {
        report = UnhandledExceptionReport(e.ClassName(), e.Message(), e.Address());
    } catch (const std::exception &e) {
        report = UnhandledExceptionReport("Exception", QString::fromLocal8Bit(e.what()), nullptr);
    } catch (...) {
        report = UnhandledExceptionReport("Exception", QString(), nullptr);
    }
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    Halt(1);
}

void InitSysUtils() { SetExceptProc(&ReportAndHalt); }
void FinishSysUtils() { SetExceptProc(nullptr); }

} // namespace

const TModuleEntry SysUtilsModule{"SysUtils", &InitSysUtils, &FinishSysUtils};

std::string UnhandledExceptionReport(const char *className, const QString &message,
                                     const void *address)
{
    char head[512];
    std::snprintf(head, sizeof head, "Exception %s in module %s at %p.\n", className, "<unknown>",
                  address);
    std::string report = head;
    report += message.toLocal8Bit().toStdString();
    // "Disk full" becomes "Disk full."; an empty message adds just the line feed.
    if (!message.isEmpty() && !message.endsWith(QLatin1Char('.')))
        report += '.';
    report += '\n';
    if (report.size() > 1024)
        report.resize(1024);
    return report;
}

} // namespace rtl
