// Row edits through the real form never cut, lose or corrupt what the
// database holds; whatever the database refuses stays pending and shows on its
// row at once. The database is checked with isql-fb after the form let go of it.
#include "FormFixture.h"

#include "clx/DBGrids.h"
#include "clx/StdCtrls.h"
#include "db/ClientDataSet.h"
#include "db/SQLConnection.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Column positions in TEXTOS, in the order of its CREATE TABLE. The tests on SEM_CHAVE use plain
// numbers, as its columns are others.
constexpr int fId = 0, fLivre = 1, fUtf = 2, fCurto = 3, fMemo = 4, fNome = 5;

// One character outside the Basic Multilingual Plane: two UTF-16 units in a QString and four bytes
// in UTF-8, so a length counted in the wrong unit shows.
const QString emoji = QStringLiteral("\U0001F600");

QString Repeat(const QString &text, int count) { return text.repeated(count); }

// TEXTOS: texts of every width a user meets; SEM_CHAVE: a table without key columns.
QString CreateTextDatabase()
{
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("gui_edit_integrity.fdb"));
    // CREATE DATABASE refuses a file that exists, so the one left by an earlier test has to go.
    QFile::remove(path);
    // MEMO is built from 32 pieces of 1,024 characters, 32,768 in all, and goes to ID 1 only,
    // together with six emoji in CURTO; IDs 2 to 8 have just a NOME. The first COMMIT comes before
    // the block because its statements need the tables to exist. Both markers are filled by one
    // arg call, so a percent sign in the path is not taken for a marker.
    const QString output = Isql(QString(), QStringLiteral(R"(
SET NAMES UTF8;
SET SQL DIALECT 1;
CREATE DATABASE '%1' USER 'SYSDBA';
CREATE TABLE TEXTOS (ID INTEGER NOT NULL PRIMARY KEY, LIVRE VARCHAR(32000),
  UTF VARCHAR(8000) CHARACTER SET UTF8, CURTO VARCHAR(10) CHARACTER SET UTF8,
  MEMO BLOB SUB_TYPE 1, NOME VARCHAR(40));
CREATE TABLE SEM_CHAVE (A INTEGER, B VARCHAR(10));
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE M BLOB SUB_TYPE 1 = ''; BEGIN
  WHILE (I <= 32) DO BEGIN M = M || RPAD('', 1024, 'x'); I = I + 1; END
  I = 1;
  WHILE (I <= 8) DO BEGIN
    INSERT INTO TEXTOS (ID, NOME) VALUES (:I, 'Nome ' || :I);
    I = I + 1;
  END
  UPDATE TEXTOS SET CURTO = '%2', MEMO = :M WHERE ID = 1;
END^
SET TERM ; ^
INSERT INTO SEM_CHAVE VALUES (1, 'um');
INSERT INTO SEM_CHAVE VALUES (2, 'dois');
INSERT INTO SEM_CHAVE VALUES (3, 'tres');
COMMIT;
)").arg(path, Repeat(emoji, 6)));
    // Only a missing file fails here, with isql's output as the explanation; a later statement
    // that failed would show up in the tests.
    EXPECT_TRUE(QFile::exists(path)) << output.toStdString();
    return path;
}

