/*
 * Times writing changed names back through the client dataset against the same number of bare
 * updates on an attachment of their own. Each round loads the whole edit table, gives every row a
 * new name, applies the changes, closes the chain and then lets BareUpdates rename the same rows
 * again. The map of written names links the rounds: the next opening compares it with what it
 * reads.
 */
#include "BenchDatabase.h"
#include "ClientFloor.h"
#include "FormChain.h"
#include "Measures.h"
#include "Timing.h"

#include "db/fb/ClientLibrary.h"

#include <map>
#include <unistd.h>

namespace bench {

TApplyTimes MeasureApply(TFormChain &chain, const db::TConnectionSettings &settings, int runs)
{
    const std::string update =
        std::string("UPDATE ") + EditTable + " SET NAME = ? WHERE ID = ? AND NAME = ?";
    const db::fb::TClientApi &api = db::fb::LoadClientLibrary("libfbclient.so.2");
    std::vector<double> apply, floor;
    std::map<int, std::string> written;  // by the last bare updates: each run reads them back
    auto openAll = [&chain, &written] {
        chain.ReadyToOpen();
        chain.Open(EditTable);
        db::TClientDataSet &data = chain.ClientDataSet1;
        // Opening brings only the first 20 rows, so the other 980 are fetched here, outside the
        // timed part.
        while (data.GetNextPacket() > 0) {
        }
        Expect(data.RecordCount() == EditRows, "every row of the edited table is held");
        const int id = chain.FieldIndex("ID");
        const int name = chain.FieldIndex("NAME");
        for (int row = 0; !written.empty() && row < data.RecordCount(); ++row)
            Expect(data.DisplayText(row, name).toStdString() == written[data.Value(row, id).toInt()],
                   "the bare updates changed every row");
    };
    // Round 0 runs in full but is not counted: runs = 11 makes 12 rounds and 11 samples.
    for (int run = 0; run <= runs; ++run) {
        openAll();
        db::TClientDataSet &data = chain.ClientDataSet1;
        const int id = chain.FieldIndex("ID");
        const int name = chain.FieldIndex("NAME");
        std::vector<TTextUpdate> changes;
        const std::string tag = std::to_string(getpid()) + "-" + std::to_string(run);
        for (int row = 0; row < data.RecordCount(); ++row) {
            data.SetRecNo(row);
            const int key = data.Value(row, id).toInt();
            // Process ID and round number keep the names new in each round: process 4321, round 2,
            // key 7 gives "S4321-2-7" here and "F4321-2-7" for the bare update.
            const std::string applied = "S" + tag + "-" + std::to_string(key);
            data.SetFieldText(name, QString::fromStdString(applied));
            changes.push_back({key, "F" + tag + "-" + std::to_string(key), applied});
        }
        data.Post();
        int errors = -1;
        const double applyTime = Time([&] { errors = data.ApplyUpdates(-1); });
        Expect(errors == 0 && !data.HasPendingChanges(), "every change is applied");
        chain.Close();

        db::fb::TAttachment attachment(api, settings.Database, settings.Dpb);
        const double floorTime = Time([&] { BareUpdates(attachment, settings.WriteTpb, update, changes); });
        attachment.Detach();
        for (const TTextUpdate &change : changes)
            written[change.Key] = change.NewText;
        if (run > 0) {
            apply.push_back(applyTime);
            floor.push_back(floorTime);
        }
    }
    // The last round's bare updates have no next round to check them, so this opening does.
    openAll();
    chain.Close();
    return {Median(apply), Median(floor)};
}

} // namespace bench
