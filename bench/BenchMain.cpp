// Benchmarks of opening a table, paging and writing back, each against the
// least the client library must do, measured side by side in one run on a
// private server; and of the program's start-up against a bare Qt window.
#include "BenchDatabase.h"
#include "FormChain.h"
#include "Measures.h"
#include "PrivateServer.h"
#include "Timing.h"

#include "rtl/Exceptions.h"

#include <QDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Measures only the start-up, which needs no database server.
constexpr const char *StartupOnlyOption = "--startup";

void Print(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void RunStartup()
{
    const bench::TStartupTimes startup = bench::MeasureStartup(15);
    Print(bench::RatioLine("start-up to the main window's map/bare Qt window", startup.Program, startup.Bare, 1.3));
    // What one line of text costs a bare window: the font configuration and
    // database, which the empty window never loads.
    Print(bench::ReferenceLine("bare Qt window with one label/bare Qt window", startup.BareLabel, startup.Bare));
}

void Run()
{
    const std::string work = TABULON_BENCH_WORK_DIR;
    QDir().mkpath(QString::fromStdString(work));
    bench::TPrivateServer server(work + "/server");
    // The stored form leaves the password empty; the client library takes it from here.
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", server.Password().c_str(), 1);
    const std::string database = bench::PrepareDatabase(server, work + "/data/tabulon-bench.fdb");

    bench::TFormChain chain(database);
    const db::TConnectionSettings settings =
        db::ReadConnectionSettings(chain.IbDataBase1.Params(), chain.IbDataBase1.DriverName());

    const bench::TOpenTimes open = bench::MeasureOpen(chain, settings, 21);
    Print(bench::RatioLine("open 1M/100 rows", open.Large, open.Small, 1.1));
    Print(bench::RatioLine("open 1M rows/bare attach+prepare+fetch 20", open.Large, open.Floor, 3));

    const bench::TPacketTimes packets = bench::MeasurePackets(database, 7);
    Print(bench::RatioLine("+ 30 thousandth/first (median of #" +
                               std::to_string(1000 - packets.Window + 1) + "-1000 / #1-" +
                               std::to_string(packets.Window) + ")",
                           packets.Thousandth, packets.First, 1.1));
    char memory[160];
    std::snprintf(memory, sizeof memory, "memory per fetched row: %.0f bytes of heap (growth over %d rows)",
                  packets.HeapPerRow, packets.RowsFetched);
    Print(memory);

    const bench::TApplyTimes apply = bench::MeasureApply(chain, settings, 11);
    Print(bench::RatioLine("S v 1000 rows/bare 1000 updates", apply.ApplyUpdates, apply.Floor, 0.5));

    RunStartup();
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    try {
        if (argc == 3 && std::string(argv[1]) == bench::PacketRunOption)
            bench::RunPackets(argv[2]);
        else if (argc == 2 && std::string(argv[1]) == StartupOnlyOption)
            RunStartup();
        else
            Run();
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "tabulon_bench: %s\n", error.Message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tabulon_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
