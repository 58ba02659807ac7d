/*
 * Tests editing through the client dataset: how values are shown as text, how typed text is
 * converted or refused for each column type, and how changes stay pending until applied. SetUp
 * opens the chain on a table with one filled row and one that is NULL except for its key.
 * SetFieldText works on the current row and opens the edit by itself; Post, Cancel, or a move to
 * another row ends it. Tests that set the default QLocale restore it through a local object, since
 * it is shared by the whole process.
 */
#include <QDate>
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"

#include <QLocale>

using namespace dbtest;
using db::TDataSetState;
using db::TUpdateStatus;

namespace {

// The values are used as field indexes and must follow the column order of EDITAVEL.
enum Field { ID, NOME, SIGLA, NIVEL, PESO, VALOR, TOTAL, TAXA, FATOR, ENTRADA, DIA, OBS, FOTO, ATIVO };

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/edit.fdb";
        CreateDatabase(database_, 1,
                       "CREATE TABLE EDITAVEL (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40),\n"
                       "  SIGLA CHAR(3), NIVEL SMALLINT, PESO NUMERIC(4,1), VALOR NUMERIC(9,2),\n"
                       "  TOTAL NUMERIC(15,2), TAXA DOUBLE PRECISION, FATOR FLOAT, ENTRADA TIMESTAMP,\n"
                       "  DIA TIMESTAMP, OBS BLOB SUB_TYPE 1, FOTO BLOB, ATIVO BOOLEAN);\n"
                       "INSERT INTO EDITAVEL VALUES (1, 'Ana', 'XY', -5, 12.5, -0.05, 1234.5, 0.1, 0.1,\n"
                       "  '2024-02-29 13:45:30.1234', '2024-03-01', 'linha um', 'bin', TRUE);\n"
                       "INSERT INTO EDITAVEL (ID) VALUES (2);\n");
        chain_ = MakeChain(owner_, database_, "EDITAVEL");
        chain_.Client->Open();
    }
    db::TClientDataSet &Client() { return *chain_.Client; }

    std::string database_;
    TTestOwner owner_;
    TChain chain_{};
};

TEST_F(EditTest, ShowsValuesReadablyAndReadsThemBackUnchanged)
{
    // A few of these are edge cases: -0.05 must keep its sign although its whole part is zero, the
    // FLOAT shows 0.1 without the digits of its rounding error, and a timestamp at midnight shows
    // the date alone. TOTAL has no second decimal because dialect 1 stores NUMERIC(15,2) as a
    // double.
    const std::vector<QString> expected = {
        "1", "Ana", "XY", "-5", "12.5", "-0.05", "1234.5", "0.1", "0.1",
        "2024-02-29 13:45:30.1234", "2024-03-01", "linha um", "(BLOB)", "True"};
    EXPECT_EQ(Rows(Client())[0], expected);
    for (int field = 0; field < Client().FieldCount(); ++field) {
        if (!Client().FieldEditable(0, field))
            continue;
        SCOPED_TRACE(Client().Field(field).Name);
        // Writing the shown text back must not mark the row as modified, so the display may lose
        // nothing, not even the four decimals of the seconds. The binary BLOB is skipped above
        // because it cannot be edited.
        Client().SetFieldText(field, Client().DisplayText(0, field));
        EXPECT_FALSE(Client().Modified());
    }
    Client().Post();
    EXPECT_FALSE(Client().HasPendingChanges());
    // NULL shows as the empty text, in every type.
    for (int field = 1; field < Client().FieldCount(); ++field)
        EXPECT_EQ(Client().DisplayText(1, field), QString()) << field;
}

TEST_F(EditTest, TextThatDoesNotConvertIsRefusedAndTheBufferKept)
{
    // The numbers fail by range as well as by form. 40000 is above the SMALLINT limit of 32767,
    // and 99999999 in a NUMERIC(9,2) would be stored as 9999999900, too large for 32 bits.
    // 184467440737095516.155 times 100 rounds to 2 to the power 64, which would wrap to zero in
    // 64-bit arithmetic and pass a later range check.
    const std::pair<Field, const char *> cases[] = {
        {ID, "abc"}, {ID, "12.5"}, {ID, "99999999999"}, {NIVEL, "40000"},
        {VALOR, "1,2,3"}, {VALOR, "x"}, {VALOR, "99999999"}, {VALOR, "184467440737095516.155"}, {TAXA, "1..2"},
        {ENTRADA, "2023-02-30"}, {ENTRADA, "yesterday"}, {ENTRADA, "2024-01-01 25:00"},
        {ATIVO, "maybe"},
    };
    // An accepted edit is opened first, so each refusal can be shown to leave both the edit state
    // and the text typed earlier as they were.
    Client().SetFieldText(NOME, QStringLiteral("typed"));
    for (const auto &[field, text] : cases) {
        SCOPED_TRACE(text);
        const QString before = Client().DisplayText(0, field);
        try {
            Client().SetFieldText(field, QString::fromUtf8(text));
            FAIL() << "accepted";
        } catch (const rtl::EDatabaseError &error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(text))) << error.what();
            EXPECT_TRUE(error.Message().contains(QString::fromStdString(Client().Field(field).Name)));
        }
        EXPECT_EQ(Client().DisplayText(0, field), before);
        EXPECT_EQ(Client().State(), TDataSetState::dsEdit);
    }
    EXPECT_EQ(Client().DisplayText(0, NOME), QStringLiteral("typed"));
}

