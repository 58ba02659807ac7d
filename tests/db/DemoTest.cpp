/*
 * Runs the script that makes the demo database and checks its contents through the same component
 * chain the other tests use. The steps build on each other: a change applied after the first run
 * must survive the second, and the chain is closed before another connection reads the file.
 */
#include "DbTestSupport.h"

#include "rtl/Strings.h"

#include <QFileInfo>
#include <cstdlib>

using namespace dbtest;

namespace {

TEST(DemoDatabase, HoldsWhatTheWindowIsShownWithAndIsMadeOnlyOnce)
{
    // WorkDir does not make the data subdirectory, so the script has to.
    const std::string database = WorkDir() + "/data/demo.fdb";
    const std::string command = "\"" + std::string(std::getenv("DEMO_DB_SCRIPT")) + "\" \"" + database + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);

    TTestOwner owner;
    TChain chain = MakeChain(owner, database, "ACESSO");
    rtl::TStringList names;
    chain.Connection->GetTableNames(names, false);
    EXPECT_EQ(names.ToList(), (QStringList{"ACESSO", "ACESSO_ATIVO", "CIDADE", "HISTORICO"}));

    chain.Client->Open();
    // Packets hold 20 records by default: 20 on opening, then 20 and 5, which makes 45 rows in the
    // table.
    EXPECT_EQ(chain.Client->RecordCount(), 20);
    EXPECT_EQ(chain.Table->FieldDefs().Count(), 13);
    EXPECT_EQ(chain.Table->IndexDefs().Count(), 4);
    EXPECT_EQ(chain.Client->GetNextPacket(), 20);
    EXPECT_EQ(chain.Client->GetNextPacket(), 5);
    // There is no Post before ApplyUpdates, which has to take in the edit still open on the
    // current row.
    chain.Client->SetFieldText(1, QStringLiteral("Changed"));
    EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0);
    chain.Client->Close();
    chain.Connection->Close();

    // A second run leaves the existing file, and the change in it, alone.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Select(database, "SELECT NOME FROM ACESSO WHERE CODIGO = 1"),
              (TRows{{"Changed"}}));

    // Text columns hold characters, not bytes: forty letters of Portuguese fit a VARCHAR(40).
    {
        TLocale locale("C.UTF-8");
        const QString name = QString::fromUtf8("Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o de Ara\xC3\xBAjo "
                                               "Guimar\xC3\xA3""es Le\xC3\xA3os");
        // Six of the 40 letters take two bytes in UTF-8, so the name is 46 bytes long and would
        // not fit if the column counted bytes.
        ASSERT_EQ(name.size(), 40);
        chain.Client->Open();
        chain.Client->SetFieldText(1, name);
        EXPECT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(0).toStdString();
        chain.Client->Close();
        chain.Connection->Close();
        EXPECT_EQ(Select(database, "SELECT NOME, CHAR_LENGTH(NOME) FROM ACESSO WHERE CODIGO = 1"),
                  (TRows{{name, "40"}}));
    }
    for (const char *table : {"CIDADE", "HISTORICO"}) {
        chain.Table->SetTableName(table);
        chain.Client->Open();
        // Fewer rows than a packet means the first fetch reached the end of the table, and the
        // source table is then expected to be closed already.
        EXPECT_LT(chain.Client->RecordCount(), 20) << table;
        EXPECT_FALSE(chain.Table->Active());
        chain.Client->Close();
    }
}

} // namespace
