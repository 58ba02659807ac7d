/*
 * Checks the code text that a double-click in the field grid puts on the clipboard, for each menu
 * mode, both languages and both access forms. Before each test a new window is pointed at the
 * shared fixture database and ACESSO is opened, so grid rows 0, 1 and 2 stand for CODIGO, NOME and
 * FOTO. A test then picks its settings, double-clicks a cell and compares the clipboard's text.
 * The hidden Memo1 and Edit4 serve as stations on the way to the clipboard and are expected to be
 * empty afterwards.
 */
#include "FixtureDatabase.h"
#include "FormFixture.h"

#include "clx/ExtCtrls.h"
#include "clx/Grids.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"
#include "db/SQLTable.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

class GenerateTest : public FormTest {
protected:
    // The database is made once for the suite; SetUp points each test's new window at it.
    static void SetUpTestSuite() { database_ = CreateFixtureDatabase(QStringLiteral("gui_generate")); }

    void SetUp() override
    {
        // The window must exist before its connection can be redirected, and both the location and
        // the table name must be set before the click on "Abrir" uses them.
        FormTest::SetUp();
        UseDatabase(database_);
        Form()->ComboBox1->SetText(QStringLiteral("ACESSO"));
        QTest::mouseClick(static_cast<QPushButton *>(Form()->Button1->Widget()), Qt::LeftButton);
        // If the table did not open, every later comparison would fail for the wrong reason, so
        // the test ends here.
        ASSERT_TRUE(Form()->Button2->Enabled());
        // The clipboard outlives the window; a known text keeps a snippet from an earlier test
        // from passing as this one's.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }

    // Double-clicks a cell of the field grid; returns the clipboard's text.
    QString DoubleClick(int row, int col = 0)
    {
        // A successful generation minimizes the window, so it is restored, and its events
        // processed, before the cell's position is taken for the next click.
        Form()->Widget()->showNormal();
        QApplication::processEvents();
        QTableView *view = Form()->StringGrid1->View();
        // Must exist before the clicks, since an error box would otherwise wait for an answer
        // while the click is still being handled.
        MessageBoxCatcher box;
        const QPoint cell = view->visualRect(view->model()->index(row, col)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        box.ExpectNone();
        return QApplication::clipboard()->text();
    }

    static void Choose(clx::TRadioGroup *group, int item)
    {
        // A radio button reacts only over its indicator and text. A point near the left edge hits
        // it even when the button is much wider than its caption, where the default centre would
        // miss.
        QTest::mouseClick(group->Widget()->findChildren<QRadioButton *>().at(item), Qt::LeftButton, {}, QPoint(5, 5));
    }

    static QString database_;
};

QString GenerateTest::database_;

TEST_F(GenerateTest, ModeThreeGivesTheSameLineFromEveryCellOfTheRow)
{
    for (int col = 0; col < 3; ++col) {
        // Row 1 is NOME, a VARCHAR, hence AsString. The prefix is what opening ACESSO leaves in
        // Edit2, as the test sets none itself.
        EXPECT_EQ(DoubleClick(1, col), QStringLiteral("Tacesso.FieldByName('NOME').AsString")) << col;
        EXPECT_TRUE(Form()->Widget()->isMinimized());
        EXPECT_TRUE(Form()->Edit4->Text().isEmpty());
    }
    EXPECT_EQ(Form()->StringGrid1->Row(), 1);
}

TEST_F(GenerateTest, LanguageAndAccessFormShapeTheLine)
{
    // Item 1 is C++: the dots become arrows and the field name gets double quotes.
    Choose(Form()->Linguagem, 1);
    EXPECT_EQ(DoubleClick(0), QStringLiteral("Tacesso->FieldByName(\"CODIGO\")->AsInteger"));
    Choose(Form()->RadioGroup2, 1);
    // FOTO is a blob and gets no As... accessor, so the line stops right after the arrow.
    EXPECT_EQ(DoubleClick(2), QStringLiteral("TacessoFOTO->"));
    // The SQL form takes neither choice into account: with C++ and TableField still selected it
    // joins table and field with a dot.
    Form()->NomedoCampoparaSQLArquivoCampo1->Action()->trigger();
    EXPECT_EQ(DoubleClick(1), QStringLiteral("Tacesso.NOME"));

    // The settings survive "Fechar" and the next "Abrir".
    QTest::mouseClick(static_cast<QPushButton *>(Form()->Button2->Widget()), Qt::LeftButton);
    Form()->ComboBox1->SetText(QStringLiteral("POUCOS"));
    QTest::mouseClick(static_cast<QPushButton *>(Form()->Button1->Widget()), Qt::LeftButton);
    EXPECT_TRUE(Form()->NomedoCampoparaSQLArquivoCampo1->Checked());
    EXPECT_EQ(Form()->Linguagem->ItemIndex(), 1);
    EXPECT_EQ(Form()->RadioGroup2->ItemIndex(), 1);
    Form()->N6TodososCamposFieldbyname1->Action()->trigger();
    // One line per field, whichever row is clicked. ID is an integer and gets AsInteger; CRIADO, a
    // DATE, ends at the arrow like the blob.
    EXPECT_EQ(DoubleClick(0), QStringLiteral("TpoucosID->AsInteger\nTpoucosCRIADO->"));
}

TEST_F(GenerateTest, MemoModesCopyTheirLinesAndLeaveTheMemoEmpty)
{
    Form()->NomesdosCampos1->Action()->trigger();
    // The lines are joined by newlines with none after the last one.
    EXPECT_EQ(DoubleClick(2), QStringLiteral("CODIGO\nNOME\nFOTO"));
    EXPECT_EQ(Form()->Memo1->Lines().Count(), 0);
    Form()->TiposeNomesdosCampos1->Action()->trigger();
    // INTEGER gives N and VARCHAR gives C; the blob has no letter, which leaves its line starting
    // with the comma.
    EXPECT_EQ(DoubleClick(0), QStringLiteral("N,CODIGO\nC,NOME\n,FOTO"));
    EXPECT_TRUE(Form()->Widget()->isMinimized());
}

TEST_F(GenerateTest, TableCreationCodeReadsTheDefinitionsAtTheDoubleClick)
{
    Form()->N5CriaodoArquivoSQL1->Action()->trigger();
    // C++ is chosen on purpose: this mode gives Pascal text all the same.
    Choose(Form()->Linguagem, 1);
    // Only the VARCHAR carries a size, 40, and only the NOT NULL column CODIGO is marked True. An
    // index over several fields lists them with semicolons, and the primary key has both ixPrimary
    // and ixUnique.
    EXPECT_EQ(DoubleClick(1), QStringLiteral("Tacesso.TableName := 'ACESSO';\n"
                                             "with Tacesso.FieldDefs do begin\n"
                                             "     Clear;\n"
                                             "     Add('CODIGO' , ftInteger , 0 , True );\n"
                                             "     Add('NOME' , ftString , 40 , False );\n"
                                             "     Add('FOTO' , ftBlob , 0 , False );\n"
                                             "end;\n"
                                             "with Tacesso.IndexDefs do begin\n"
                                             "     Clear;\n"
                                             "     add('IDX_ACESSO_NOME' , 'NOME;CODIGO' , [ ] );\n"
                                             "     add('PK_ACESSO' , 'CODIGO' , [ixPrimary,ixUnique ] );\n"
                                             "end;\n"
                                             "Tacesso.CreateTable;"));

    // After "Fechar" the table is closed: no index lines, and the table text is what the box shows.
    QTest::mouseClick(static_cast<QPushButton *>(Form()->Button2->Widget()), Qt::LeftButton);
    Form()->ComboBox1->SetText(QStringLiteral("Outra"));
    // With no internal name the lines begin at the dot. The field lines are still there after
    // closing.
    Form()->Edit2->SetText(QString());
    EXPECT_EQ(DoubleClick(0), QStringLiteral(".TableName := 'Outra';\n"
                                             "with .FieldDefs do begin\n"
                                             "     Clear;\n"
                                             "     Add('CODIGO' , ftInteger , 0 , True );\n"
                                             "     Add('NOME' , ftString , 40 , False );\n"
                                             "     Add('FOTO' , ftBlob , 0 , False );\n"
                                             "end;\n"
                                             "with .IndexDefs do begin\n"
                                             "     Clear;\n"
                                             "end;\n"
                                             ".CreateTable;"));
}

TEST_F(GenerateTest, MemoHandOffKeepsEveryCharacterOfItsLines)
{
    // No-break space, line separator and paragraph separator are ordinary characters of a name.
    const QString name = QStringLiteral("Ta\u00A0b\u2028c\u2029d");
    Form()->Edit2->SetText(name);
    Form()->N6TodososCamposFieldbyname1->Action()->trigger();
    // Qt's plain-text export of a text document turns both separators into newlines and the
    // no-break space into a plain space, so a copy made that way would fail here.
    EXPECT_EQ(DoubleClick(0), name + QStringLiteral(".FieldByName('CODIGO').AsInteger\n") + name +
                                  QStringLiteral(".FieldByName('NOME').AsString\n") + name +
                                  QStringLiteral(".FieldByName('FOTO')."));
}

TEST_F(GenerateTest, OneLineSnippetLongerThanTheHiddenBoxLimitReachesTheClipboardWhole)
{
    // The suffix .FieldByName('NOME').AsString has 29 characters, so the whole line is 32789 long,
    // 22 more than the limit of 32767.
    const QString name = QString(32760, u'x');
    Form()->Edit2->SetText(name);
    EXPECT_EQ(DoubleClick(1), name + QStringLiteral(".FieldByName('NOME').AsString"));
    EXPECT_TRUE(Form()->Widget()->isMinimized());

    // The limit still holds for what the user types.
    Form()->Widget()->showNormal();
    // Fills the box to exactly its limit, so the typed z is refused; after Backspace leaves 32766
    // characters, the same key fits.
    Form()->Edit2->SetText(QString(32767, u'y'));
    Form()->Edit2->Widget()->setFocus();
    // Puts the cursor behind the last character, so that Backspace removes the end of the text.
    QTest::keyClick(Form()->Edit2->Widget(), Qt::Key_End);
    QTest::keyClicks(Form()->Edit2->Widget(), QStringLiteral("z"));
    EXPECT_EQ(Form()->Edit2->Text().size(), 32767);
    QTest::keyClick(Form()->Edit2->Widget(), Qt::Key_Backspace);
    QTest::keyClicks(Form()->Edit2->Widget(), QStringLiteral("z"));
    EXPECT_EQ(Form()->Edit2->Text(), QString(32766, u'y') + QStringLiteral("z"));
}

TEST_F(GenerateTest, TwoGenerationsLeaveOnlyTheSecond)
{
    DoubleClick(0);
    // A hand-off that appended to what the first run left would give both lines here.
    EXPECT_EQ(DoubleClick(1), QStringLiteral("Tacesso.FieldByName('NOME').AsString"));
    EXPECT_EQ(Form()->Edit4->Text(), QString());
}

TEST_F(GenerateTest, MenuDigitsPickModesWhileTheMenuIsOpen)
{
    QMenu *menu = Form()->PopupMenu1->Menu();
    Form()->PopupMenu1->Popup(QPoint(100, 100));
    QTRY_VERIFY(menu->isVisible());
    // The digit is the mnemonic in the item's caption, "&5.", which the menu acts on only while it
    // is open; hence the wait before the key and the wait for closing after it.
    QTest::keyClick(menu, Qt::Key_5);
    QTRY_VERIFY(!menu->isVisible());
    EXPECT_TRUE(Form()->N5CriaodoArquivoSQL1->Checked());
    EXPECT_FALSE(Form()->NomedoCampoparaFonte1->Checked());
}

} // namespace
