/*
 * Runs the table browser window. The constructor reads the form, ties its handler names to methods
 * and looks up the components. Entering the combo box lists the tables, Button1 opens the chosen
 * one and copies its field and index definitions into the grids, and Button2 closes it again. A
 * click on the field grid then builds the snippet that the checked menu item selects, copies it to
 * the clipboard through an edit or memo control and minimizes the application. The snippets are
 * built from the definitions held by Table1, so a table has to be opened before the grid is
 * clicked.
 */
#include "UTabulon.h"

#include "Snippets.h"
#include "util2.h"

#include "clx/Application.h"
#include "clx/DB.h"
#include "clx/DBCtrls.h"
#include "clx/DBGrids.h"
#include "clx/ExtCtrls.h"
#include "clx/Grids.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "rtl/Exceptions.h"
#include "rtl/Text.h"

using clx::Application;
using rtl::AnsiToWide;
using rtl::AsciiToWide;
using rtl::TObject;
using rtl::WideToAnsi;

// Button1Click sets the caption through this pointer, so it must point to the window before that
// handler runs.
TFTabulon *FTabulon = nullptr;

namespace {

void InitUTabulon() {}
void FinishUTabulon() {}

} // namespace

const rtl::TModuleEntry UTabulonModule{"UTabulon", &InitUTabulon, &FinishUTabulon};

// The order matters: the handler table is handed over with the form, the component pointers are
// looked up once the form is read, and DoCreate comes after them because FormCreate uses both
// grids.
TFTabulon::TFTabulon(rtl::TComponent *Owner) : clx::TForm(Owner)
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    // Each entry ties a handler's name to a call on this window. The bound calls hold a plain this
    // pointer, so they must not run once the window is gone.
    clx::THandlerTable handlers;
    handlers.Notify = {
        {QStringLiteral("FormCreate"), std::bind(&TFTabulon::FormCreate, this, _1)},
        {QStringLiteral("ComboBox1Enter"), std::bind(&TFTabulon::ComboBox1Enter, this, _1)},
        {QStringLiteral("Button1Click"), std::bind(&TFTabulon::Button1Click, this, _1)},
        {QStringLiteral("Button2Click"), std::bind(&TFTabulon::Button2Click, this, _1)},
        {QStringLiteral("Button3Click"), std::bind(&TFTabulon::Button3Click, this, _1)},
        {QStringLiteral("Button4Click"), std::bind(&TFTabulon::Button4Click, this, _1)},
        {QStringLiteral("NomesdosCampos1Click"), std::bind(&TFTabulon::NomesdosCampos1Click, this, _1)},
        {QStringLiteral("StringGrid1Click"), std::bind(&TFTabulon::StringGrid1Click, this, _1)},
    };
    handlers.Close = {{QStringLiteral("FormClose"), std::bind(&TFTabulon::FormClose, this, _1, _2)}};
    ReadForm(QStringLiteral(":/forms/UTabulon.xfm"), std::move(handlers));

    // Components are found by name, so renaming one in the form means changing its string here
    // too. The type in the angle brackets must suit the member's declared type.
    StringGrid1 = Field<clx::TStringGrid>(QStringLiteral("StringGrid1"));
    Label1 = Field<clx::TLabel>(QStringLiteral("Label1"));
    EBancodeDados = Field<clx::TEdit>(QStringLiteral("EBancodeDados"));
    Label2 = Field<clx::TLabel>(QStringLiteral("Label2"));
    ComboBox1 = Field<clx::TComboBox>(QStringLiteral("ComboBox1"));
    Label3 = Field<clx::TLabel>(QStringLiteral("Label3"));
    Edit2 = Field<clx::TEdit>(QStringLiteral("Edit2"));
    Button1 = Field<clx::TButton>(QStringLiteral("Button1"));
    Button2 = Field<clx::TButton>(QStringLiteral("Button2"));
    Linguagem = Field<clx::TRadioGroup>(QStringLiteral("Linguagem"));
    RadioGroup2 = Field<clx::TRadioGroup>(QStringLiteral("RadioGroup2"));
    StringGrid2 = Field<clx::TStringGrid>(QStringLiteral("StringGrid2"));
    DBGrid1 = Field<clx::TDBGrid>(QStringLiteral("DBGrid1"));
    DBNavigator1 = Field<clx::TDBNavigator>(QStringLiteral("DBNavigator1"));
    IbDataBase1 = Field<db::TSQLConnection>(QStringLiteral("IbDataBase1"));
    Table1 = Field<db::TSQLTable>(QStringLiteral("Table1"));
    PopupMenu1 = Field<clx::TPopupMenu>(QStringLiteral("PopupMenu1"));
    NomesdosCampos1 = Field<clx::TMenuItem>(QStringLiteral("NomesdosCampos1"));
    TiposeNomesdosCampos1 = Field<clx::TMenuItem>(QStringLiteral("TiposeNomesdosCampos1"));
    NomedoCampoparaFonte1 = Field<clx::TMenuItem>(QStringLiteral("NomedoCampoparaFonte1"));
    NomedoCampoparaSQLArquivoCampo1 = Field<clx::TMenuItem>(QStringLiteral("NomedoCampoparaSQLArquivoCampo1"));
    N4 = Field<clx::TMenuItem>(QStringLiteral("N4"));
    N5CriaodoArquivoSQL1 = Field<clx::TMenuItem>(QStringLiteral("N5CriaodoArquivoSQL1"));
    N5 = Field<clx::TMenuItem>(QStringLiteral("N5"));
    N6TodososCamposFieldbyname1 = Field<clx::TMenuItem>(QStringLiteral("N6TodososCamposFieldbyname1"));
    DataSource1 = Field<clx::TDataSource>(QStringLiteral("DataSource1"));
    Button3 = Field<clx::TButton>(QStringLiteral("Button3"));
    DataSetProvider1 = Field<db::TDataSetProvider>(QStringLiteral("DataSetProvider1"));
    ClientDataSet1 = Field<db::TClientDataSet>(QStringLiteral("ClientDataSet1"));
    Button4 = Field<clx::TButton>(QStringLiteral("Button4"));
    Memo1 = Field<clx::TMemo>(QStringLiteral("Memo1"));
    Edit4 = Field<clx::TEdit>(QStringLiteral("Edit4"));

    DoCreate();
}

