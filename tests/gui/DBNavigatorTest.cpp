// The navigator: each button enabled only where it can act, the delete
// confirmation, and a refresh that would drop pending changes refused.
#include "DBGridFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

using clx::TNavigateBtn;
using db::TDataSetState;

namespace {

// Enabled() indexes this by the button's number, so the order must be that of TNavigateBtn, with a
// name for each number below NavigateBtnCount.
const char *const buttonNames[] = {"first", "prior", "next", "last", "insert",
                                   "delete", "edit", "post", "cancel", "refresh"};

} // namespace

class DBNavigatorTest : public DBGridTest {
protected:
    // click() does nothing on a disabled button, so a press that could not act shows only in the
    // expectations after it.
    void Press(TNavigateBtn button) { navigator->Button(button)->click(); }
    // The enabled buttons, by name, in button order.
    QString Enabled() const
    {
        QStringList names;
        for (int button = 0; button < clx::NavigateBtnCount; ++button)
            if (navigator->Button(TNavigateBtn(button))->isEnabled())
                names << QLatin1String(buttonNames[button]);
        return names.join(QLatin1Char(' '));
    }
};

TEST_F(DBNavigatorTest, EnablesEachButtonOnlyWhereItCanAct)
{
    EXPECT_EQ(Enabled(), QString()) << "closed";
    Open();
    EXPECT_EQ(Enabled(), QStringLiteral("next last insert delete edit refresh")) << "first row";
    Press(clx::nbNext);
    EXPECT_EQ(data->RecNo(), 1);
    EXPECT_EQ(Enabled(), QStringLiteral("first prior next last insert delete edit refresh")) << "inner row";
    // RecNo counts from 0 and Last stops at the end of the packet read: 20 rows give 19, not 44
    // for the table's 45 rows.
    Press(clx::nbLast);
    EXPECT_EQ(data->RecNo(), 19);
    EXPECT_EQ(Enabled(), QStringLiteral("first prior insert delete edit refresh")) << "last row";
    Press(clx::nbEdit);
    EXPECT_EQ(State(), TDataSetState::dsEdit);
    EXPECT_EQ(Enabled(), QStringLiteral("first prior insert delete post cancel")) << "editing";
    Press(clx::nbCancel);
    Press(clx::nbFirst);
    EXPECT_EQ(data->RecNo(), 0);
    // Inserting on the first row puts the new row in front of it, so first and prior stay
    // disabled. The row counts at once, 20 becoming 21, until Cancel takes it away again.
    Press(clx::nbInsert);
    EXPECT_EQ(State(), TDataSetState::dsInsert);
    EXPECT_EQ(data->RecordCount(), 21);
    EXPECT_EQ(Enabled(), QStringLiteral("next last insert delete post cancel")) << "inserting";
    Press(clx::nbCancel);
    EXPECT_EQ(data->RecordCount(), 20);
    EXPECT_EQ(State(), TDataSetState::dsBrowse);

    data->Close();
    EXPECT_EQ(Enabled(), QString()) << "closed again";
}

TEST_F(DBNavigatorTest, AnEmptyDatasetOffersOnlyInsertAndRefresh)
{
    Open();
    // The loop ends only because each Delete lowers RecordCount, which starts at 20 with Open's
    // default packet.
    while (data->RecordCount() > 0)  // pending deletions: nothing reaches the database
        data->Delete();
    EXPECT_EQ(Enabled(), QStringLiteral("insert refresh"));
    Press(clx::nbInsert);
    // The new row is the only one, so the four moving buttons have nowhere to go and stay
    // disabled.
    EXPECT_EQ(Enabled(), QStringLiteral("insert delete post cancel"));
}

// One case: whether the navigator is told to ask, the button that answers the box, and whether the
// row must be gone afterwards. With Confirm false no box is expected and Button plays no part.
struct DeleteAnswer {
    bool Confirm;
    int Button;
    bool Deleted;
};

// Gives googletest a readable text for the parameter in place of its raw bytes. It is found by
// argument-dependent lookup, so it must stay in the namespace of DeleteAnswer.
void PrintTo(const DeleteAnswer &answer, std::ostream *out)
{
    *out << (answer.Confirm ? "confirm, button " : "no confirmation, button ") << answer.Button;
}

class DBNavigatorDeleteTest : public DBNavigatorTest, public ::testing::WithParamInterface<DeleteAnswer> {};

TEST_P(DBNavigatorDeleteTest, AsksBeforeDeletingWhenConfirmDeleteIsOn)
{
    const DeleteAnswer answer = GetParam();
    navigator->SetConfirmDelete(answer.Confirm);
    Open();
    // Two steps lead from row 0 to row 2, which holds ID 3 and has rows on both sides.
    Press(clx::nbNext);
    Press(clx::nbNext);
    BoxAnswerer box(answer.Button);
    Press(clx::nbDelete);
    if (answer.Confirm) {
        ASSERT_TRUE(box.Seen());
        EXPECT_EQ(box.Seen()->Text, QStringLiteral("Delete record?"));
        EXPECT_EQ(box.Seen()->Title, QStringLiteral("Confirm"));
        EXPECT_FALSE(box.Seen()->Critical);
    } else {
        EXPECT_FALSE(box.Seen());
    }
    EXPECT_EQ(data->RecordCount(), answer.Deleted ? 19 : 20);
    EXPECT_EQ(View()->model()->rowCount(), data->RecordCount());
    // After the deletion the following row moves up, so index 2 shows Item 4; after a Cancel it
    // still shows Item 3. The deletion itself is only pending.
    EXPECT_EQ(data->DisplayText(2, fNome), answer.Deleted ? QStringLiteral("Item 4") : QStringLiteral("Item 3"));
    EXPECT_EQ(data->HasPendingChanges(), answer.Deleted);
}

