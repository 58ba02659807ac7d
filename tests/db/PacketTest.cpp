/*
 * Reads tables of chosen sizes through the client dataset, 20 rows a packet, and checks how many
 * rows arrive, in what order, and when the table behind the provider closes. A packet shorter than
 * 20 tells the provider that the table is exhausted; a full one does not, so an exact multiple of
 * 20 takes one more, empty packet to find out. The database is built once and shared: N25 is the
 * one table a test writes to, and the packet cases leave it out, so the order of the tests does
 * not matter.
 */
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"

using namespace dbtest;

namespace {

class PacketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = WorkDir() + "/packets.fdb";
        std::string body;
        for (int rows : {0, 19, 20, 25, 40, 45}) {
            const std::string table = "N" + std::to_string(rows);
            body += "CREATE TABLE " + table + " (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n";
            body += "COMMIT;\nSET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
                    "  WHILE (I <= " + std::to_string(rows) + ") DO BEGIN\n"
                    "    INSERT INTO " + table + " VALUES (:I, 'Linha ' || :I); I = I + 1; END\n"
                    "END^\nSET TERM ; ^\n";
        }
        CreateDatabase(database_, 1, body);
    }
    static inline std::string database_;
    TTestOwner owner_;
};

// Each step: the rows a packet brings, and whether the table is open after it.
struct TPacketCase {
    int Rows;
    std::vector<std::pair<int, bool>> Steps;  // the first step is the open
};

TEST_F(PacketTest, ServesPacketsAndClosesTheTableAfterAShortOne)
{
    // For 45 rows: 20 on open and 20 more leave the table open, the 5 that follow close it, and a
    // further request brings 0 without an error.
    const TPacketCase cases[] = {
        {0, {{0, false}, {0, false}}},
        {19, {{19, false}, {0, false}}},
        {20, {{20, true}, {0, false}, {0, false}}},
        {40, {{20, true}, {20, true}, {0, false}, {0, false}}},
        {45, {{20, true}, {20, true}, {5, false}, {0, false}}},
    };
    for (const TPacketCase &c : cases) {
        SCOPED_TRACE("table of " + std::to_string(c.Rows) + " rows");
        TTestOwner owner;
        TChain chain = MakeChain(owner, database_, "N" + std::to_string(c.Rows));
        int held = 0;
        for (size_t step = 0; step < c.Steps.size(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step == 0) {
                chain.Client->Open();
                EXPECT_EQ(chain.Client->RecordCount(), c.Steps[0].first);
            } else {
                EXPECT_EQ(chain.Client->GetNextPacket(), c.Steps[step].first);
            }
            held += c.Steps[step].first;
            EXPECT_EQ(chain.Client->RecordCount(), held);
            EXPECT_EQ(chain.Table->Active(), c.Steps[step].second);
            // Index definitions exist exactly while the table is open.
            EXPECT_EQ(chain.Table->IndexDefs().Count(), c.Steps[step].second ? 1 : 0);
            EXPECT_EQ(chain.Table->FieldDefs().Count(), 2);
        }
        EXPECT_EQ(held, c.Rows);
        // IDs run from 1 without a gap, so row n must show n + 1: nothing is skipped or repeated
        // at a packet's edge.
        for (int row = 0; row < held; ++row)
            ASSERT_EQ(chain.Client->DisplayText(row, 0), QString::number(row + 1));
    }
}

