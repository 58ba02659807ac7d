/*
 * Turns lists of timings into medians and formats a measured time against a baseline as one line
 * of text, with or without a goal.
 */
#include "Timing.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {

void Expect(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(std::string("benchmark check failed: ") + what);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // The list is this function's own copy, so sorting leaves the caller's order alone. The values
    // 4, 1, 3, 2 give (2 + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {
double Ratio(double measured, double baseline) { return baseline > 0 ? measured / baseline : 0; }

std::string Duration(double milliseconds)
{
    char text[32];
    if (milliseconds < 1)
        std::snprintf(text, sizeof text, "%.1f us", milliseconds * 1000);
    else
        std::snprintf(text, sizeof text, "%.2f ms", milliseconds);
    return text;
}
} // namespace

std::string RatioLine(const std::string &what, double measured, double baseline, double goal)
{
    char text[64];
    // The unrounded ratio is compared: 1.304 against a goal of 1.3 prints as 1.30 and still counts
    // as missed.
    std::snprintf(text, sizeof text, " (goal <= %.1f)%s", goal, Ratio(measured, baseline) <= goal ? "" : "  MISSED");
    return ReferenceLine(what, measured, baseline) + text;
}

std::string ReferenceLine(const std::string &what, double measured, double baseline)
{
    char text[32];
    std::snprintf(text, sizeof text, " = %.2f", Ratio(measured, baseline));
    return what + ": " + Duration(measured) + " / " + Duration(baseline) + text;
}

} // namespace bench