// Each test gets a new database, edits it through the form's grid by mouse and keys, and presses
// Button4 to send the pending changes. It then checks status and marks on the rows, and last of
// all the stored values, because Stored ends the form's connection.
class EditIntegrityTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        database_ = CreateTextDatabase();
        UseDatabase(database_);
    }

    void Open(const QString &table)
    {
        Form()->ComboBox1->SetText(table);
        Click(Form()->Button1);
        ASSERT_TRUE(Form()->ClientDataSet1->Active());
    }

    static void Click(clx::TButton *button)
    {
        QTest::mouseClick(static_cast<QPushButton *>(button->Widget()), Qt::LeftButton);
    }

    QTableView *Grid() const { return Form()->DBGrid1->View(); }
    db::TClientDataSet *Data() const { return Form()->ClientDataSet1; }

    // The click makes the cell current and F2 opens its editor. Scrolling comes first, since the
    // click would miss a cell outside the viewport. The result is null when no editor opened: the
    // failure is recorded here, but the caller still has to check before using the pointer.
    QLineEdit *OpenEditor(int row, int field)
    {
        const QModelIndex index = Grid()->model()->index(row, field);
        Grid()->scrollTo(index);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(index).center());
        QTest::keyClick(Grid(), Qt::Key_F2);
        QLineEdit *editor = Form()->DBGrid1->InplaceEditor();
        EXPECT_NE(editor, nullptr) << "no editor on row " << row << ", field " << field;
        return editor;
    }

    // Replaces the cell's text by the clipboard's, as a user pastes a long text,
    // and leaves the editor by a key (Qt::Key_unknown: leaves it open).
    void PasteCell(int row, int field, const QString &text, Qt::Key leaveBy = Qt::Key_Return)
    {
        QLineEdit *editor = OpenEditor(row, field);
        if (!editor)
            return;
        QApplication::clipboard()->setText(text);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        if (leaveBy != Qt::Key_unknown)
            QTest::keyClick(editor, leaveBy);
    }

    // For short texts, as each character is a key event of its own. Return leaves the editor; the
    // row is posted by PostByMoving afterwards.
    void TypeCell(int row, int field, const QString &text)
    {
        QLineEdit *editor = OpenEditor(row, field);
        if (!editor)
            return;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Leaving an edited row posts it. Up needs a row above, so the tests that use this edit row 1
    // or a later one.
    void PostByMoving() { QTest::keyClick(Grid(), Qt::Key_Up); }

    int RowOf(int id) const
    {
        for (int row = 0; row < Data()->RecordCount(); ++row)
            if (Data()->DisplayText(row, fId) == QString::number(id))
                return row;
        // The search falls back to row 0 after recording the failure, so the test goes on and its
        // later messages may speak of the wrong row.
        ADD_FAILURE() << "no row with ID " << id;
        return 0;
    }

    bool Marked(int row) const
    {
        // All three signs are required: the "!" in the row header, and a tooltip and a background
        // on the first cell. False therefore means that at least one is lacking, not that all are.
        return Grid()->model()->headerData(row, Qt::Vertical).toString().contains(QLatin1Char('!')) &&
               !Grid()->model()->index(row, 0).data(Qt::ToolTipRole).toString().isEmpty() &&
               Grid()->model()->index(row, 0).data(Qt::BackgroundRole).isValid();
    }

    // isql's answer to a query, after the form let go of the database file.
    QString Stored(const QString &sql)
    {
        Form()->IbDataBase1->SetConnected(false);
        // simplified() turns line breaks and runs of blanks into single spaces, so several result
        // rows compare as one line, such as "Nome 4 Nome 7".
        return Isql(database_, QStringLiteral("SET NAMES UTF8; SET HEADING OFF; ") + sql).simplified();
    }

    QString database_;
};