INSTANTIATE_TEST_SUITE_P(Answers, DBNavigatorDeleteTest,
                         ::testing::Values(DeleteAnswer{true, QMessageBox::Ok, true},
                                           DeleteAnswer{true, QMessageBox::Cancel, false},
                                           DeleteAnswer{false, QMessageBox::Ok, true}));

TEST_F(DBNavigatorTest, TheGridAsksTheSameBeforeControlDelete)
{
    Open();
    ClickCell(1, fNome);
    // No confirmation is switched on here, so the grid has to ask by default.
    BoxAnswerer box(QMessageBox::Cancel);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(box.Seen());
    EXPECT_EQ(box.Seen()->Text, QStringLiteral("Delete record?"));
    EXPECT_EQ(box.Seen()->Title, QStringLiteral("Confirm"));
    EXPECT_EQ(data->RecordCount(), 20);
}

TEST_F(DBNavigatorTest, RefreshWithPendingChangesIsRefusedAndKeepsThem)
{
    Open();
    Press(clx::nbNext);
    Press(clx::nbEdit);
    data->SetFieldText(fNome, QStringLiteral("Pendente"));
    Press(clx::nbPost);
    // Post leaves the change in the dataset, not yet in the database; without a pending change the
    // refresh below would have nothing to refuse.
    ASSERT_TRUE(data->HasPendingChanges());
    {
        // The block ends this watcher before the next one is armed, so that the second refresh is
        // judged by its own watcher.
        BoxAnswerer box;
        Press(clx::nbRefresh);
        ASSERT_TRUE(box.Seen());
        EXPECT_TRUE(box.Seen()->Critical);
        EXPECT_TRUE(box.Seen()->Text.contains(QLatin1String("pending"))) << box.Seen()->Text.toStdString();
    }
    EXPECT_EQ(data->DisplayText(1, fNome), QStringLiteral("Pendente"));
    EXPECT_EQ(View()->model()->data(Cell(1, fNome)).toString(), QStringLiteral("Pendente"));
    EXPECT_TRUE(data->HasPendingChanges());

    // Without pending changes it reads the first packet again.
    data->Close();
    Open();
    // Moving away from row 0 first is what gives the later check its meaning: only the refresh can
    // bring RecNo back from 19 to 0.
    Press(clx::nbLast);
    BoxAnswerer none;
    Press(clx::nbRefresh);
    EXPECT_FALSE(none.Seen());
    EXPECT_EQ(data->RecNo(), 0);
    EXPECT_EQ(View()->currentIndex().row(), 0);
    EXPECT_EQ(View()->model()->rowCount(), 20);
}

TEST_F(DBNavigatorTest, IsOneTabStopWhoseArrowsPickAButtonAndSpacePressesIt)
{
    // One stop also while every button is disabled; the buttons themselves take no focus.
    elsewhere->setFocus();
    // The line edit joined the window right after the navigator, so one step back in the tab order
    // must land on the navigator itself, not on one of its buttons.
    QTest::keyClick(elsewhere, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), navigator->Widget());
    for (int button = 0; button < clx::NavigateBtnCount; ++button)
        EXPECT_EQ(navigator->Button(TNavigateBtn(button))->focusPolicy(), Qt::NoFocus);

    Open();
    navigator->Widget()->setFocus(Qt::TabFocusReason);
    const auto keys = [&](std::initializer_list<Qt::Key> sequence) {
        for (Qt::Key key : sequence)
            QTest::keyClick(navigator->Widget(), key);
    };
    // The pick starts on first and also stops on disabled buttons: Right reaches prior, disabled
    // on row 0, and Right again reaches next. If prior were skipped, the second Right would reach
    // last and RecNo would be 19.
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Space});  // next
    EXPECT_EQ(data->RecNo(), 1);
    keys({Qt::Key_Down, Qt::Key_Space});  // last
    EXPECT_EQ(data->RecNo(), 19);
    // Up steps back like Left, so the pick goes from last to next, prior and first, and the fourth
    // step stays there.
    keys({Qt::Key_Left, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space});  // first; the end does not wrap
    EXPECT_EQ(data->RecNo(), 0);
    keys({Qt::Key_Right, Qt::Key_Space});  // prior is disabled on the first row
    EXPECT_EQ(data->RecNo(), 0);
    // From prior to refresh takes eight steps; the other four must leave the pick on refresh.
    // Three steps back then pass cancel and post and reach edit.
    for (int i = 0; i < 12; ++i)
        keys({Qt::Key_Right});
    keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space});  // edit, from refresh at the end
    EXPECT_EQ(State(), TDataSetState::dsEdit);
    EXPECT_EQ(QApplication::focusWidget(), navigator->Widget());
}
