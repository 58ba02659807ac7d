/*
 * Wires the connection, the table, the provider and the client dataset together and replays the
 * window's opening and closing on them. Rows pass from Table1 through DataSetProvider1 to
 * ClientDataSet1. A timed opening calls ReadyToOpen first, so that each one starts from the same
 * state.
 */
#include "FormChain.h"

#include "StoredConnection.h"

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
    // The password stays empty: the client library takes ISC_PASSWORD.
    testsupport::ApplyStoredSettings(IbDataBase1, database);
    Table1.SetMaxBlobSize(32);
    Table1.SetSQLConnection(&IbDataBase1);
    DataSetProvider1.SetDataSet(&Table1);
    DataSetProvider1.SetConstraints(true);
    DataSetProvider1.SetUpdateMode(db::TUpdateMode::upWhereChanged);
    // With fetching on demand off, rows beyond the first 20 come only through GetNextPacket, so a
    // benchmark decides when a packet is read.
    ClientDataSet1.SetFetchOnDemand(false);
    ClientDataSet1.SetPacketRecords(20);
    // The provider is given by name, so this text must match the one passed to Make above.
    ClientDataSet1.SetProviderName(QStringLiteral("DataSetProvider1"));
}

void TFormChain::Open(const std::string &table)
{
    Table1.SetActive(false);
    // Off and on again: every opening pays for a new connection, as TBareOpen does.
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
    // Throwing stops the benchmark at a missing column, where a returned -1 could be used as an
    // index.
    throw std::runtime_error(std::string("ClientDataSet1 has no field ") + name);
}

void TFormChain::Close()
{
    ClientDataSet1.SetActive(false);
    Table1.SetActive(false);
    IbDataBase1.SetConnected(false);
}

} // namespace bench