TEST_F(EditIntegrityTest, LongTextsAreWrittenWholeOrRefusedOnTheirRow)
{
    Open(QStringLiteral("TEXTOS"));
    MessageBoxCatcher box;
    struct Case {
        int Row;
        int Field;
        QString Text;
        bool Fits;
    };
    // The lengths sit on limits. 65,541 is 65,536 + 5, so a length kept in 16 bits would read as 5
    // and seem to fit; 32,000 fills LIVRE exactly; 8,000 emoji fill UTF, though a count of UTF-16
    // units would give twice that; 32,768 is one more than a signed 16-bit length can hold.
    const std::vector<Case> cases{
        {1, fLivre, Repeat(QStringLiteral("\u00E9"), 20000), false},  // 40,000 bytes
        {2, fLivre, Repeat(QStringLiteral("\u20AC"), 32000), false},  // 96,000 bytes
        {3, fLivre, Repeat(QStringLiteral("z"), 65541), false},
        {4, fLivre, Repeat(QStringLiteral("z"), 32000), true},
        {5, fUtf, Repeat(emoji, 8000), true},                       // 32,000 bytes, 16,000 UTF-16 units
        {6, fMemo, Repeat(QStringLiteral("\u00E9"), 40000), true},  // a text BLOB of any size
        {7, fMemo, Repeat(QStringLiteral("y"), 32768), true},
    };
    for (const Case &c : cases) {
        PasteCell(c.Row, c.Field, c.Text);
        PostByMoving();
    }
    // All seven rows go in one press: the three refusals must not keep the four rows that fit from
    // being written.
    Click(Form()->Button4);
    box.ExpectNone();
    for (const Case &c : cases) {
        // A written row becomes unmodified, while a refused one stays modified and so keeps its
        // change pending.
        EXPECT_EQ(Data()->RowStatus(c.Row),
                  c.Fits ? db::TUpdateStatus::usUnmodified : db::TUpdateStatus::usModified)
            << "row " << c.Row;
        EXPECT_EQ(Marked(c.Row), !c.Fits) << "row " << c.Row << ": " << Data()->RowError(c.Row).toStdString();
    }
    // Each row reads ID, bytes of LIVRE, characters and bytes of UTF, characters and bytes of
    // MEMO, with "-" for null. The ID is the row number plus 1, so row 5 gives 6:-:8000:32000:-:-.
    // IDs 2 to 4 show only dashes, which proves that no shortened text was stored for them.
    EXPECT_EQ(Stored(QStringLiteral("SELECT ID || ':' || COALESCE(OCTET_LENGTH(LIVRE), '-') || ':' || "
                                    "COALESCE(CHAR_LENGTH(UTF), '-') || ':' || COALESCE(OCTET_LENGTH(UTF), '-') || ':' || "
                                    "COALESCE(CHAR_LENGTH(MEMO), '-') || ':' || COALESCE(OCTET_LENGTH(MEMO), '-') "
                                    "FROM TEXTOS WHERE ID > 1 ORDER BY ID;")),
              QStringLiteral("2:-:-:-:-:- 3:-:-:-:-:- 4:-:-:-:-:- 5:32000:-:-:-:- 6:-:8000:32000:-:- "
                             "7:-:-:-:80000:80000 8:-:-:-:32768:32768"));
}

TEST_F(EditIntegrityTest, InsertedLongTextsAreWrittenWholeOrRefusedOnTheirRow)
{
    Open(QStringLiteral("TEXTOS"));
    MessageBoxCatcher box;
    for (const auto &[id, field, text] :
         {std::tuple{11, fMemo, Repeat(QStringLiteral("\u00E9"), 40000)},
          std::tuple{12, fLivre, Repeat(QStringLiteral("z"), 32768)}}) {
        QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Grid(), Qt::Key_Insert);
        // Taken once, before typing, so that the ID and the long text go to the same new row.
        const int row = Data()->RecNo();
        TypeCell(row, fId, QString::number(id));
        PasteCell(row, field, text);
        PostByMoving();
    }
    Click(Form()->Button4);
    box.ExpectNone();
    // Found by ID, because the second insertion may have moved the first new row.
    const int written = RowOf(11), refused = RowOf(12);
    EXPECT_EQ(Data()->RowStatus(written), db::TUpdateStatus::usUnmodified);
    // A refused new row stays inserted, not modified: the database has no such row yet.
    EXPECT_EQ(Data()->RowStatus(refused), db::TUpdateStatus::usInserted);
    EXPECT_TRUE(Marked(refused)) << Data()->RowError(refused).toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT ID || ':' || OCTET_LENGTH(MEMO) FROM TEXTOS WHERE ID > 10;")),
              QStringLiteral("11:80000"));
}

TEST_F(EditIntegrityTest, LeavingAnEditorWithoutTypingChangesNothing)
{
    Open(QStringLiteral("TEXTOS"));
    MessageBoxCatcher box;
    // Both texts could be cut just by opening the editor. Six emoji are 12 UTF-16 units in a
    // column of 10 characters, and the 32,768 characters of MEMO are one more than a QLineEdit
    // accepts by default. A cut text would then be written back by Return.
    for (int field : {fCurto, fMemo}) {
        QLineEdit *editor = OpenEditor(0, field);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), Data()->DisplayText(0, field));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    Click(Form()->Button4);
    box.ExpectNone();
    EXPECT_FALSE(Data()->HasPendingChanges());
    EXPECT_EQ(Stored(QStringLiteral("SELECT CURTO, OCTET_LENGTH(MEMO) FROM TEXTOS WHERE ID = 1;")),
              Repeat(emoji, 6) + QStringLiteral(" 32768"));
}