void TFTabulon::FormCreate(TObject *)
{
    // Each product is truncated toward zero: 64 * 2.2 gives 140, not 141.
    StringGrid1->SetColCount(3);
    StringGrid1->SetColWidths(0, int(StringGrid1->DefaultColWidth() * 2.2));
    // A default height of 24 becomes 16 here (16.8 truncated), and 19 (19.2 truncated) for the
    // index grid below.
    StringGrid1->SetDefaultRowHeight(int(StringGrid1->DefaultRowHeight() * 0.7));
    StringGrid2->SetColWidths(0, int(StringGrid2->DefaultColWidth() * 1.9));
    StringGrid2->SetColWidths(1, StringGrid2->DefaultColWidth() * 4);
    StringGrid2->SetDefaultRowHeight(int(StringGrid2->DefaultRowHeight() * 0.8));
}

// Drops and reopens the connection each time the box is entered, so the names are read over a new
// connection. The table is closed before the connection it uses. If connecting throws, the list is
// not refilled.
void TFTabulon::ComboBox1Enter(TObject *)
{
    Table1->SetActive(false);
    IbDataBase1->SetConnected(false);
    IbDataBase1->SetConnected(true);
    IbDataBase1->GetTableNames(ComboBox1->Items(), false);
}

void TFTabulon::Button1Click(TObject *)
{
    try {
        // Title and caption take the text Edit2 holds now, before the generated name replaces it
        // two lines below.
        Application->SetTitle(Edit2->Text());
        FTabulon->SetCaption(Edit2->Text());
        // Choosing CLIENTES gives the internal name "Tclientes", which the snippets use as
        // component name. A table name that does not convert leaves just "T".
        Edit2->SetText(AnsiToWide("T" + rtl::LowerCaseAscii(WideToAnsi(ComboBox1->Text()))));

        Table1->SetActive(false);
        IbDataBase1->SetConnected(false);
        IbDataBase1->SetConnected(true);

        Table1->SetTableName(WideToAnsi(ComboBox1->Text()));
        Table1->SetActive(true);

        // With the combo box disabled, ComboBox1Enter cannot drop the connection of an opened
        // table, and the table name used for the creation code keeps matching the loaded
        // definitions.
        ComboBox1->SetEnabled(false);
        Button1->SetEnabled(false);
        Button2->SetEnabled(true);

        const db::TFieldDefs &fields = Table1->FieldDefs();
        // One grid row per field in definition order: StringGrid1Click uses the row number as the
        // index into the same definitions.
        StringGrid1->SetRowCount(fields.Count());
        for (int i = 0; i < fields.Count(); ++i) {
            StringGrid1->SetCells(0, i, AnsiToWide(fields.Items(i).Name));
            StringGrid1->SetCells(1, i, AsciiToWide(FieldTypeName(fields.Items(i).DataType)));
            StringGrid1->SetCells(2, i, QString::number(fields.Items(i).Size));
        }

        // The index definitions are refreshed before they are counted and read.
        Table1->IndexDefs().Update();
        const db::TIndexDefs &indexes = Table1->IndexDefs();
        StringGrid2->SetColCount(4);
        StringGrid2->SetRowCount(indexes.Count());
        for (int i = 0; i < indexes.Count(); ++i) {
            StringGrid2->SetCells(0, i, AnsiToWide(indexes.Items(i).Name));
            StringGrid2->SetCells(1, i, AnsiToWide(indexes.Items(i).Fields));
            // An index without a field list shows its expression instead. The test looks at the
            // converted cell, so a field list that does not convert also falls back to the
            // expression.
            if (StringGrid2->Cells(1, i).isEmpty())
                StringGrid2->SetCells(1, i, AnsiToWide(indexes.Items(i).Expression));
        }

        // The definitions are in the grids by now, so the table is closed before the client data
        // set is opened. StringGrid1Click still reads FieldDefs and IndexDefs from the closed
        // table.
        Table1->SetActive(false);
        ClientDataSet1->SetActive(true);
    } catch (...) {
        // A table that cannot be opened only puts the window back to "closed".
        ComboBox1->SetEnabled(true);
        Button1->SetEnabled(true);
        Button2->SetEnabled(false);
    }
}

