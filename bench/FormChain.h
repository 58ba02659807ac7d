#pragma once

#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"
#include "rtl/Classes.h"

#include <string>

namespace bench {

// The database components of the table browser's window, set up as its stored
// form sets them up, on a database of the benchmark's choosing.
class TFormChain : public rtl::TComponent {
public:
    explicit TFormChain(const std::string &database);
    const char *ClassName() const override { return "TFormChain"; }

    db::TSQLConnection &IbDataBase1;
    db::TSQLTable &Table1;
    db::TDataSetProvider &DataSetProvider1;
    db::TClientDataSet &ClientDataSet1;

    // The database work of "Abrir": reconnect, open the table for its field and
    // index definitions, close it, open the client dataset on its first packet.
    void Open(const std::string &table);
    // The database work of "Fechar".
    void Close();
    // The state "Abrir" starts from: the table box was entered, so the
    // connection is open, and no table is shown.
    void ReadyToOpen();
    // The client dataset's field of that name.
    int FieldIndex(const char *name) const;
};

} // namespace bench
