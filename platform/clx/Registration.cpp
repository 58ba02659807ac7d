/*
 * Enters the library's component classes in the class registry, each under the name that stored
 * form descriptions use. Registration has to happen before a form that names these classes is
 * read.
 */
#include "Registration.h"

#include "ClassRegistry.h"
#include "DB.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Grids.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "db/SQLConnection.h"
#include "db/SQLTable.h"

namespace clx {

void RegisterStandardClasses()
{
    // The string is what a description is matched against, so it has to stay the same even if the
    // C++ class is renamed. The template argument needs the complete class, hence the includes
    // above.
    RegisterComponentClass<TLabel>(QStringLiteral("TLabel"));
    RegisterComponentClass<TEdit>(QStringLiteral("TEdit"));
    RegisterComponentClass<TButton>(QStringLiteral("TButton"));
    RegisterComponentClass<TComboBox>(QStringLiteral("TComboBox"));
    RegisterComponentClass<TMemo>(QStringLiteral("TMemo"));
    RegisterComponentClass<TRadioGroup>(QStringLiteral("TRadioGroup"));
    RegisterComponentClass<TStringGrid>(QStringLiteral("TStringGrid"));
    RegisterComponentClass<TPopupMenu>(QStringLiteral("TPopupMenu"));
    RegisterComponentClass<TMenuItem>(QStringLiteral("TMenuItem"));
    RegisterComponentClass<TDataSource>(QStringLiteral("TDataSource"));
    RegisterComponentClass<TDBGrid>(QStringLiteral("TDBGrid"));
    RegisterComponentClass<TDBNavigator>(QStringLiteral("TDBNavigator"));
    // The database classes are registered without their db namespace.
    RegisterComponentClass<db::TSQLConnection>(QStringLiteral("TSQLConnection"));
    RegisterComponentClass<db::TSQLTable>(QStringLiteral("TSQLTable"));
    RegisterComponentClass<db::TDataSetProvider>(QStringLiteral("TDataSetProvider"));
    RegisterComponentClass<db::TClientDataSet>(QStringLiteral("TClientDataSet"));
}

} // namespace clx
