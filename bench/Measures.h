#pragma once

#include "db/ConnectionParams.h"

#include <string>

namespace bench {

class TFormChain;

// Every time is the median of the runs, in milliseconds.

struct TOpenTimes {
    double Large = 0;  // "Abrir" on the 1,000,000-row table
    double Small = 0;  // "Abrir" on the 100-row table
    double Floor = 0;  // attach, prepare, execute and fetch the first packet, bare
};
TOpenTimes MeasureOpen(TFormChain &chain, const db::TConnectionSettings &settings, int runs);

struct TPacketTimes {
    int Window = 0;         // "+ 30"s taken together at each end
    double First = 0;       // a "+ 30" among the first ones
    double Thousandth = 0;  // a "+ 30" among those up to the thousandth
    double HeapPerRow = 0;  // heap bytes held per fetched row
    int RowsFetched = 0;
};
// Each run is a process of its own (this program started with
// PacketRunOption), so that every run meets the memory allocator in the state
// a freshly started program meets it in.
TPacketTimes MeasurePackets(const std::string &database, int runs);
constexpr const char *PacketRunOption = "--packet-run";
// The run itself: writes its times and its heap growth to standard output.
void RunPackets(const std::string &database);

struct TApplyTimes {
    double ApplyUpdates = 0;  // "S v" of the changed rows
    double Floor = 0;         // the same updates, bare, in one transaction
};
TApplyTimes MeasureApply(TFormChain &chain, const db::TConnectionSettings &settings, int runs);

struct TStartupTimes {
    double Program = 0;    // from starting the program to the map of its main window
    double Bare = 0;       // the same for a bare Qt window of the main form's size
    double BareLabel = 0;  // the same bare window showing one line of text
};
// Needs no database: the program connects only when asked to.
TStartupTimes MeasureStartup(int runs);

} // namespace bench
