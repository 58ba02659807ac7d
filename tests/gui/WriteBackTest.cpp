/*
 * Drives the real form with simulated mouse and key events and checks which grid edits reach the
 * database. SetUp builds a fixture database and opens the ACESSO table through the form, so each
 * test starts with ClientDataSet1 active. EditCell and PostByMoving change rows in the dataset
 * only; Button4 sends them to the database, while Button2 and closing the form drop them.
 * StoredNames disconnects the form before it reads the table, so a test that goes on editing must
 * open the table again.
 */
#include "FixtureDatabase.h"
#include "FormFixture.h"

#include "clx/DBCtrls.h"
#include "clx/DBGrids.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "db/ClientDataSet.h"
#include "db/SQLConnection.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

namespace {

// Grid column and dataset field numbers at once: the tests pass them both to the grid's model and
// to DisplayText.
constexpr int fCodigo = 0, fNome = 1;

// Row edits made in the real data grid, written back with "S v" or dropped.
class WriteBackTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        database_ = CreateFixtureDatabase(QStringLiteral("gui_writeback"));
        UseDatabase(database_);
        Form()->ComboBox1->SetText(QStringLiteral("ACESSO"));
        Click(Form()->Button1);
        // A fatal failure here makes the test framework skip the test body, so no test edits a
        // closed dataset.
        ASSERT_TRUE(Form()->ClientDataSet1->Active());
    }

    static void Click(clx::TButton *button)
    {
        QTest::mouseClick(static_cast<QPushButton *>(button->Widget()), Qt::LeftButton);
    }

    QTableView *Grid() const { return Form()->DBGrid1->View(); }

    // Types a cell's new text and moves to the next row, which posts the edit.
    void EditCell(int row, int field, const QString &text)
    {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, field));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(Grid(), Qt::Key_F2);
        QLineEdit *editor = Form()->DBGrid1->InplaceEditor();
        // ASSERT_NE returns from EditCell only; the calling test goes on with its next step.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // With the old text selected, typing replaces it, but an empty string would send no key at
        // all and leave it there. Delete clears the cell instead.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        // Return hands the text to the field but leaves the row in edit, so several cells of one
        // row can be filled before PostByMoving posts it.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void PostByMoving() { QTest::keyClick(Grid(), Qt::Key_Down); }

    // The names of rows 1 to 4 as another connection sees them, after the form let go of the file.
    QString StoredNames()
    {
        Form()->IbDataBase1->SetConnected(false);
        // The brackets show where each name ends, since simplified() turns line ends and runs of
        // blanks into single spaces: four rows come back as one line such as "<Nome 1> <Nome 2>
        // <Nome 3> <Nome 4>".
        return Isql(database_, QStringLiteral("SET HEADING OFF; SELECT '<' || NOME || '>' FROM ACESSO "
                                              "WHERE CODIGO <= 4 ORDER BY CODIGO;"))
            .simplified();
    }

    QString database_;
};

// Grid rows count from 0 and codes from 1, so row 0 holds code 1. Row 1 is refused between two
// good edits, which shows that one refusal neither undoes the row before it nor stops the row
// after it.
TEST_F(WriteBackTest, SvWritesTheEditsAndARefusedOneStaysPendingWithoutAMessage)
{
    EditCell(0, fNome, QStringLiteral("Primeiro"));
    PostByMoving();
    EditCell(1, fCodigo, QString());  // NULL in the primary key: the database refuses it
    PostByMoving();
    EditCell(3, fNome, QStringLiteral("Quarto"));  // still in edit when "S v" is pressed
    // Nothing has posted row 3 yet, so "Quarto" can reach the table only if Button4 posts the open
    // edit first.
    EXPECT_EQ(Form()->ClientDataSet1->State(), db::TDataSetState::dsEdit);

    MessageBoxCatcher box;
    Click(Form()->Button4);
    box.ExpectNone();
    EXPECT_TRUE(Form()->ClientDataSet1->HasPendingChanges());
    EXPECT_EQ(Form()->ClientDataSet1->RowStatus(1), db::TUpdateStatus::usModified);
    // With no message box, the row itself carries the reason for the refusal, and the grid marks
    // it with "!" in the indicator column.
    EXPECT_FALSE(Form()->ClientDataSet1->RowError(1).isEmpty());
    EXPECT_EQ(Form()->ClientDataSet1->RowStatus(0), db::TUpdateStatus::usUnmodified);
    EXPECT_TRUE(Form()->DBGrid1->IndicatorText(1).contains(QLatin1Char('!')));

    EXPECT_EQ(StoredNames(), QStringLiteral("<Primeiro> <Nome 2> <Nome 3> <Quarto>"));
}

