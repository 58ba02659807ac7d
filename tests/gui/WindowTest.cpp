/*
 * Drives the real main window through its widgets and checks its initial state, scaling, focus
 * order, menus, memo and error boxes. FormTest gives each test a new window, so changed settings
 * end with the test, while the clipboard is shared by the whole process and is set to a known text
 * where an unchanged one matters. Tests that need tables redirect the connection to a fixture
 * database first. Input goes through simulated keys and clicks, or through the application's
 * Dispatch, and a MessageBoxCatcher set up beforehand answers the boxes that follow.
 */
#include "FixtureDatabase.h"
#include "FormFixture.h"

#include "clx/Application.h"
#include "clx/DBCtrls.h"
#include "clx/DBGrids.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/Grids.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "rtl/Exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionMenuItem>
#include <QTableView>
#include <QTest>
#include <vector>

namespace {

using WindowTest = FormTest;

TEST_F(WindowTest, GridsAreSizedAtCreation)
{
    const clx::TStringGrid *fields = Form()->StringGrid1;
    // The stored form says 4 columns; 3 shows that the code run at creation has the last word.
    EXPECT_EQ(fields->ColCount(), 3);
    EXPECT_EQ(fields->RowCount(), 5);
    EXPECT_EQ(fields->ColWidths(0), 140);
    EXPECT_EQ(fields->ColWidths(1), 64);
    EXPECT_EQ(fields->ColWidths(2), 64);
    EXPECT_EQ(fields->DefaultRowHeight(), 16);
    // The view is checked as well as the property, since a size kept only in the component would
    // not be seen on the screen.
    EXPECT_EQ(fields->View()->rowHeight(4), 16);
    EXPECT_EQ(fields->View()->model()->columnCount(), 3);

    clx::TStringGrid *indexes = Form()->StringGrid2;
    EXPECT_EQ(indexes->ColCount(), 2);
    EXPECT_EQ(indexes->RowCount(), 2);
    EXPECT_EQ(indexes->ColWidths(0), 121);
    EXPECT_EQ(indexes->ColWidths(1), 256);
    EXPECT_EQ(indexes->DefaultRowHeight(), 19);
    // Columns added later take the default width of 64, not the widths of 121 and 256 given to the
    // first two.
    indexes->SetColCount(4);
    EXPECT_EQ(indexes->ColWidths(2), 64);
    EXPECT_EQ(indexes->ColWidths(3), 64);

    // The cast gives both list entries the same const pointer type, without which the loop's list
    // has no single element type.
    for (const clx::TStringGrid *grid : {fields, static_cast<const clx::TStringGrid *>(indexes)}) {
        EXPECT_EQ(grid->FixedRows(), 0);
        EXPECT_EQ(grid->FixedCols(), 0);
        EXPECT_EQ(grid->View()->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(grid->Cells(0, 0).isEmpty());
    }
}

TEST_F(WindowTest, StartsWithEverythingEnabledAndNothingOpen)
{
    EXPECT_TRUE(Form()->ComboBox1->Enabled());
    EXPECT_TRUE(Form()->Button1->Enabled());
    // "Fechar" is enabled although nothing is open yet; it is disabled only once it has been used.
    EXPECT_TRUE(Form()->Button2->Enabled());
    EXPECT_FALSE(Form()->IbDataBase1->Connected());
    EXPECT_FALSE(Form()->Table1->Active());
    EXPECT_EQ(Form()->ComboBox1->Items().Count(), 0);
    EXPECT_TRUE(Form()->ComboBox1->Text().isEmpty());
    EXPECT_TRUE(Form()->Edit2->Text().isEmpty());
    EXPECT_EQ(Form()->Caption(), QStringLiteral("Tabulon"));
    // The stored ActiveControl is StringGrid1.
    EXPECT_TRUE(Form()->StringGrid1->Widget()->hasFocus());
    EXPECT_FALSE(Form()->Memo1->Widget()->isVisible());
    EXPECT_FALSE(Form()->Edit4->Widget()->isVisible());
}

TEST_F(WindowTest, StoredSettingsAreRead)
{
    // The window keeps its stored size whatever the font; only the controls inside are scaled.
    EXPECT_EQ(Form()->Widget()->size(), QSize(711, 557));
    EXPECT_EQ(Form()->Label1->Caption(), QStringLiteral("Banco de Dados:"));
    EXPECT_EQ(Form()->Label2->Caption(), QStringLiteral("Tabela:"));
    EXPECT_EQ(Form()->Label3->Caption(), QStringLiteral("Nome Interno:"));
    EXPECT_EQ(Form()->Button1->Caption(), QStringLiteral("Abrir"));
    EXPECT_EQ(Form()->Button2->Caption(), QStringLiteral("Fechar"));
    EXPECT_EQ(Form()->Button3->Caption(), QStringLiteral("+ 30"));
    EXPECT_EQ(Form()->Button4->Caption(), QStringLiteral("S v"));
    EXPECT_EQ(Form()->Linguagem->Caption(), QStringLiteral("Linguagem:"));
    EXPECT_EQ(Form()->Linguagem->Items().ToList(), (QStringList{QStringLiteral("Pascal"), QStringLiteral("C++")}));
    EXPECT_EQ(Form()->RadioGroup2->Caption(), QStringLiteral("Forma: "));
    EXPECT_EQ(Form()->RadioGroup2->Items().ToList(),
              (QStringList{QStringLiteral("FieldbyName"), QStringLiteral("TableField")}));
    EXPECT_EQ(Form()->Linguagem->ItemIndex(), 0);
    EXPECT_EQ(Form()->RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Form()->Memo1->Lines().ToList(), QStringList{QStringLiteral("Memo1")});
    EXPECT_EQ(Form()->Edit4->Text(), QStringLiteral("Edit4"));
    EXPECT_EQ(Form()->Edit2->MaxLength(), 32767);

    const QStringList params = Form()->IbDataBase1->Params().ToList();
    // The entries are read by position below, so a different count ends the test first.
    ASSERT_EQ(params.size(), 13);
    EXPECT_EQ(params.first(), QStringLiteral("DriverName=INTERBASE"));
    EXPECT_EQ(params.at(5), QStringLiteral("Interbase TransIsolation=ReadCommited"));
    EXPECT_EQ(params.at(7), QStringLiteral("Password="));
    EXPECT_EQ(params.last(), QStringLiteral("WaitOnLocks=True"));
    // Entry 3 is the Database parameter. "Database=" has 9 characters, so mid(9) leaves the
    // location, which the edit box must show unchanged.
    EXPECT_EQ(Form()->EBancodeDados->Text(), params.at(3).mid(9));
    EXPECT_EQ(Form()->Table1->TableName(), "ACESSO");

    // The members in the order the menu should have them, with the state each one starts in.
    const struct {
        clx::TMenuItem *item;
        const char *caption;
        bool checked, radio;
    } items[] = {
        {Form()->NomesdosCampos1, "&1. Nomes dos Campos", false, true},
        {Form()->TiposeNomesdosCampos1, "&2. Tipos e Nomes dos Campos (C, Nome)", false, true},
        {Form()->NomedoCampoparaFonte1, "&3. Nome do Campo para Fonte (Arquivo.FieldbyName)", true, true},
        {Form()->NomedoCampoparaSQLArquivoCampo1, "&4. Nome do Campo para SQL (Arquivo.Campo)", false, true},
        {Form()->N4, "-", false, false},
        {Form()->N5CriaodoArquivoSQL1, "&5. Cria\xc3\xa7\xc3\xa3o do Arquivo", false, true},
        {Form()->N5, "-", false, false},
        {Form()->N6TodososCamposFieldbyname1, "&6. Todos os Campos (Fieldbyname)", false, true},
    };
    ASSERT_EQ(Form()->PopupMenu1->Count(), 8);
    for (int i = 0; i < 8; ++i) {
        // Compares pointers: the menu must hold the very items that the form's members refer to.
        EXPECT_EQ(Form()->PopupMenu1->Items(i), items[i].item);
        EXPECT_EQ(items[i].item->Caption(), QString::fromUtf8(items[i].caption));
        EXPECT_EQ(items[i].item->Checked(), items[i].checked) << items[i].caption;
        EXPECT_EQ(items[i].item->RadioItem(), items[i].radio) << items[i].caption;
    }
    EXPECT_TRUE(Form()->N4->Action()->isSeparator());
}

TEST_F(WindowTest, ControlsScaleWithTheFontButFormCreateSizesDoNot)
{
    const QFontMetrics metrics(Form()->Widget()->font());
    // The stored form was laid out for characters 7 wide and 15 high. With a font 18 high the
    // vertical factor is 1.2, and Button1's top of 168 becomes 201.6, cut to 201.
    const double horizontal = clx::TextWidthOf(metrics) / 7.0, vertical = metrics.height() / 15.0;
    EXPECT_EQ(Form()->Button1->Widget()->geometry(),
              QRect(int(8 * horizontal), int(168 * vertical), int(89 * horizontal), int(33 * vertical)));
    EXPECT_EQ(Form()->Button4->Widget()->geometry(),
              QRect(int(328 * horizontal), int(528 * vertical), int(75 * horizontal), int(25 * vertical)));
    const QRect fieldGrid = Form()->StringGrid1->Widget()->geometry();
    // QRect::right() is left + width - 1, so 710 is the last pixel of a window 711 wide.
    EXPECT_EQ(fieldGrid.right(), 710);
    EXPECT_EQ(fieldGrid.top(), 0);
    // The grid is aligned to the right edge and takes the window's full height, so its height is
    // not scaled, while its width is.
    EXPECT_EQ(fieldGrid.height(), 557);
    EXPECT_EQ(fieldGrid.width(), int(296 * horizontal));
    // Set in code at creation, after the design sizes, and therefore not multiplied by the font
    // factor.
    EXPECT_EQ(Form()->StringGrid1->ColWidths(0), 140);

    Form()->Widget()->resize(900, 600);
    QApplication::processEvents();
    // The aligned grid follows the right edge and the new height but keeps its width; the button
    // stays where it was.
    EXPECT_EQ(Form()->StringGrid1->Widget()->geometry(), QRect(900 - int(296 * horizontal), 0, int(296 * horizontal), 600));
    EXPECT_EQ(Form()->Button1->Widget()->pos(), QPoint(int(8 * horizontal), int(168 * vertical)));
}

TEST_F(WindowTest, TabVisitsEveryControlInTabOrderAndShiftTabGoesBack)
{
    // The 13 controls that can take the focus, by their stored TabOrder. Labels and the hidden
    // Memo1 and Edit4 are not part of it.
    const std::vector<QWidget *> cycle = {
        Form()->StringGrid1->Widget(), Form()->EBancodeDados->Widget(), Form()->ComboBox1->Widget(),
        Form()->Edit2->Widget(),       Form()->Button1->Widget(),       Form()->Button2->Widget(),
        Form()->Linguagem->Widget(),   Form()->RadioGroup2->Widget(),   Form()->StringGrid2->Widget(),
        Form()->DBGrid1->Widget(),     Form()->DBNavigator1->Widget(),  Form()->Button3->Widget(),
        Form()->Button4->Widget(),
    };
    // The control of the form that holds the focus.
    const auto focusedControl = [&]() -> QWidget * {
        // The focus may sit on a widget inside a control, such as a radio button in its group, so
        // the search climbs to the form's direct child. It gives null when the focus is outside
        // the form.
        QWidget *focused = QApplication::focusWidget();
        while (focused && focused->parentWidget() != Form()->Widget())
            focused = focused->parentWidget();
        return focused;
    };
    // Entering the table box lists the tables of a database that is there.
    UseDatabase(CreateFixtureDatabase(QStringLiteral("gui_window")));
    MessageBoxCatcher box;
    Form()->StringGrid1->Widget()->setFocus();
    QApplication::processEvents();
    // One step more than there are controls, so that step 13 checks the return to StringGrid1. Its
    // Tab then leaves the focus on cycle[1].
    for (size_t step = 0; step <= cycle.size(); ++step) {
        EXPECT_EQ(focusedControl(), cycle[step % cycle.size()]) << "forward step " << step;
        // The key needs a widget to go to, so a lost focus ends the test.
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Starts at step 14, and 14 % 13 is 1, where the forward loop left the focus; it ends at step
    // 1 after passing StringGrid1 once.
    for (size_t step = cycle.size() + 1; step > 0; --step) {
        EXPECT_EQ(focusedControl(), cycle[step % cycle.size()]) << "backward step " << step;
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    }
    box.ExpectNone();
}

TEST_F(WindowTest, LoadedTableListHasNoCurrentItemSoDownShowsTheFirst)
{
    UseDatabase(CreateFixtureDatabase(QStringLiteral("gui_window")));
    MessageBoxCatcher box;
    auto *combo = static_cast<QComboBox *>(Form()->ComboBox1->Widget());
    // Receiving the focus runs the box's OnEnter handler, which loads the table names.
    combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(Form()->ComboBox1->Items().ToList(),
              (QStringList{QStringLiteral("ACESSO"), QStringLiteral("POUCOS"), QStringLiteral("V_ACESSO")}));
    // An index of -1 means that no item is current, so Down goes to the first one. Were ACESSO
    // current already, Down would skip to POUCOS.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Form()->ComboBox1->Text(), QString());
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Form()->ComboBox1->Text(), QStringLiteral("ACESSO"));

    // Loading the list again keeps what the box shows.
    Form()->StringGrid1->Widget()->setFocus(Qt::TabFocusReason);
    combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The text stays but the reloaded list again has no current item, which is why the next Down
    // gives ACESSO once more.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Form()->ComboBox1->Text(), QStringLiteral("ACESSO"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Form()->ComboBox1->Text(), QStringLiteral("ACESSO"));
    box.ExpectNone();
}

TEST_F(WindowTest, ArrowKeysChooseTheLanguage)
{
    auto buttons = Form()->Linguagem->Widget()->findChildren<QRadioButton *>();
    buttons.first()->setFocus();
    QTest::keyClick(buttons.first(), Qt::Key_Down);
    EXPECT_EQ(Form()->Linguagem->ItemIndex(), 1);
    // The first key moved the focus along with the mark, so the second one is sent to the other
    // button.
    QTest::keyClick(buttons.last(), Qt::Key_Up);
    EXPECT_EQ(Form()->Linguagem->ItemIndex(), 0);
}

TEST_F(WindowTest, ClosedDatasetButtonsShowTheErrorAndChangeNothing)
{
    for (clx::TButton *button : {Form()->Button3, Form()->Button4}) {
        // A catcher records only its first box, so each button gets its own.
        MessageBoxCatcher box;
        QTest::mouseClick(static_cast<QPushButton *>(button->Widget()), Qt::LeftButton);
        EXPECT_EQ(box.Text(), QStringLiteral("ClientDataSet1: Cannot perform this operation on a closed dataset."));
        // Seen() is dereferenced below and must hold a box.
        ASSERT_TRUE(box.Seen());
        EXPECT_TRUE(box.Seen()->Critical);
        // Depending on the platform, a box without a title of its own may report the application's
        // name.
        EXPECT_TRUE(box.Seen()->Title.isEmpty() || box.Seen()->Title == QCoreApplication::applicationName());
        EXPECT_EQ(box.Seen()->Buttons, 1);
        EXPECT_EQ(box.Seen()->Parent, Form()->Widget());
    }
    EXPECT_TRUE(Form()->Button2->Enabled());
    EXPECT_FALSE(Form()->IbDataBase1->Connected());
}

TEST_F(WindowTest, SpacePressesTheFocusedButtonAndTheWindowGoesOn)
{
    // Stays in place during both presses, so a box from the second one would be answered too.
    MessageBoxCatcher first;
    Form()->Button3->Widget()->setFocus();
    QTest::keyClick(Form()->Button3->Widget(), Qt::Key_Space);
    EXPECT_FALSE(first.Text().isEmpty());
    // After the box, the next press runs its handler again.
    Form()->Button2->Widget()->setFocus();
    QTest::keyClick(Form()->Button2->Widget(), Qt::Key_Space);
    // "Fechar" works without an open table: it disables itself, leaves "Abrir" enabled and cuts
    // both grids to one row.
    EXPECT_FALSE(Form()->Button2->Enabled());
    EXPECT_TRUE(Form()->Button1->Enabled());
    EXPECT_EQ(Form()->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Form()->StringGrid2->RowCount(), 1);
}

TEST_F(WindowTest, DoubleClickBeforeAnyOpenFailsInEveryMode)
{
    clx::TMenuItem *modes[] = {Form()->NomesdosCampos1, Form()->TiposeNomesdosCampos1,
                               Form()->NomedoCampoparaFonte1, Form()->NomedoCampoparaSQLArquivoCampo1,
                               Form()->N5CriaodoArquivoSQL1, Form()->N6TodososCamposFieldbyname1};
    // Any copy made before the error would replace this text.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QWidget *viewport = Form()->StringGrid1->View()->viewport();
    for (clx::TMenuItem *mode : modes) {
        mode->Click();
        MessageBoxCatcher box;
        // The point lies in the first cell, as rows are 16 high and the first column is 140 wide.
        // With no fields loaded, looking up entry 0 is what fails.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(box.Text(), QStringLiteral("List index out of bounds (0)")) << mode->Caption().toStdString();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
        EXPECT_FALSE(Form()->Widget()->isMinimized());
    }
    // The hidden box still has its stored text, so the failure comes before the hand-off touches
    // it.
    EXPECT_EQ(Form()->Edit4->Text(), QStringLiteral("Edit4"));
}

TEST_F(WindowTest, OnlyTheLeftButtonsDoubleClickGenerates)
{
    QWidget *viewport = Form()->StringGrid1->View()->viewport();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        MessageBoxCatcher box;
        QTest::mouseDClick(viewport, button, {}, QPoint(5, 5));
        QApplication::processEvents();
        box.ExpectNone();
    }
    // The counterpart to the loop: it shows that a double-click at this point does reach the
    // handler, without which the silence above would prove nothing.
    MessageBoxCatcher box;
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(box.Text(), QStringLiteral("List index out of bounds (0)"));
}

// The style option the toolkit draws a menu item from.
class MenuItemLook : public QMenu {
public:
    QStyleOptionMenuItem Of(QAction *action)
    {
        // initStyleOption is protected in QMenu, which is why a subclass is needed. It fills the
        // option from the action passed in, so the actions need not belong to this menu.
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option;
    }
};

TEST_F(WindowTest, ModeMenuDrawsRadioItemsAndPlainLines)
{
    MenuItemLook look;
    for (int i = 0; i < Form()->PopupMenu1->Count(); ++i) {
        clx::TMenuItem *item = Form()->PopupMenu1->Items(i);
        const QStyleOptionMenuItem option = look.Of(item->Action());
        if (item->IsLine()) {
            EXPECT_EQ(option.menuItemType, QStyleOptionMenuItem::Separator) << i;
            // The caption "-" only marks a line and must not be drawn as text.
            EXPECT_EQ(option.text, QString()) << i;
        } else {
            // Exclusive makes the style draw a round radio mark instead of a check box.
            EXPECT_EQ(option.checkType, QStyleOptionMenuItem::Exclusive) << i;
            EXPECT_EQ(option.checked, item == Form()->NomedoCampoparaFonte1) << i;
        }
    }
    // Picking a mode through the open menu moves the radio mark.
    Form()->N6TodososCamposFieldbyname1->Action()->trigger();
    EXPECT_TRUE(look.Of(Form()->N6TodososCamposFieldbyname1->Action()).checked);
    EXPECT_FALSE(look.Of(Form()->NomedoCampoparaFonte1->Action()).checked);
    // A plain checkable action would lose its mark when triggered a second time; a mode has to
    // keep it.
    Form()->N6TodososCamposFieldbyname1->Action()->trigger();
    EXPECT_TRUE(look.Of(Form()->N6TodososCamposFieldbyname1->Action()).checked);
}

TEST_F(WindowTest, RightClickOnTheFieldGridOpensTheModeMenu)
{
    QWidget *viewport = Form()->StringGrid1->View()->viewport();
    // The event carries the point in the viewport's own coordinates and on the screen, as a real
    // right click does.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(Form()->PopupMenu1->Menu()->isVisible());
    // Six modes and two lines.
    EXPECT_EQ(Form()->PopupMenu1->Menu()->actions().size(), 8);
    // An open popup takes the mouse and keyboard input, so it is closed before the test ends.
    Form()->PopupMenu1->Menu()->close();
}

TEST_F(WindowTest, MemoKeepsEmptyLinesAndItsCopyAlwaysReplacesTheClipboard)
{
    clx::TMemo *memo = Form()->Memo1;
    // Removes the stored line "Memo1", which would otherwise come first.
    memo->Clear();
    for (const char *line : {"", "", "x"})
        memo->Lines().Add(QString::fromLatin1(line));
    EXPECT_EQ(memo->Lines().ToList(), (QStringList{QString(), QString(), QStringLiteral("x")}));
    memo->SelectAll();
    memo->CopyToClipboard();
    // Both leading empty lines count: each adds a newline in front of the x.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\n\nx"));

    // Separators and no-break spaces are characters of a line, kept as they are.
    memo->Clear();
    const QStringList lines{QStringLiteral("a\u00A0b"), QStringLiteral("c\u2028d"), QStringLiteral("e\u2029f")};
    for (const QString &line : lines)
        memo->Lines().Add(line);
    EXPECT_EQ(memo->Lines().ToList(), lines);
    memo->SelectAll();
    memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));

    memo->Clear();
    memo->Lines().Add(QString());
    // One empty line is not the same as no line, though the text is empty in both cases.
    EXPECT_EQ(memo->Lines().Count(), 1);
    // A Qt text widget copies nothing when its selection is empty and would leave this text in
    // place; the memo's copy has to replace it with an empty one.
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    memo->SelectAll();
    memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(WindowTest, PickingModesLeavesExactlyOneChecked)
{
    clx::TMenuItem *modes[] = {Form()->NomesdosCampos1, Form()->TiposeNomesdosCampos1,
                               Form()->NomedoCampoparaFonte1, Form()->NomedoCampoparaSQLArquivoCampo1,
                               Form()->N5CriaodoArquivoSQL1, Form()->N6TodososCamposFieldbyname1};
    // Covers the same mode twice in a row, jumps both ways and a return to the first mode; each of
    // the six is picked at least once.
    for (int pick : {4, 4, 0, 5, 2, 1, 3, 5, 0}) {
        modes[pick]->Action()->trigger();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(modes[i]->Checked(), i == pick) << "pick " << pick << " item " << i;
        // The action that the menu draws must agree with the component's own state.
        EXPECT_EQ(modes[pick]->Action()->isChecked(), true);
        EXPECT_FALSE(Form()->N4->Checked());
        EXPECT_FALSE(Form()->N5->Checked());
    }
}

