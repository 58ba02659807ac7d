#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using TClock = std::chrono::steady_clock;

inline double MillisecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// Times one call, in milliseconds.
template <typename Work> double Time(Work &&work)
{
    const TClock::time_point start = TClock::now();
    work();
    return MillisecondsSince(start);
}

// Raises when a benchmark did not do what it measures.
void Expect(bool condition, const char *what);

double Median(std::vector<double> values);

// "<what>: 1.80 ms / 1.70 ms = 1.06 (goal <= 1.3)"
std::string RatioLine(const std::string &what, double measured, double baseline, double goal);
// The same for a figure that has no goal and is printed to read the others by.
std::string ReferenceLine(const std::string &what, double measured, double baseline);

} // namespace bench
