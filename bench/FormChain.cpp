#include "FormChain.h"

#include <stdexcept>

namespace bench {
namespace {

template <typename Component> Component &Make(rtl::TComponent &owner, const char *name)
{
    auto *component = new Component(&owner);  // owned by the form, as a stored component is
    component->SetName(QString::fromLatin1(name));
    return *component;
}

} // namespace

TFormChain::TFormChain(const std::string &database)
    : rtl::TComponent(nullptr), IbDataBase1(Make<db::TSQLConnection>(*this, "IbDataBase1")),
      Table1(Make<db::TSQLTable>(*this, "Table1")),
      DataSetProvider1(Make<db::TDataSetProvider>(*this, "DataSetProvider1")),
      ClientDataSet1(Make<db::TClientDataSet>(*this, "ClientDataSet1"))
{
    IbDataBase1.SetConnectionName(QStringLiteral("IBLocal"));
    IbDataBase1.SetDriverName(QStringLiteral("Interbase"));
    IbDataBase1.SetGetDriverFunc(QStringLiteral("getSQLDriverINTERBASE"));
    IbDataBase1.SetLibraryName(QStringLiteral("libsqlib.so.1"));
    IbDataBase1.SetVendorLib(QStringLiteral("libfbclient.so.2"));
    IbDataBase1.SetLoginPrompt(false);
    // The password stays empty: the client library takes ISC_PASSWORD.
    IbDataBase1.Params().Assign({
        QStringLiteral("DriverName=INTERBASE"),
        QStringLiteral("BlobSize=-1"),
        QStringLiteral("CommitRetain=True"),
        QStringLiteral("Database=") + QString::fromStdString(database),
        QStringLiteral("ErrorResourceFile=./DbxIbErr.msg"),
        QStringLiteral("Interbase TransIsolation=ReadCommited"),
        QStringLiteral("LocaleCode=0x0000"),
        QStringLiteral("Password="),
        QStringLiteral("RoleName=RoleName"),
        QStringLiteral("ServerCharSet="),
        QStringLiteral("SQLDialect=1"),
        QStringLiteral("User_Name=sysdba"),
        QStringLiteral("WaitOnLocks=True"),
    });
    Table1.SetMaxBlobSize(32);
    Table1.SetSQLConnection(&IbDataBase1);
    DataSetProvider1.SetDataSet(&Table1);
    DataSetProvider1.SetConstraints(true);
    DataSetProvider1.SetUpdateMode(db::TUpdateMode::upWhereChanged);
    ClientDataSet1.SetFetchOnDemand(false);
    ClientDataSet1.SetPacketRecords(20);
    ClientDataSet1.SetProviderName(QStringLiteral("DataSetProvider1"));
}

void TFormChain::Open(const std::string &table)
{
    Table1.SetActive(false);
    IbDataBase1.SetConnected(false);
    IbDataBase1.SetConnected(true);
    Table1.SetTableName(table);
    Table1.SetActive(true);
    Table1.IndexDefs().Update();
    Table1.SetActive(false);
    ClientDataSet1.SetActive(true);
}

void TFormChain::ReadyToOpen()
{
    ClientDataSet1.SetActive(false);
    Table1.SetActive(false);
    IbDataBase1.SetConnected(true);
}

int TFormChain::FieldIndex(const char *name) const
{
    for (int field = 0; field < ClientDataSet1.FieldCount(); ++field)
        if (ClientDataSet1.Field(field).Name == name)
            return field;
    throw std::runtime_error(std::string("ClientDataSet1 has no field ") + name);
}

void TFormChain::Close()
{
    ClientDataSet1.SetActive(false);
    Table1.SetActive(false);
    IbDataBase1.SetConnected(false);
}

} // namespace bench
