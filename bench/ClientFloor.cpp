/*
 * Does the benchmarks' database work by calling the client library directly, with no dataset in
 * between. TBareOpen runs one SELECT and fetches its first rows; BareUpdates sends a list of
 * changes through one prepared statement. Both pass values through a TSqlda, whose variables carry
 * type, length and buffer.
 */
#include "ClientFloor.h"

#include "db/fb/ClientLibrary.h"
#include "db/fb/Sqlda.h"
#include "db/fb/Status.h"

#include <cstring>

namespace bench {
namespace {

constexpr int Dialect = 1;

// Sends the text as a fixed-length CHAR of its own length, whatever type the server described, so
// no length prefix is needed. The low bit of sqltype says that the variable has a null indicator.
// sqllen is a short, which limits the text to 32767 bytes.
void PutText(db::fb::TSqlda &sqlda, int index, const std::string &text)
{
    std::memcpy(sqlda.Buffer(index, text.size()), text.data(), text.size());
    XSQLVAR &var = sqlda.Var(index);
    var.sqltype = SQL_TEXT | 1;
    var.sqllen = short(text.size());
}

void PutInteger(db::fb::TSqlda &sqlda, int index, ISC_LONG value)
{
    std::memcpy(sqlda.Buffer(index, sizeof value), &value, sizeof value);
    XSQLVAR &var = sqlda.Var(index);
    var.sqltype = SQL_LONG | 1;
    var.sqllen = sizeof value;
    var.sqlscale = 0;
}

} // namespace

TStatementHandle::TStatementHandle(db::fb::TAttachment &attachment) : api_(attachment.Api())
{
    db::fb::TStatus status(api_);
    api_.isc_dsql_allocate_statement(status.Vector(), attachment.Handle(), &handle_);
    status.Check();
}

TStatementHandle::~TStatementHandle()
{
    // A destructor must not throw, so the status is collected but not checked.
    db::fb::TStatus status(api_);
    api_.isc_dsql_free_statement(status.Vector(), &handle_, DSQL_drop);
}

TBareOpen::TBareOpen(const db::TConnectionSettings &settings, const std::string &select, int rows)
{
    const db::fb::TClientApi &api = db::fb::LoadClientLibrary("libfbclient.so.2");
    attachment_ = std::make_unique<db::fb::TAttachment>(api, settings.Database, settings.Dpb);
    transaction_ = std::make_unique<db::fb::TTransaction>(*attachment_, settings.ReadTpb);
    statement_ = std::make_unique<TStatementHandle>(*attachment_);
    db::fb::TStatus status(api);
    // There is room for 16 columns. The prepare fills in their types and lengths, so the buffers
    // can be allocated only after it.
    db::fb::TSqlda output(16);
    api.isc_dsql_prepare(status.Vector(), transaction_->Handle(), statement_->Handle(), 0, select.c_str(),
                         Dialect, output.Get());
    status.Check();
    output.AllocateBuffers();
    api.isc_dsql_execute(status.Vector(), transaction_->Handle(), statement_->Handle(), Dialect, nullptr);
    status.Check();
    while (fetched_ < rows) {
        // 100 means that no row is left, which is not an error. A shorter result just leaves
        // fetched_ below rows.
        if (api.isc_dsql_fetch(status.Vector(), statement_->Handle(), Dialect, output.Get()) == 100)
            break;
        status.Check();
        ++fetched_;
    }
}

void BareUpdates(db::fb::TAttachment &attachment, const std::string &tpb, const std::string &update,
                 const std::vector<TTextUpdate> &changes)
{
    const db::fb::TClientApi &api = attachment.Api();
    db::fb::TTransaction transaction(attachment, tpb);
    TStatementHandle statement(attachment);
    db::fb::TStatus status(api);
    api.isc_dsql_prepare(status.Vector(), transaction.Handle(), statement.Handle(), 0, update.c_str(),
                         Dialect, nullptr);
    status.Check();
    db::fb::TSqlda input(3);
    api.isc_dsql_describe_bind(status.Vector(), statement.Handle(), Dialect, input.Get());
    status.Check();
    for (const TTextUpdate &change : changes) {
        // Type and length are set again for each change because the texts vary in length: key 10
        // makes a name one byte longer than key 9.
        PutText(input, 0, change.NewText);
        PutInteger(input, 1, change.Key);
        PutText(input, 2, change.OldText);
        api.isc_dsql_execute(status.Vector(), transaction.Handle(), statement.Handle(), Dialect,
                             input.Get());
        status.Check();
    }
    transaction.Commit();
}

} // namespace bench