TEST_F(EditIntegrityTest, ATypedTextTooLongForItsColumnIsRefusedOnItsRow)
{
    Open(QStringLiteral("TEXTOS"));
    MessageBoxCatcher box;
    // Eleven characters, one more than CURTO holds.
    TypeCell(1, fCurto, QStringLiteral("abcdefghijk"));
    PostByMoving();
    // Ten emoji fill the column exactly, since it counts characters, though they take 20 UTF-16
    // units and 40 bytes.
    PasteCell(2, fCurto, Repeat(emoji, 10));
    PostByMoving();
    Click(Form()->Button4);
    box.ExpectNone();
    EXPECT_EQ(Data()->RowStatus(1), db::TUpdateStatus::usModified);
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(Data()->RowStatus(2), db::TUpdateStatus::usUnmodified);
    EXPECT_EQ(Stored(QStringLiteral("SELECT ID || ':' || COALESCE(CURTO, '-') FROM TEXTOS WHERE ID IN (2, 3) ORDER BY ID;")),
              QStringLiteral("2:- 3:") + Repeat(emoji, 10));
}

TEST_F(EditIntegrityTest, AFailedChangeIsMarkedAfterTheFirstSv)
{
    Open(QStringLiteral("TEXTOS"));
    MessageBoxCatcher box;
    // Counted as characters the text would fit; it is the byte count that has to refuse it.
    const QString tooLong = Repeat(QStringLiteral("\u00E9"), 25);  // 50 bytes for 40
    // Up leaves the editor and the row in one key, so no PostByMoving follows.
    PasteCell(6, fNome, tooLong, Qt::Key_Up);
    PasteCell(3, fNome, tooLong, Qt::Key_unknown);  // still in its editor when "S v" is pressed
    // The press itself has to take in the text of row 3, whose editor was never left.
    Click(Form()->Button4);
    box.ExpectNone();
    for (int row : {6, 3}) {
        EXPECT_EQ(Data()->RowStatus(row), db::TUpdateStatus::usModified) << "row " << row;
        EXPECT_TRUE(Marked(row)) << Data()->RowError(row).toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT NOME FROM TEXTOS WHERE ID IN (4, 7) ORDER BY ID;")),
              QStringLiteral("Nome 4 Nome 7"));
}

TEST_F(EditIntegrityTest, AFailedDeleteComesBackAtItsPlaceMarked)
{
    Open(QStringLiteral("SEM_CHAVE"));
    MessageBoxCatcher box;
    // The lower row goes first: deleting row 0 before it would move "tres" up to index 1, and the
    // wrong row would be deleted.
    for (int row : {1, 0}) {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 1));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);  // the confirmation is answered OK
    }
    ASSERT_EQ(Data()->RecordCount(), 1);
    Click(Form()->Button4);
    // Both refused deletions return, so the count goes from 1 back to 3, with "um" and "dois" in
    // front of "tres" as before. They stay pending, and the row that was not deleted carries no
    // mark.
    ASSERT_EQ(Data()->RecordCount(), 3);
    for (int row : {0, 1, 2})
        EXPECT_EQ(Data()->DisplayText(row, 1), (QStringList{"um", "dois", "tres"}[row]));
    EXPECT_TRUE(Marked(0) && Marked(1)) << Data()->RowError(1).toStdString();
    EXPECT_FALSE(Marked(2));
    EXPECT_TRUE(Data()->HasPendingChanges());
    EXPECT_EQ(Stored(QStringLiteral("SELECT B FROM SEM_CHAVE ORDER BY A;")), QStringLiteral("um dois tres"));
}

} // namespace
