// Editing in the data grid: the row's edit starts with the first key, a cell's
// text reaches the row on Return, moving to another row posts it, Escape
// cancels, and text the field refuses stays in the cell editor.
#include "DBGridFixture.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTest>

using db::TDataSetState;
using db::TUpdateStatus;

TEST_F(DBGridTest, TypingStartsTheEditReturnKeepsItAndAnotherRowPostsIt)
{
    Open();
    ClickCell(2, fNome);
    ASSERT_EQ(data->RecNo(), 2);
    EXPECT_EQ(grid->IndicatorText(2), QStringLiteral("\u25B6"));

    Type(QStringLiteral("Novo"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("Novo"));  // the first key replaced the old text
    EXPECT_EQ(State(), TDataSetState::dsEdit);
    EXPECT_EQ(grid->IndicatorText(2), QStringLiteral("\u270E"));

    Key(Qt::Key_Return);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsEdit);
    EXPECT_EQ(data->DisplayText(2, fNome), QStringLiteral("Novo"));
    // Return puts the text into the row's edit buffer only. The row counts as modified once it is
    // posted, here by moving down.
    EXPECT_EQ(data->RowStatus(2), TUpdateStatus::usUnmodified);

    Key(Qt::Key_Down);
    EXPECT_EQ(data->RecNo(), 3);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    EXPECT_EQ(data->RowStatus(2), TUpdateStatus::usModified);
    EXPECT_EQ(View()->model()->data(Cell(2, fNome)).toString(), QStringLiteral("Novo"));
}

TEST_F(DBGridTest, ClickingAnotherRowPostsTheCellBeingTyped)
{
    Open();
    ClickCell(1, fQtd);
    Type(QStringLiteral("77"));
    // The click has to write the editor's text, post row 1 and then move, in that order, or the 77
    // would be lost.
    ClickCell(4, fNome);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(data->RecNo(), 4);
    EXPECT_EQ(data->RowStatus(1), TUpdateStatus::usModified);
    EXPECT_EQ(data->DisplayText(1, fQtd), QStringLiteral("77"));
}

TEST_F(DBGridTest, F2EditsTheTextInPlaceTabWritesItAndEscapeCancelsTheRow)
{
    Open();
    ClickCell(0, fQtd);
    // Kept to show that leaving QTD with Tab and then editing PRECO changes nothing there after
    // the cancel.
    const QString price = data->DisplayText(0, fPreco);
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("1"));
    // F2 opens the editor with its text selected. End drops the selection, so the 7 is added to
    // the 1 and gives 17 instead of replacing it.
    Key(Qt::Key_End);
    Type(QStringLiteral("7"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid->SelectedIndex(), int(fPreco));
    EXPECT_EQ(data->DisplayText(0, fQtd), QStringLiteral("17"));

    Key(Qt::Key_F2);
    Type(QStringLiteral("9"));
    // A single Escape closes the editor and cancels the whole row, so QTD, already written as 17
    // by Tab, also returns to 1.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    EXPECT_EQ(data->DisplayText(0, fQtd), QStringLiteral("1"));
    EXPECT_EQ(data->DisplayText(0, fPreco), price);
    EXPECT_FALSE(data->HasPendingChanges());
}

TEST_F(DBGridTest, TabHomeEndAndControlHomeEndMoveThroughCellsAndFetchedRows)
{
    Open();
    ClickCell(3, fNome);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->SelectedIndex(), int(fQtd));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(grid->SelectedIndex(), int(fNome));
    Key(Qt::Key_End);
    EXPECT_EQ(grid->SelectedIndex(), int(fFoto));
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->SelectedIndex(), int(fId));
    // Tab, Home and End without Control change only the column, never the row.
    EXPECT_EQ(data->RecNo(), 3);

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(data->RecNo(), 19);  // the last row fetched, nothing more is fetched
    EXPECT_EQ(data->RecordCount(), 20);
    EXPECT_EQ(View()->currentIndex().row(), 19);
    // Control with End changes only the row: the column stays at the first field, where Home had
    // left it.
    EXPECT_EQ(grid->SelectedIndex(), int(fId));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(data->RecNo(), 0);
    EXPECT_EQ(View()->currentIndex().row(), 0);
}

struct RefusedText {
    ItemField Field;
    const char *Text;
};

// GoogleTest finds this by argument type and prints the refused text in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const RefusedText &refused, std::ostream *out) { *out << refused.Text; }

class DBGridRefusedTextTest : public DBGridTest, public ::testing::WithParamInterface<RefusedText> {};

