/*
 * Puts a grid, a navigator and a plain line edit over one client dataset in a new window for each
 * test, and drives them by synthesized clicks and keys. The database file is made on first use and
 * then shared by the rest of the run, so changes applied to it by one test would be seen by the
 * next. SetUp leaves the dataset closed: a test calls Open before it addresses cells. The runtime
 * is started before the first test runs.
 */
#include "DBGridFixture.h"

#include "clx/Application.h"
#include "rtl/Runtime.h"
#include "rtl/SysUtils.h"

#include <QCoreApplication>
#include <QTest>

const std::string &FixtureDatabase()
{
    static const std::string path = [] {
        const std::string file = dbtest::WorkDir() + "/dbgrid.fdb";
        std::string body =
            "CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20),"
            " QTD INTEGER CHECK (QTD >= 0), PRECO NUMERIC(9,2), DATA DATE, FOTO BLOB);\n";
        // The remainder keeps the day within 1..28, valid in January: n = 27 gives 28, n = 28
        // starts again at 1 and n = 45 gives 18.
        for (int n = 1; n <= 45; ++n)
            body += "INSERT INTO ITENS VALUES (" + std::to_string(n) + ", 'Item " + std::to_string(n) + "', " +
                    std::to_string(n) + ", " + std::to_string(n) + ".50, '2020-01-" +
                    std::to_string(1 + n % 28) + "', NULL);\n";
        dbtest::CreateDatabase(file, 1, body);
        return file;
    }();
    return path;
}

void DBGridTest::SetUp()
{
    window = std::make_unique<QWidget>();
    window->resize(640, 400);
    owner = std::make_unique<dbtest::TTestOwner>();
    chain = dbtest::MakeChain(*owner, FixtureDatabase(), "ITENS");
    data = chain.Client;
    source = &dbtest::Make<clx::TDataSource>(*owner, QStringLiteral("DataSource1"));
    source->SetDataSet(data);
    grid = &dbtest::Make<clx::TDBGrid>(*owner, QStringLiteral("DBGrid1"));
    grid->SetDataSource(source);
    navigator = &dbtest::Make<clx::TDBNavigator>(*owner, QStringLiteral("DBNavigator1"));
    navigator->SetDataSource(source);
    grid->Widget()->setParent(window.get());
    grid->SetBounds(QRect(0, 0, 640, 300));
    navigator->Widget()->setParent(window.get());
    navigator->SetBounds(QRect(0, 306, 300, 26));
    elsewhere = new QLineEdit(window.get());
    elsewhere->setGeometry(0, 340, 200, 24);
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window; without the wait, the focus checks and keys of a test
    // could come too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void DBGridTest::TearDown()
{
    // The window deletes the widgets parented to it, so the owner is released first, while the
    // widgets of grid and navigator still exist.
    owner.reset();
    window.reset();
}

void DBGridTest::Open(int packet)
{
    data->SetPacketRecords(packet);
    data->Open();
    View()->setFocus();
    QCoreApplication::processEvents();
}

QModelIndex DBGridTest::Cell(int row, int field) const { return View()->model()->index(row, field); }

void DBGridTest::ClickCell(int row, int field)
{
    const QRect rect = View()->visualRect(Cell(row, field));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void DBGridTest::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = Editor() ? static_cast<QWidget *>(Editor()) : View();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void DBGridTest::Type(const QString &text)
{
    for (const QChar c : text) {
        // Looked up again for each character: the first one may open the editor, which then has to
        // receive the rest.
        QWidget *target = Editor() ? static_cast<QWidget *>(Editor()) : View();
        QTest::keyClicks(target, QString(c));
    }
}

// The runtime comes up as in the program, so that the application object
// and its error display are the real ones.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    static const rtl::TModuleTable modules{rtl::SysUtilsModule, clx::FormsModule};
    rtl::StartRuntime(argc, argv, modules);
    const int result = RUN_ALL_TESTS();
    rtl::Halt(result);
}
