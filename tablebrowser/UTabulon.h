/*
 * Declares the window class, its component pointers and the handlers that the form calls by name.
 * The constructor sets the pointers after reading the form, and the handlers work on them from
 * then on. The private helpers supply the punctuation of the chosen language and move finished
 * text to the clipboard.
 */
#pragma once

#include "clx/Forms.h"
#include "rtl/Runtime.h"

namespace clx {
// Pointers need no more than these declarations. Code that calls a component's methods must
// include that component's own header.
class TButton;
class TComboBox;
class TDBGrid;
class TDBNavigator;
class TDataSource;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TRadioGroup;
class TStringGrid;
} // namespace clx

namespace db {
class TClientDataSet;
class TDataSetProvider;
class TSQLConnection;
class TSQLTable;
} // namespace db

namespace tablebrowser {
// Enough to declare Punctuation(); defining or calling it needs the full type from Snippets.h.
struct TPunctuation;
}

// The main window: a table browser that turns the opened table's field
// definitions into source snippets on the clipboard.
class TFTabulon : public clx::TForm {
public:
    explicit TFTabulon(rtl::TComponent *Owner);
    const char *ClassName() const override { return "TFTabulon"; }

    // These pointers have no value until the constructor looks the components up, so nothing may
    // use them earlier. Each member has the name of its component in the form.
    clx::TStringGrid *StringGrid1;
    clx::TLabel *Label1;
    clx::TEdit *EBancodeDados;
    clx::TLabel *Label2;
    clx::TComboBox *ComboBox1;
    clx::TLabel *Label3;
    clx::TEdit *Edit2;
    clx::TButton *Button1;
    clx::TButton *Button2;
    clx::TRadioGroup *Linguagem;
    clx::TRadioGroup *RadioGroup2;
    clx::TStringGrid *StringGrid2;
    clx::TDBGrid *DBGrid1;
    clx::TDBNavigator *DBNavigator1;
    db::TSQLConnection *IbDataBase1;
    db::TSQLTable *Table1;
    clx::TPopupMenu *PopupMenu1;
    clx::TMenuItem *NomesdosCampos1;
    clx::TMenuItem *TiposeNomesdosCampos1;
    clx::TMenuItem *NomedoCampoparaFonte1;
    clx::TMenuItem *NomedoCampoparaSQLArquivoCampo1;
    clx::TMenuItem *N4;
    clx::TMenuItem *N5CriaodoArquivoSQL1;
    clx::TMenuItem *N5;
    clx::TMenuItem *N6TodososCamposFieldbyname1;
    clx::TDataSource *DataSource1;
    clx::TButton *Button3;
    db::TDataSetProvider *DataSetProvider1;
    db::TClientDataSet *ClientDataSet1;
    clx::TButton *Button4;
    clx::TMemo *Memo1;
    clx::TEdit *Edit4;

    // Declaring a handler is not enough: the constructor must also list it under its name in the
    // handler table.
    void FormCreate(rtl::TObject *Sender);
    void ComboBox1Enter(rtl::TObject *Sender);
    void Button1Click(rtl::TObject *Sender);
    void Button2Click(rtl::TObject *Sender);
    void Button3Click(rtl::TObject *Sender);
    void Button4Click(rtl::TObject *Sender);
    void NomesdosCampos1Click(rtl::TObject *Sender);
    void StringGrid1Click(rtl::TObject *Sender);
    void FormClose(rtl::TObject *Sender, clx::TCloseAction &Action);

private:
    QString QuoteMark() const;
    QString MemberSeparator() const;
    tablebrowser::TPunctuation Punctuation() const;
    // Both replace the clipboard's content and leave their control empty.
    void HandOffLine(const QString &line);
    void HandOffMemo();
};

extern TFTabulon *FTabulon;
extern const rtl::TModuleEntry UTabulonModule;
