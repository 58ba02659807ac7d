#include "BenchDatabase.h"
#include "FormChain.h"
#include "Measures.h"
#include "Timing.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>

namespace bench {
namespace {

constexpr int PacketRows = 20;
constexpr int Packets = 1000;
// The client library reads rows from the server in batches of a few packets,
// and the server pauses briefly every thousand rows or so: a single "+ 30"
// either waits on the network or not. Each end is a window of packets spanning
// several batches, taken at its median packet.
constexpr int Window = 50;

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

} // namespace

void RunPackets(const std::string &database)
{
    TFormChain chain(database);
    chain.IbDataBase1.Open();
    chain.Open(LargeTable);
    const double heapBefore = HeapInUse();
    std::vector<double> times;
    for (int packet = 0; packet < Packets; ++packet) {
        int count = 0;
        times.push_back(Time([&] { count = chain.ClientDataSet1.GetNextPacket(); }));
        Expect(count == PacketRows, "every packet holds 20 rows");
    }
    std::printf("heap %.0f\ntimes", HeapInUse() - heapBefore);
    for (double time : times)
        std::printf(" %.6f", time);
    std::printf("\n");
    chain.Close();
}

TPacketTimes MeasurePackets(const std::string &database, int runs)
{
    std::vector<double> first, thousandth, heap;
    // The first run warms the server's cache and is not counted.
    for (int run = 0; run <= runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QString::fromLatin1(PacketRunOption), QString::fromStdString(database)});
        if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw std::runtime_error("a packet run failed");
        std::vector<double> times;
        double grown = -1;
        for (const QString &line : QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.isEmpty())
                continue;
            const QString key = fields.takeFirst();
            if (key == QLatin1String("heap") && fields.size() == 1)
                grown = fields[0].toDouble();
            else if (key == QLatin1String("times"))
                for (const QString &field : fields)
                    times.push_back(field.toDouble());
        }
        if (times.size() != size_t(Packets) || grown < 0)
            throw std::runtime_error("a packet run reported no times");
        if (run == 0)
            continue;
        first.push_back(Median({times.begin(), times.begin() + Window}));
        thousandth.push_back(Median({times.end() - Window, times.end()}));
        heap.push_back(grown / (Packets * PacketRows));
    }
    TPacketTimes result;
    result.Window = Window;
    result.First = Median(first);
    result.Thousandth = Median(thousandth);
    result.HeapPerRow = Median(heap);
    result.RowsFetched = Packets * PacketRows;
    return result;
}

} // namespace bench
