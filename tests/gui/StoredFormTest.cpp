// The stored form against the window's tables: every component in stored
// order with every setting it stores, written out here as the tables give
// them, so that a changed value, a swapped tab order or a setting too many fails.
#include "clx/FormText.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// One stored value as the description writes it.
QString Render(const rtl::TStoredValue &value)
{
    // The kind decides which member of the value is read. Each kind gets its own notation, so that
    // a value stored with the wrong kind also differs from the table.
    switch (value.kind) {
    case rtl::TStoredValue::Kind::Integer:
        return QString::number(value.integer);
    case rtl::TStoredValue::Kind::Float:
        // QString::number gives at most six significant digits here.
        return QString::number(value.number);
    case rtl::TStoredValue::Kind::String:
        // The quotes keep the string '15' apart from the integer 15, and make an empty string
        // visible as ''.
        return QLatin1Char('\'') + value.text + QLatin1Char('\'');
    case rtl::TStoredValue::Kind::Ident:
        // Names such as alRight, True or a handler's name stay bare.
        return value.text;
    case rtl::TStoredValue::Kind::Set:
        // An empty set gives [], as the table expects for TitleFont.Style.
        return QLatin1Char('[') + value.items.join(QStringLiteral(", ")) + QLatin1Char(']');
    case rtl::TStoredValue::Kind::List:
        // Each item is quoted and the items are joined by one space: Pascal and C++ give ('Pascal'
        // 'C++'). An empty list gives (), as for Aggregates and Params.
        QStringList quoted;
        for (const QString &item : value.items)
            quoted << QLatin1Char('\'') + item + QLatin1Char('\'');
        return QLatin1Char('(') + quoted.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    // Reached only by a kind outside the cases above. The empty result matches no entry of the
    // tables, since each of their values has at least one character.
    return {};
}

// What one component should hold; used for the form's components and for the menu's items.
struct Expected {
    const char *name;
    const char *className;
    // Keyed by setting name, with values in the notation of Render. The map sorts by name, so the
    // order of the settings inside a component plays no part in the comparison.
    std::map<QString, QString> settings;
};

// The captions hold letters outside ASCII, such as those in "Criação", and are decoded as UTF-8.
QString Q(const char *text) { return QString::fromUtf8(text); }

// The order matters: components are compared by position, and the 18 controls with a place in the
// window must come before the 6 without one, because the test tells them apart by index. These are
// the stored values, not those of the running window: StringGrid1 is stored with 4 columns, while
// the window shows 3 once it is created. TABULON_DATABASE must be a string literal, as it is
// joined to the quotes around it, and it appears twice, in the edit box and in the connection's
// parameters.
std::vector<Expected> ExpectedComponents()
{
    // Where the project stores its own value, the line says why.
    return {
        {"StringGrid1", "TStringGrid",
         {{"Left", "415"}, {"Top", "0"}, {"Width", "296"}, {"Height", "557"}, {"Align", "alRight"},
          {"ColCount", "4"}, {"FixedCols", "0"}, {"FixedRows", "0"}, {"PopupMenu", "PopupMenu1"},
          {"TabOrder", "1"}, {"OnDblClick", "StringGrid1Click"}}},
        {"Label1", "TLabel",
         {{"Left", "8"}, {"Top", "8"}, {"Width", "97"}, {"Height", "15"}, {"Caption", "'Banco de Dados:'"},
          {"Layout", "tlCenter"}}},
        // The database location is a build setting.
        {"EBancodeDados", "TEdit",
         {{"Left", "8"}, {"Top", "24"}, {"Width", "393"}, {"Height", "23"}, {"MaxLength", "32767"},
          {"TabOrder", "2"}, {"Text", Q("'" TABULON_DATABASE "'")}}},
        {"Label2", "TLabel",
         {{"Left", "8"}, {"Top", "64"}, {"Width", "41"}, {"Height", "15"}, {"Caption", "'Tabela:'"},
          {"Layout", "tlCenter"}}},
        {"ComboBox1", "TComboBox",
         {{"Left", "8"}, {"Top", "80"}, {"Width", "241"}, {"Height", "23"}, {"ItemHeight", "17"},
          {"TabOrder", "4"}, {"OnEnter", "ComboBox1Enter"}}},
        {"Label3", "TLabel",
         {{"Left", "8"}, {"Top", "120"}, {"Width", "77"}, {"Height", "15"}, {"Caption", "'Nome Interno:'"},
          {"Layout", "tlCenter"}}},
        {"Edit2", "TEdit",
         {{"Left", "8"}, {"Top", "136"}, {"Width", "241"}, {"Height", "23"}, {"MaxLength", "32767"},
          {"TabOrder", "6"}}},
        {"Button1", "TButton",
         {{"Left", "8"}, {"Top", "168"}, {"Width", "89"}, {"Height", "33"}, {"Caption", "'Abrir'"},
          {"TabOrder", "7"}, {"OnClick", "Button1Click"}}},
        {"Button2", "TButton",
         {{"Left", "112"}, {"Top", "168"}, {"Width", "89"}, {"Height", "33"}, {"Caption", "'Fechar'"},
          {"TabOrder", "8"}, {"OnClick", "Button2Click"}}},
        {"Linguagem", "TRadioGroup",
         {{"Left", "264"}, {"Top", "56"}, {"Width", "137"}, {"Height", "65"}, {"Items.Strings", "('Pascal' 'C++')"},
          {"Caption", "'Linguagem:'"}, {"ItemIndex", "0"}, {"TabOrder", "9"}}},
        {"RadioGroup2", "TRadioGroup",
         {{"Left", "264"}, {"Top", "128"}, {"Width", "137"}, {"Height", "73"},
          {"Items.Strings", "('FieldbyName' 'TableField')"}, {"Caption", "'Forma: '"}, {"ItemIndex", "0"},
          {"TabOrder", "10"}}},
        {"StringGrid2", "TStringGrid",
         {{"Left", "8"}, {"Top", "208"}, {"Width", "393"}, {"Height", "113"}, {"ColCount", "2"},
          {"FixedCols", "0"}, {"RowCount", "2"}, {"FixedRows", "0"}, {"TabOrder", "11"}}},
        {"DBGrid1", "TDBGrid",
         {{"Left", "8"}, {"Top", "328"}, {"Width", "393"}, {"Height", "193"}, {"DataSource", "DataSource1"},
          {"TabOrder", "12"}, {"TitleFont.Color", "clBlack"}, {"TitleFont.Height", "12"},
          {"TitleFont.Name", "'helvetica'"}, {"TitleFont.Pitch", "fpVariable"}, {"TitleFont.Style", "[]"},
          {"TitleFont.Weight", "0"}}},
        {"DBNavigator1", "TDBNavigator",
         {{"Left", "8"}, {"Top", "528"}, {"Width", "240"}, {"Height", "26"}, {"DataSource", "DataSource1"},
          {"TabOrder", "13"}}},
        {"Button3", "TButton",
         {{"Left", "256"}, {"Top", "528"}, {"Width", "65"}, {"Height", "25"}, {"Caption", "'+ 30'"},
          {"TabOrder", "14"}, {"OnClick", "Button3Click"}}},
        {"Button4", "TButton",
         {{"Left", "328"}, {"Top", "528"}, {"Width", "75"}, {"Height", "25"}, {"Caption", "'S v'"},
          {"TabOrder", "15"}, {"OnClick", "Button4Click"}}},
        {"Memo1", "TMemo",
         {{"Left", "144"}, {"Top", "352"}, {"Width", "185"}, {"Height", "89"}, {"Lines.Strings", "('Memo1')"},
          {"TabOrder", "16"}, {"Visible", "False"}}},
        {"Edit4", "TEdit",
         {{"Left", "120"}, {"Top", "456"}, {"Width", "100"}, {"Height", "23"}, {"MaxLength", "32767"},
          {"TabOrder", "17"}, {"Text", "'Edit4'"}, {"Visible", "False"}}},
        // VendorLib: Debian's Firebird client library; the Password is empty, since no
        // password is built in: the client library takes ISC_PASSWORD.
        {"IbDataBase1", "TSQLConnection",
         {{"ConnectionName", "'IBLocal'"}, {"DriverName", "'Interbase'"},
          {"GetDriverFunc", "'getSQLDriverINTERBASE'"}, {"LibraryName", "'libsqlib.so.1'"},
          {"VendorLib", "'libfbclient.so.2'"}, {"LoginPrompt", "False"},
          {"Params.Strings", Q("('DriverName=INTERBASE' 'BlobSize=-1' 'CommitRetain=True' 'Database=" TABULON_DATABASE
                               "' 'ErrorResourceFile=./DbxIbErr.msg' 'Interbase TransIsolation=ReadCommited'"
                               " 'LocaleCode=0x0000' 'Password=' 'RoleName=RoleName' 'ServerCharSet='"
                               " 'SQLDialect=1' 'User_Name=sysdba' 'WaitOnLocks=True')")}}},
        {"Table1", "TSQLTable",
         {{"MaxBlobSize", "32"}, {"SQLConnection", "IbDataBase1"}, {"TableName", "'ACESSO'"}}},
        {"PopupMenu1", "TPopupMenu", {}},
        {"DataSource1", "TDataSource", {{"DataSet", "ClientDataSet1"}}},
        {"DataSetProvider1", "TDataSetProvider",
         {{"DataSet", "Table1"}, {"Constraints", "True"}, {"UpdateMode", "upWhereChanged"}}},
        {"ClientDataSet1", "TClientDataSet",
         {{"Aggregates", "()"}, {"FetchOnDemand", "False"}, {"PacketRecords", "20"}, {"Params", "()"},
          {"ProviderName", "'DataSetProvider1'"}}},
    };
}

// Builds the settings of one menu item. The caption is passed with its quotes, since it is
// compared with the output of Render.
std::map<QString, QString> ModeItem(const char *caption, bool checked, bool radio)
{
    // Separator lines hold these two settings as well, and nothing more.
    std::map<QString, QString> settings{{"Caption", Q(caption)}, {"HelpType", "htContext"}};
    // Only a checked item stores Checked; an entry of False for the others would count as a
    // missing setting.
    if (checked)
        settings["Checked"] = "True";
    // A mode item has both the radio mark and the shared click handler; a line has neither.
    if (radio) {
        settings["RadioItem"] = "True";
        settings["OnClick"] = "NomesdosCampos1Click";
    }
    return settings;
}

// In menu order, with the two lines between the modes. Only the third mode starts checked, so that
// a double-click has one mode to follow from the start.
const std::vector<Expected> ExpectedMenuItems = {
    {"NomesdosCampos1", "TMenuItem", ModeItem("'&1. Nomes dos Campos'", false, true)},
    {"TiposeNomesdosCampos1", "TMenuItem", ModeItem("'&2. Tipos e Nomes dos Campos (C, Nome)'", false, true)},
    {"NomedoCampoparaFonte1", "TMenuItem",
     ModeItem("'&3. Nome do Campo para Fonte (Arquivo.FieldbyName)'", true, true)},
    {"NomedoCampoparaSQLArquivoCampo1", "TMenuItem",
     ModeItem("'&4. Nome do Campo para SQL (Arquivo.Campo)'", false, true)},
    {"N4", "TMenuItem", ModeItem("'-'", false, false)},
    {"N5CriaodoArquivoSQL1", "TMenuItem", ModeItem("'&5. Criação do Arquivo'", false, true)},
    {"N5", "TMenuItem", ModeItem("'-'", false, false)},
    {"N6TodososCamposFieldbyname1", "TMenuItem", ModeItem("'&6. Todos os Campos (Fieldbyname)'", false, true)},
};

// TextWidth 7 and TextHeight 15 are the font measures that the stored positions refer to: the
// window scales its controls by the ratio of the actual font to them. A changed value here would
// therefore move and resize the controls.
const std::map<QString, QString> ExpectedFormSettings = {
    {"Left", "204"}, {"Top", "131"}, {"Width", "711"}, {"Height", "557"},
    {"HorzScrollBar.Range", "699"}, {"VertScrollBar.Range", "554"}, {"ActiveControl", "StringGrid1"},
    // The program's title, which the window shows until the first "Abrir".
    {"Caption", "'Tabulon'"},
    {"Color", "clBackground"}, {"Position", "poScreenCenter"}, {"OnClose", "FormClose"},
    {"OnCreate", "FormCreate"}, {"PixelsPerInch", "75"}, {"TextHeight", "15"}, {"TextWidth", "7"},
};

// A component's stored settings; the design position of a component without a
// place in the window is left out, as it has no effect.
std::map<QString, QString> Settings(const clx::TStoredObject &object, bool placed)
{
    // A name that occurred twice would keep its last value, as the map has one entry per name.
    std::map<QString, QString> settings;
    // For a component without a place only Left and Top are skipped; its other settings are all
    // compared, so one too many still fails.
    for (const clx::TStoredProperty &property : object.Properties)
        if (placed || (property.Name != QLatin1String("Left") && property.Name != QLatin1String("Top")))
            settings[property.Name] = Render(property.Value);
    return settings;
}

// One "Name = value" line per setting, so that a failure shows the setting that differs.
std::string Lines(const std::map<QString, QString> &settings)
{
    QString lines;
    // The map is walked in name order, so both sides list equal settings on the same line. A
    // label's text begins with its Caption line, followed by Height = 15 and Left = 8.
    for (const auto &[name, value] : settings)
        lines += name + QStringLiteral(" = ") + value + QLatin1Char('\n');
    return lines.toStdString();
}

// Compares the two lists position by position. The first placedCount entries are those with a
// place in the window, whose Left and Top count. Children of a component are not visited, so the
// menu's items need a call of their own.
void ExpectComponents(const std::vector<clx::TStoredObject> &read, const std::vector<Expected> &expected,
                      size_t placedCount)
{
    // The loop indexes both lists by the same number, so a different length has to end the
    // comparison first. This leaves only this function; the calling test goes on.
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read[i].Name, QLatin1String(expected[i].name)) << "component " << i;
        EXPECT_EQ(read[i].ClassName, QLatin1String(expected[i].className)) << expected[i].name;
        // Comparing one text per component reports all its differing settings together, whether
        // changed, missing or additional.
        EXPECT_EQ(Lines(Settings(read[i], i < placedCount)), Lines(expected[i].settings)) << expected[i].name;
    }
}