// Every way off the cell meets the same refusal, and the typed text survives each.
TEST_P(DBGridRefusedTextTest, ShowsTheErrorAndKeepsTheRowInEditWithTheText)
{
    const QString text = QString::fromUtf8(GetParam().Text);
    const int field = GetParam().Field;
    Open();
    ClickCell(4, field);
    const QString before = data->DisplayText(4, field);
    Type(text);
    ASSERT_NE(Editor(), nullptr);

    // A fatal assertion in here leaves only the lambda, not the test. The trace adds the way of
    // leaving the cell to any failure message.
    const auto expectRefused = [&](const char *how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(State(), TDataSetState::dsEdit);
        EXPECT_EQ(data->RecNo(), 4);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->text(), text);
        EXPECT_EQ(View()->currentIndex(), Cell(4, field));
    };
    {
        // Set up before the key press, and once per block, so each answerer sees only the box
        // raised by its own step.
        BoxAnswerer box;
        Key(Qt::Key_Return);
        ASSERT_TRUE(box.Seen());
        EXPECT_TRUE(box.Seen()->Critical);
        EXPECT_TRUE(box.Seen()->Text.contains(text)) << box.Seen()->Text.toStdString();
        expectRefused("Return");
    }
    {
        BoxAnswerer box;
        Key(Qt::Key_Down);
        EXPECT_TRUE(box.Seen());
        expectRefused("Down");
    }
    {
        BoxAnswerer box;
        ClickCell(7, fNome);
        EXPECT_TRUE(box.Seen());
        expectRefused("click on another row");
    }
    {
        BoxAnswerer box;
        QHeaderView *indicator = View()->verticalHeader();
        // The position is relative to the viewport, so it allows for scrolling. Adding half the
        // height aims at the middle of row 7, away from the borders where a click could start a
        // resize.
        const int middle = indicator->sectionViewportPosition(7) + indicator->sectionSize(7) / 2;
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, middle));
        EXPECT_TRUE(box.Seen());
        expectRefused("click on another row's indicator");
    }
    {
        BoxAnswerer box;
        navigator->Button(clx::nbNext)->click();
        EXPECT_TRUE(box.Seen());
        expectRefused("navigator");
    }
    // Escape is the one way out that needs no valid text: it drops the edit and brings back the
    // old value.
    Key(Qt::Key_Escape);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    EXPECT_EQ(data->DisplayText(4, field), before);
}

// The texts fail in different ways: 12a is no number, 99999999999 has only digits but is still
// refused, 1,2,3 has too many separators, 2021-02-30 is well formed but no such day exists, and
// ontem is not a date at all.
INSTANTIATE_TEST_SUITE_P(Fields, DBGridRefusedTextTest,
                         ::testing::Values(RefusedText{fQtd, "12a"}, RefusedText{fQtd, "99999999999"},
                                           RefusedText{fPreco, "1,2,3"}, RefusedText{fData, "2021-02-30"},
                                           RefusedText{fData, "ontem"}));

TEST_F(DBGridTest, AnEmptiedCellIsNull)
{
    Open();
    ClickCell(5, fQtd);
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);  // the editor opens with its text selected
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->text().isEmpty());
    Key(Qt::Key_Return);
    // An invalid QVariant stands for NULL, so the emptied cell is neither zero nor an empty
    // string. This is checked before the post and again after it.
    EXPECT_FALSE(data->Value(5, fQtd).isValid());
    Key(Qt::Key_Up);
    EXPECT_EQ(data->RowStatus(5), TUpdateStatus::usModified);
    EXPECT_FALSE(data->Value(5, fQtd).isValid());
    EXPECT_EQ(View()->model()->data(Cell(5, fQtd)).toString(), QString());
}

TEST_F(DBGridTest, AFieldThatCannotBeEditedOpensNoEditor)
{
    Open();
    ClickCell(1, fFoto);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Editor(), nullptr);
    Key(Qt::Key_F2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    // The model withholds the editable flag from this field alone, so the view refuses both typing
    // and F2 while NOME in the same row stays editable.
    EXPECT_FALSE(View()->model()->flags(Cell(1, fFoto)) & Qt::ItemIsEditable);
    EXPECT_TRUE(View()->model()->flags(Cell(1, fNome)) & Qt::ItemIsEditable);
}

TEST_F(DBGridTest, WithoutAutoEditTypingDoesNotStartAnEdit)
{
    // Turns off only the implicit start of an edit: with the dataset in browse, a key neither
    // opens an editor nor changes the state.
    source->SetAutoEdit(false);
    Open();
    ClickCell(1, fNome);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);

    navigator->Button(clx::nbEdit)->click();  // an explicit edit still allows typing
    Type(QStringLiteral("y"));
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_Return);
    EXPECT_EQ(data->DisplayText(1, fNome), QStringLiteral("y"));
}

TEST_F(DBGridTest, TheNavigatorPostsTheTextStillInTheCellEditor)
{
    Open();
    ClickCell(7, fNome);
    Type(QStringLiteral("Via navegador"));
    ASSERT_NE(Editor(), nullptr);
    // The text has not reached the row yet, so the button must first make the grid write it and
    // only then post, or the old name would be kept.
    navigator->Button(clx::nbPost)->click();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    EXPECT_EQ(data->RowStatus(7), TUpdateStatus::usModified);
    EXPECT_EQ(data->DisplayText(7, fNome), QStringLiteral("Via navegador"));
}

TEST_F(DBGridTest, ANewRowLeftUntouchedIsDroppedWhenTheFocusLeavesTheGrid)
{
    Open();
    ClickCell(2, fNome);
    Key(Qt::Key_Insert);
    EXPECT_EQ(State(), TDataSetState::dsInsert);
    // The new row is counted at once, 21 instead of 20, and takes position 2, pushing the old row
    // there down.
    EXPECT_EQ(data->RecordCount(), 21);
    EXPECT_EQ(grid->IndicatorText(2), QStringLiteral("*"));
    elsewhere->setFocus();
    EXPECT_EQ(State(), TDataSetState::dsBrowse);
    EXPECT_EQ(data->RecordCount(), 20);
    EXPECT_EQ(View()->model()->rowCount(), 20);

    // One the user typed into stays, with the text still in the cell editor.
    View()->setFocus();
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Novo"));
    elsewhere->setFocus();
    // Losing the focus writes the text into the row and closes the editor, but does not post: the
    // row stays in insert state.
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), TDataSetState::dsInsert);
    EXPECT_EQ(data->RecordCount(), 21);
    EXPECT_EQ(data->DisplayText(2, fNome), QStringLiteral("Novo"));
}