TEST_F(EditTest, ConvertsTextByTheFieldType)
{
    // Text is fitted to the column: 1.235 is rounded to two decimals, -7 is filled up to two, and
    // blanks around a number are ignored. A date typed without a time shows none, while 07:08
    // gains its seconds.
    const std::tuple<Field, const char *, const char *> cases[] = {
        {VALOR, "1.235", "1.24"},  {VALOR, "-7", "-7.00"}, {PESO, ".5", "0.5"},
        {ENTRADA, "2024-05-06", "2024-05-06"}, {ENTRADA, "2024-05-06 07:08", "2024-05-06 07:08:00"},
        {ATIVO, "false", "False"}, {NIVEL, " 12 ", "12"}, {NOME, "", ""},
    };
    for (const auto &[field, text, shown] : cases) {
        SCOPED_TRACE(text);
        Client().SetFieldText(field, QString::fromUtf8(text));
        EXPECT_EQ(Client().DisplayText(0, field), QString::fromUtf8(shown));
    }
    EXPECT_FALSE(Client().Value(0, NOME).isValid());  // the empty text is NULL
}

// Whatever the column's kind, a number typed is read by the locale's rules
// (its decimal point, its grouping) or else as C writes it, never one way in
// one column and another way in the next.
TEST_F(EditTest, ATypedNumberIsTheSameNumberInEveryNumericColumn)
{
    // In pt_BR the point groups thousands, so 1.500 is 1500. In 1.5 it has a single digit after it
    // and cannot be grouping, so the text is read as C writes it. The expected numbers are exact
    // in binary, which lets the test compare doubles for equality.
    const std::tuple<const char *, const char *, double> cases[] = {
        {"C", "1,500", 1500}, {"C", "1.5", 1.5}, {"pt_BR", "1.500", 1500},
        {"pt_BR", "1,5", 1.5}, {"pt_BR", "1.5", 1.5}, {"de_DE", "-1.234,5", -1234.5},
    };
    // The destructor puts the system locale back even when an assertion or exception leaves the
    // test early.
    struct TLocaleBack {
        ~TLocaleBack() { QLocale::setDefault(QLocale::system()); }
    } back;
    for (const auto &[locale, text, number] : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // TAXA is a double and VALOR a scaled integer, so both kinds of conversion are checked
        // with the same text.
        for (const Field field : {TAXA, VALOR}) {
            SCOPED_TRACE(std::string(locale) + " " + text + " " + Client().Field(field).Name);
            Client().SetFieldText(field, QString::fromLatin1(text));
            EXPECT_EQ(Client().Value(0, field).toDouble(), number);
        }
    }
}