// Closes in the reverse order of opening: client data set, table, then connection. Enabling the
// combo box and Button1 allows another table to be chosen.
void TFTabulon::Button2Click(TObject *)
{
    ClientDataSet1->SetActive(false);
    Table1->SetActive(false);
    IbDataBase1->SetConnected(false);
    ComboBox1->SetEnabled(true);
    StringGrid1->SetRowCount(-1);
    StringGrid2->SetRowCount(-1);
    Button1->SetEnabled(true);
    Button2->SetEnabled(false);
}

void TFTabulon::Button3Click(TObject *) { ClientDataSet1->GetNextPacket(); }

// With -1 there is no limit on errors: rows the database refuses stay pending, while the others
// are committed.
void TFTabulon::Button4Click(TObject *) { ClientDataSet1->ApplyUpdates(-1); }

// Works on whichever item sent the click, so several menu items can share it. A sender that is
// null or not a menu item throws. The check mark set here is what StringGrid1Click reads to choose
// the snippet.
void TFTabulon::NomesdosCampos1Click(TObject *Sender)
{
    auto *item = dynamic_cast<clx::TMenuItem *>(Sender);
    if (!item)
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    item->SetChecked(true);
}

void TFTabulon::StringGrid1Click(TObject *)
{
    // The grid row is the field's index, as Button1Click filled it. The single-field snippets use
    // this field; the lists cover all fields whichever row was clicked.
    const db::TFieldDef &field = Table1->FieldDefs().Items(StringGrid1->Row());
    const QString name = AnsiToWide(field.Name);
    const QString accessor = AsciiToWide(FieldAccessorName(field.DataType));

    // A line that does not convert is added as an empty line, so the memo keeps one line per
    // entry.
    const auto addLines = [this](const std::vector<rtl::AnsiString> &lines) {
        for (const rtl::AnsiString &line : lines)
            Memo1->Lines().Add(AnsiToWide(line));
    };

    // The items are tested in a fixed order and the first checked one wins. Single lines go
    // through Edit4 and lists through Memo1.
    if (NomedoCampoparaFonte1->Checked()) {
        HandOffLine(tablebrowser::FieldAccessLine(Edit2->Text(), name, accessor, RadioGroup2->ItemIndex(),
                                                  Punctuation()));
    } else if (N6TodososCamposFieldbyname1->Checked()) {
        Memo1->Clear();
        addLines(tablebrowser::FieldAccessLines(Edit2->Text(), Table1->FieldDefs(), RadioGroup2->ItemIndex(),
                                                Punctuation()));
        HandOffMemo();
    } else if (NomedoCampoparaSQLArquivoCampo1->Checked()) {
        HandOffLine(tablebrowser::QualifiedFieldLine(Edit2->Text(), name));
    } else {
        // Emptied first because HandOffMemo copies the whole memo, so earlier text would end up in
        // the snippet.
        Memo1->Clear();
        if (NomesdosCampos1->Checked())
            addLines(tablebrowser::FieldNameLines(Table1->FieldDefs()));
        else if (TiposeNomesdosCampos1->Checked())
            addLines(tablebrowser::TypeLetterLines(Table1->FieldDefs()));
        else if (N5CriaodoArquivoSQL1->Checked())
            addLines(tablebrowser::TableCreationLines(Edit2->Text(), ComboBox1->Text(), Table1->FieldDefs(),
                                                      Table1->IndexDefs()));
        HandOffMemo();
    }
    Application->Minimize();
}

// Leaves the close action as it was passed in and just drops the connection.
void TFTabulon::FormClose(TObject *, clx::TCloseAction &)
{
    IbDataBase1->SetConnected(false);
}

// Entry 0 gives Pascal quoting; every other index, a negative one included, gives a double quote.
// MemberSeparator tests the same index, so the two agree: T.FieldByName('NOME').AsString or
// T->FieldByName("NOME")->AsString.
QString TFTabulon::QuoteMark() const
{
    return Linguagem->ItemIndex() == 0 ? QStringLiteral("'") : QStringLiteral("\"");
}

QString TFTabulon::MemberSeparator() const
{
    return Linguagem->ItemIndex() == 0 ? QStringLiteral(".") : QStringLiteral("->");
}

tablebrowser::TPunctuation TFTabulon::Punctuation() const { return {QuoteMark(), MemberSeparator()}; }

// The edit control serves as the way to the clipboard. Copying takes the selection, so the text is
// selected first and cleared only after the copy.
void TFTabulon::HandOffLine(const QString &line)
{
    Edit4->SetText(line);
    Edit4->SelectAll();
    Edit4->CopyToClipboard();
    Edit4->Clear();
}

// The caller fills the memo beforehand. It is left empty for the next snippet.
void TFTabulon::HandOffMemo()
{
    Memo1->SelectAll();
    Memo1->CopyToClipboard();
    Memo1->Clear();
}