TEST_F(WindowTest, AbortIsSilentAndTheRestOfTheHandlerDoesNotRun)
{
    {
        MessageBoxCatcher box;
        bool rest = false;
        // Dispatch runs the handler and deals with its exceptions; the result is false for one
        // that was aborted.
        EXPECT_FALSE(clx::Application->Dispatch([&] {
            throw rtl::EAbort();
            rest = true;
        }, Form()));
        QApplication::processEvents();
        box.ExpectNone();
        EXPECT_FALSE(rest);
    }

    MessageBoxCatcher empty;
    // It is the exception's type that keeps EAbort silent, not a missing text: a database error
    // with an empty message still shows its box.
    clx::Application->Dispatch([] { throw rtl::EDatabaseError(QString()); }, Form());
    EXPECT_TRUE(empty.Seen().has_value());
    EXPECT_EQ(empty.Text(), QString());
}

TEST_F(WindowTest, ModeHandlerRefusesASenderThatIsNoMenuItem)
{
    MessageBoxCatcher box;
    // Calls the mode handler with a button as its sender. The failed cast comes before any mode is
    // changed, so the third one stays checked.
    clx::Application->Dispatch([&] { Form()->NomesdosCampos1Click(Form()->Button1); }, Form()->Button1);
    EXPECT_EQ(box.Text(), QStringLiteral("Invalid class typecast."));
    EXPECT_TRUE(Form()->NomedoCampoparaFonte1->Checked());
}

} // namespace
