#include "Measures.h"
#include "PrivateDisplay.h"
#include "Timing.h"

namespace bench {

TStartupTimes MeasureStartup(int runs)
{
    TPrivateDisplay display;
    std::vector<double> program, bare, bareLabel;
    // Taking turns spreads any drift of the machine over all three; the first round
    // fills the font and file caches and is not counted.
    for (int run = 0; run <= runs; ++run) {
        const double programTime = display.TimeToFirstMap(TABULON_BENCH_PROGRAM);
        const double bareTime = display.TimeToFirstMap(TABULON_BENCH_BARE_WINDOW);
        const double bareLabelTime = display.TimeToFirstMap(TABULON_BENCH_BARE_WINDOW, {"--label"});
        if (run > 0) {
            program.push_back(programTime);
            bare.push_back(bareTime);
            bareLabel.push_back(bareLabelTime);
        }
    }
    return {Median(program), Median(bare), Median(bareLabel)};
}

} // namespace bench
