#include "BenchDatabase.h"
#include "ClientFloor.h"
#include "FormChain.h"
#include "Measures.h"
#include "Timing.h"

#include <optional>

namespace bench {
namespace {

constexpr int PacketRows = 20;

double TimeOpen(TFormChain &chain, const char *table)
{
    chain.ReadyToOpen();
    const double time = Time([&] { chain.Open(table); });
    Expect(chain.ClientDataSet1.RecordCount() == PacketRows, "the first packet holds 20 rows");
    return time;
}

} // namespace

TOpenTimes MeasureOpen(TFormChain &chain, const db::TConnectionSettings &settings, int runs)
{
    const std::string select = std::string("SELECT * FROM ") + LargeTable;
    std::vector<double> large, small, floor;
    // The first round warms the server's and the client's caches and is not
    // counted. The two tables take turns at opening first: the first open of a
    // round comes straight after the bare one's detach and is the slower.
    for (int run = 0; run <= runs; ++run) {
        double largeTime = 0, smallTime = 0;
        if (run % 2 == 0) {
            largeTime = TimeOpen(chain, LargeTable);
            smallTime = TimeOpen(chain, SmallTable);
        } else {
            smallTime = TimeOpen(chain, SmallTable);
            largeTime = TimeOpen(chain, LargeTable);
        }
        std::optional<TBareOpen> bare;
        const double floorTime = Time([&] { bare.emplace(settings, select, PacketRows); });
        Expect(bare->Fetched() == PacketRows, "the bare fetch reads 20 rows");
        bare.reset();
        if (run > 0) {
            large.push_back(largeTime);
            small.push_back(smallTime);
            floor.push_back(floorTime);
        }
    }
    chain.Close();
    return {Median(large), Median(small), Median(floor)};
}

} // namespace bench