// A year typed with two digits is the one nearest today, not one of the 1900s.
TEST_F(EditTest, ATwoDigitYearIsTakenWithinFiftyYearsOfToday)
{
    struct TLocaleBack {
        ~TLocaleBack() { QLocale::setDefault(QLocale::system()); }
    } back;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const int year = QDate::currentDate().year();
    // The window runs from 50 years back to 49 ahead. If the current year were 2030, 30 would give
    // 2030, 79 would give 2079 and 80 would give 1980.
    const std::pair<int, int> cases[] = {{year % 100, year}, {(year + 49) % 100, year + 49},
                                         {(year + 50) % 100, year - 50}};
    for (const auto &[typed, expected] : cases) {
        // The year is padded to two digits, so 5 is typed as 05. In en_US the month comes first,
        // which makes 5/6 the sixth of May.
        const QString text = QStringLiteral("5/6/%1").arg(typed, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(text.toStdString());
        Client().SetFieldText(DIA, text);
        EXPECT_EQ(Client().DisplayText(0, DIA), QStringLiteral("%1-05-06").arg(expected));
    }
    // A year written in full is outside the rule and stays as typed, however far back it is.
    Client().SetFieldText(DIA, QStringLiteral("5/6/1924"));
    EXPECT_EQ(Client().DisplayText(0, DIA), QStringLiteral("1924-05-06"));
}

TEST_F(EditTest, BinaryAndCutBlobsCannotBeEdited)
{
    EXPECT_FALSE(Client().FieldEditable(0, FOTO));
    EXPECT_THROW(Client().SetFieldText(FOTO, QStringLiteral("x")), rtl::EDatabaseError);
    EXPECT_TRUE(Client().FieldEditable(0, OBS));

    Client().Close();
    chain_.Connection->Open();
    chain_.Connection->ExecuteDirect("UPDATE EDITAVEL SET OBS = '" + std::string(3000, 'a') + "' WHERE ID = 1");
    // The limit is lowered while the dataset is closed, so that the fetch on opening cuts the
    // text: 1 kilobyte leaves 1024 of the 3000 characters.
    chain_.Table->SetMaxBlobSize(1);
    Client().Open();
    EXPECT_EQ(Client().DisplayText(0, OBS).size(), 1024);
    // Editing a cut text would write the short version over the full one and lose the other 1976
    // characters.
    EXPECT_FALSE(Client().FieldEditable(0, OBS));
    EXPECT_THROW(Client().SetFieldText(OBS, QStringLiteral("short")), rtl::EDatabaseError);
    // The row's other fields still go back without touching the BLOB.
    Client().SetFieldText(NOME, QStringLiteral("Bia"));
    EXPECT_EQ(Client().ApplyUpdates(-1), 0);
    EXPECT_EQ(Select(database_, "SELECT NOME, CHAR_LENGTH(OBS) FROM EDITAVEL WHERE ID = 1"),
              (TRows{{"Bia", "3000"}}));
}

TEST_F(EditTest, EditInsertAndDeleteKeepChangesPendingUntilApplied)
{
    Client().SetFieldText(NOME, QStringLiteral("Changed"));
    EXPECT_EQ(Client().State(), TDataSetState::dsEdit);
    // Cancel drops the whole edit: the old text is back and the row does not count as changed.
    Client().Cancel();
    EXPECT_EQ(Client().DisplayText(0, NOME), QStringLiteral("Ana"));
    EXPECT_FALSE(Client().HasPendingChanges());

    Client().SetFieldText(NOME, QStringLiteral("Changed"));
    Client().SetRecNo(1);  // leaving the row posts it
    EXPECT_EQ(Client().RowStatus(0), TUpdateStatus::usModified);

    // The new row counts in RecordCount and has the inserted status at once, before anything is
    // typed in it.
    Client().Append();
    EXPECT_EQ(Client().RecordCount(), 3);
    EXPECT_EQ(Client().RowStatus(2), TUpdateStatus::usInserted);
    Client().SetRecNo(0);  // an untouched new row is abandoned
    EXPECT_EQ(Client().RecordCount(), 2);

    Client().SetRecNo(1);
    Client().Delete();
    EXPECT_EQ(Client().RecordCount(), 1);
    EXPECT_TRUE(Client().HasPendingChanges());
    // The deleted row is gone from the client, but the table still holds both rows because
    // ApplyUpdates has not been called.
    EXPECT_EQ(Select(database_, "SELECT COUNT(*) FROM EDITAVEL"), (TRows{{"2"}}));
}

TEST_F(EditTest, RefreshRefusesToDropPendingChanges)
{
    Client().SetFieldText(NOME, QStringLiteral("Pending"));
    try {
        Client().Refresh();
        FAIL();
    } catch (const rtl::EDatabaseError &error) {
        EXPECT_TRUE(error.Message().startsWith(QLatin1String("ClientDataSet1: "))) << error.what();
    }
    EXPECT_EQ(Client().DisplayText(0, NOME), QStringLiteral("Pending"));
    EXPECT_EQ(Client().RowStatus(0), TUpdateStatus::usModified);

    // Closing throws the pending edit away, which the refused Refresh would not do. With nothing
    // pending, the second Refresh may run and must bring in the change made directly in the table.
    Client().Close();
    Client().Open();
    chain_.Connection->ExecuteDirect("UPDATE EDITAVEL SET NOME = 'Outra' WHERE ID = 1");
    Client().Refresh();
    EXPECT_EQ(Client().DisplayText(0, NOME), QStringLiteral("Outra"));
    EXPECT_EQ(Client().RecordCount(), 2);
}

} // namespace