TEST_F(WriteBackTest, FecharAndClosingTheWindowDropPendingEdits)
{
    EditCell(0, fNome, QStringLiteral("Perdido"));
    PostByMoving();
    // One edit is posted but unwritten and this one is still open, so closing has to drop both
    // kinds.
    EditCell(2, fNome, QStringLiteral("Em edicao"));
    Click(Form()->Button2);
    EXPECT_FALSE(Form()->ClientDataSet1->Active());
    EXPECT_EQ(StoredNames(), QStringLiteral("<Nome 1> <Nome 2> <Nome 3> <Nome 4>"));

    // StoredNames has cut the connection, so the table is opened again before the second half.
    Click(Form()->Button1);
    EditCell(0, fNome, QStringLiteral("Perdido"));
    PostByMoving();
    // FormClose takes the action by reference; the value must come back unchanged.
    clx::TCloseAction action = clx::TCloseAction::caHide;
    Form()->FormClose(Form(), action);
    EXPECT_EQ(action, clx::TCloseAction::caHide);
    EXPECT_FALSE(Form()->IbDataBase1->Connected());
    EXPECT_EQ(StoredNames(), QStringLiteral("<Nome 1> <Nome 2> <Nome 3> <Nome 4>"));
}

TEST_F(WriteBackTest, ARowInsertedBySvIsNotFetchedAgainByMais30)
{
    Form()->DBNavigator1->Button(clx::nbInsert)->click();
    // Insert puts the new row at the current position, here the top, so both cells are typed into
    // row 0 and posted together.
    EditCell(0, fCodigo, QStringLiteral("100"));
    EditCell(0, fNome, QStringLiteral("Novo"));
    PostByMoving();
    MessageBoxCatcher box;
    Click(Form()->Button4);
    ASSERT_FALSE(Form()->ClientDataSet1->HasPendingChanges()) << Form()->ClientDataSet1->RowError(0).toStdString();
    Click(Form()->Button3);
    Click(Form()->Button3);
    box.ExpectNone();

    db::TClientDataSet *rows = Form()->ClientDataSet1;
    // One of the 46 rows is the new one, which leaves 45 others. If a fetch brought code 100 in
    // again, the row count and the tally below would both be one too high.
    ASSERT_EQ(rows->RecordCount(), 46);
    int shown = 0;
    for (int row = 0; row < rows->RecordCount(); ++row)
        shown += rows->DisplayText(row, fCodigo) == QLatin1String("100") ? 1 : 0;
    EXPECT_EQ(shown, 1);
    Form()->IbDataBase1->SetConnected(false);
    EXPECT_EQ(Isql(database_, QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM ACESSO WHERE CODIGO = 100;"))
                  .simplified(),
              QStringLiteral("1"));
}

TEST_F(WriteBackTest, SvKeepsATextTheFieldRefusesInItsCellAndShowsWhy)
{
    const QRect cell = Grid()->visualRect(Grid()->model()->index(3, fCodigo));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // Typing on a selected cell opens the editor with that character. No Return follows, so "x" is
    // in the editor only and the field has not yet been asked to take it.
    QTest::keyClick(Grid(), Qt::Key_X);
    ASSERT_NE(Form()->DBGrid1->InplaceEditor(), nullptr);

    // The refusal is shown once, when the click takes the focus from the
    // editor; the click itself is not carried out, here or on "+ 30".
    QWidget *window = Form()->Widget();
    for (clx::TButton *button : {Form()->Button4, Form()->Button3}) {
        // The message box of the previous pass took the activation. The editor must have the
        // application's focus again, or the click would take no focus from it and no refusal would
        // show.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_EQ(QApplication::focusWidget(), Form()->DBGrid1->InplaceEditor()) << button->Name().toStdString();
        MessageBoxCatcher box;
        Click(button);
        EXPECT_TRUE(box.Text().contains(QStringLiteral("not a valid integer")));
        EXPECT_EQ(box.Count(), 1) << button->Name().toStdString();
        ASSERT_NE(Form()->DBGrid1->InplaceEditor(), nullptr);
        EXPECT_EQ(Form()->DBGrid1->InplaceEditor()->text(), QStringLiteral("x"));
        // The window's own focusWidget() is asked because it remembers the focused child even
        // while the window is not active, as may be the case just after a box closes.
        EXPECT_EQ(window->focusWidget(), Form()->DBGrid1->InplaceEditor());
        EXPECT_EQ(Form()->ClientDataSet1->State(), db::TDataSetState::dsEdit);
        // Still the 20 rows first loaded: the refused click on Button3 fetched nothing.
        EXPECT_EQ(Form()->ClientDataSet1->RecordCount(), 20);
        EXPECT_FALSE(Form()->ClientDataSet1->HasPendingChanges());
    }
    {
        // So is a change of focus by the keyboard.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        MessageBoxCatcher box;
        Form()->Button3->Widget()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box.Count(), 1);
        EXPECT_EQ(window->focusWidget(), Form()->DBGrid1->InplaceEditor());
    }
    EXPECT_EQ(Form()->DBGrid1->InplaceEditor()->text(), QStringLiteral("x"));

    // With a valid number in the same editor, one click on Button4 moves the focus, posts the row
    // and writes it.
    Form()->DBGrid1->InplaceEditor()->setText(QStringLiteral("400"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Click(Form()->Button4);
    EXPECT_FALSE(Form()->ClientDataSet1->HasPendingChanges());
    EXPECT_EQ(Form()->ClientDataSet1->DisplayText(3, fCodigo), QStringLiteral("400"));
}

// Button4 has to be harmless when there is nothing to post or write.
TEST_F(WriteBackTest, SvWithNothingChangedShowsNothing)
{
    MessageBoxCatcher box;
    Click(Form()->Button4);
    box.ExpectNone();
    EXPECT_FALSE(Form()->ClientDataSet1->HasPendingChanges());
}

} // namespace