TEST(StoredForm, HoldsExactlyTheWindowsTables)
{
    // A Qt resource path: the form is read from inside the program, not from the disk.
    QFile file(QStringLiteral(":/forms/UTabulon.xfm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const clx::TStoredObject form = clx::ParseFormText(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(form.Name, QStringLiteral("FTabulon"));
    EXPECT_EQ(form.ClassName, QStringLiteral("TFTabulon"));
    // The form counts as placed, so its own Left 204 and Top 131 are compared too.
    EXPECT_EQ(Lines(Settings(form, true)), Lines(ExpectedFormSettings));

    // Index 17 is Edit4, the last control, and index 18 is IbDataBase1, the first component
    // without a place. A control added to the form raises this number along with the table.
    constexpr size_t controls = 18;
    ExpectComponents(form.Children, ExpectedComponents(), controls);
    // The items are stored as children of PopupMenu1, which is looked up by name so that this part
    // doesn't depend on its position.
    const auto menu = std::find_if(form.Children.begin(), form.Children.end(),
                                   [](const clx::TStoredObject &o) { return o.Name == QLatin1String("PopupMenu1"); });
    // The iterator is dereferenced next, so a form without the menu has to stop the test here.
    ASSERT_NE(menu, form.Children.end());
    // No menu item has a place in the window, hence the count of 0.
    ExpectComponents(menu->Children, ExpectedMenuItems, 0);
}

} // namespace