TEST_F(PacketTest, LaterPacketsContinueTheTableAsItWasOpenedNotTheRowsWrittenSince)
{
    TChain chain = MakeChain(owner_, database_, "N25");
    chain.Client->Open();
    chain.Client->Append();
    chain.Client->SetFieldText(0, QStringLiteral("100"));
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0);
    // Rows 2 and 22 change in the database; only the one not yet fetched would show it.
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(1, QStringLiteral("mudou"));
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0);
    chain.Connection->ExecuteDirect("UPDATE N25 SET NOME = 'outro' WHERE ID = 22");

    // ID 100 sorts after 25, so a query run afresh would bring it as a sixth row. The count is 20
    // + 1 appended + 5 = 26.
    EXPECT_EQ(chain.Client->GetNextPacket(), 5);
    EXPECT_EQ(chain.Client->RecordCount(), 26);
    int hundreds = 0;
    for (int row = 0; row < chain.Client->RecordCount(); ++row)
        hundreds += chain.Client->DisplayText(row, 0) == QLatin1String("100") ? 1 : 0;
    EXPECT_EQ(hundreds, 1);
    // The appended row sits at index 20, between the packets, so index 22 is ID 22; it shows the
    // value from before the update.
    EXPECT_EQ(chain.Client->DisplayText(22, 1), QStringLiteral("Linha 22"));
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM N25"), (TRows{{"26"}}));
    EXPECT_EQ(Select(database_, "SELECT NOME FROM N25 WHERE ID IN (2, 22) ORDER BY ID"),
              (TRows{{"mudou"}, {"outro"}}));
}

TEST_F(PacketTest, ClosingDropsRowsAndResetsTheProvider)
{
    TChain chain = MakeChain(owner_, database_, "N45");
    chain.Client->Open();
    EXPECT_TRUE(chain.Table->Active());
    chain.Client->Close();
    // The 45 rows were not used up, so it is the close that shuts the table.
    EXPECT_FALSE(chain.Table->Active());
    EXPECT_EQ(chain.Client->RecordCount(), 0);
    EXPECT_EQ(chain.Table->FieldDefs().Count(), 2);
    chain.Client->Open();  // starts from the first row again
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    EXPECT_EQ(chain.Client->DisplayText(0, 1), QStringLiteral("Linha 1"));
}

TEST_F(PacketTest, NoPacketRepeatsRowsAfterTheTableWasClosedBehindTheProvider)
{
    TChain chain = MakeChain(owner_, database_, "N45");
    chain.Client->Open();
    chain.Connection->Close();  // closes the table with it
    EXPECT_FALSE(chain.Table->Active());
    // Asked twice because the refusal must last: a second call that reopened the table would fetch
    // IDs 1 to 20 again.
    EXPECT_THROW(chain.Client->GetNextPacket(), rtl::EDatabaseError);
    EXPECT_THROW(chain.Client->GetNextPacket(), rtl::EDatabaseError);
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    chain.Client->Refresh();  // reading from the start again is fine
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    EXPECT_EQ(chain.Client->GetNextPacket(), 20);
    EXPECT_EQ(chain.Client->DisplayText(39, 0), QStringLiteral("40"));
}

// 19 rows make a short packet, which would close a table the provider had opened itself; one that
// was already open is left alone, by the packet and by the close.
TEST_F(PacketTest, TableOpenedByItsOwnerStaysOpen)
{
    TChain chain = MakeChain(owner_, database_, "N19");
    chain.Table->Open();
    chain.Client->Open();
    EXPECT_EQ(chain.Client->RecordCount(), 19);
    EXPECT_TRUE(chain.Table->Active());
    chain.Client->Close();
    EXPECT_TRUE(chain.Table->Active());
}

TEST_F(PacketTest, ClosedDatasetRefusesPacketsAndWriteBack)
{
    TChain chain = MakeChain(owner_, database_, "N45");
    const QString expected = QStringLiteral("ClientDataSet1: Cannot perform this operation on a closed dataset");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                chain.Client->GetNextPacket();
            else
                chain.Client->ApplyUpdates(-1);
            FAIL();
        } catch (const rtl::EDatabaseError &error) {
            EXPECT_EQ(error.Message(), expected);
        }
    }
    // Both calls are refused before a connection is made.
    EXPECT_FALSE(chain.Connection->Connected());
}

TEST_F(PacketTest, MissingProviderIsAClearError)
{
    TChain chain = MakeChain(owner_, database_, "N45");
    chain.Client->SetProviderName(QStringLiteral("NoSuchProvider"));
    EXPECT_THROW(chain.Client->Open(), rtl::EDatabaseError);
    EXPECT_FALSE(chain.Client->Active());
}

} // namespace
