/*
 * Prepares one SQL statement, sends its parameters and brings back its rows. The constructor
 * allocates, prepares and describes it, which leaves output_ and input_ with buffers and a kind
 * for each variable. Run binds the parameters in order and executes; rows then arrive in output_,
 * one for each Fetch, or directly for a singleton. CloseCursor must end an open cursor before the
 * statement runs again. The statement works through its transaction, even while being destroyed,
 * so the transaction has to outlive it.
 */
#include "db/fb/Statement.h"

#include "db/Values.h"
#include "db/fb/Blob.h"
#include "db/fb/Status.h"

#include "rtl/Exceptions.h"

#include <cstring>
#include <limits>

namespace db::fb {
namespace {

constexpr qsizetype MaxTextParamBytes = std::numeric_limits<short>::max();
// What isc_dsql_fetch returns after the last row: SQL's "no data", which the
// client library gives as a result, not as a status.
constexpr ISC_STATUS EndOfCursor = 100;

// Reads a little-endian integer of the info buffers.
long long InfoInteger(const char *data, int length)
{
    // Goes from the last byte, the highest, down to the first: 2C 01 gives 1 * 256 + 44 = 300. The
    // cast to unsigned char keeps bytes above 7F from turning negative.
    long long value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | (unsigned char)data[i];
    return value;
}

// Describes the parameters when input is set, otherwise the result columns. May replace sqlda, so
// pointers into the old one must not be kept across the call.
std::vector<TColumnKind> Describe(TAttachment &attachment, isc_stmt_handle *handle, int dialect,
                                  std::unique_ptr<TSqlda> &sqlda, bool input)
{
    const TClientApi &api = attachment.Api();
    auto describe = input ? api.isc_dsql_describe_bind : api.isc_dsql_describe;
    TStatus status(attachment);
    describe(status.Vector(), handle, (unsigned short)dialect, sqlda->Get());
    status.Check();
    // A describe reports the number of variables it needs even when they do not fit. A query of 20
    // columns against room for 16 sets the count to 20; a new TSqlda of 20 is made and described
    // again. The buffers come last because they belong to the final TSqlda.
    if (sqlda->Count() > sqlda->Capacity()) {
        sqlda = std::make_unique<TSqlda>(sqlda->Count());
        describe(status.Vector(), handle, (unsigned short)dialect, sqlda->Get());
        status.Check();
    }
    sqlda->AllocateBuffers();
    std::vector<TColumnKind> kinds;
    for (int i = 0; i < sqlda->Count(); ++i)
        kinds.push_back(DescribedKind(sqlda->Var(i)));
    return kinds;
}

} // namespace

// The capacities 16 and 8 are only a first guess, which Describe enlarges when needed.
TStatement::TStatement(TTransaction &transaction, const std::string &sql, int dialect)
    : transaction_(transaction), dialect_(dialect), output_(std::make_unique<TSqlda>(16)),
      input_(std::make_unique<TSqlda>(8))
{
    const TClientApi &api = transaction_.Api();
    TStatus status(transaction_.Attachment());
    api.isc_dsql_allocate_statement(status.Vector(), transaction_.Attachment().Handle(), &handle_);
    status.Check();
    api.isc_dsql_prepare(status.Vector(), transaction_.Handle(), &handle_, 0, sql.c_str(),
                         (unsigned short)dialect_, output_->Get());
    // The destructor does not run for an object whose constructor throws, so each failure after
    // the allocation must free the handle here. The error is taken from the status before that.
    if (status.Failed()) {
        const EFbError error = status.Error();
        Release();
        throw error;
    }
    try {
        outputKinds_ = Describe(transaction_.Attachment(), &handle_, dialect_, output_, false);
        inputKinds_ = Describe(transaction_.Attachment(), &handle_, dialect_, input_, true);
    } catch (...) {
        Release();
        throw;
    }
}

TStatement::~TStatement() { Release(); }

// Can be called repeatedly, since a zero handle ends it at once. A failure to free is ignored and
// the handle forgotten, because this also runs in the destructor and while another error is on its
// way.
void TStatement::Release() noexcept
{
    if (!handle_)
        return;
    TStatus status(transaction_.Attachment());
    transaction_.Api().isc_dsql_free_statement(status.Vector(), &handle_, DSQL_drop);
    handle_ = 0;
}

void TStatement::Bind(int index, const TParam &param)
{
    XSQLVAR &var = input_->Var(index);
    const QVariant &value = param.Value;
    // A kind given with the parameter wins over the one the database described.
    const TColumnKind kind = param.Kind.value_or(inputKinds_[size_t(index)]);
    if (!value.isValid()) {
        // A NULL still needs a valid address: the buffer has at least 8 bytes plus a length word,
        // so a length of 4 gives 10 bytes and one of 20 gives 22. The indicator is set to -1
        // afterwards, because Buffer resets it to 0.
        input_->Buffer(index, size_t(std::max<short>(var.sqllen, 8)) + sizeof(short));
        var.sqltype = short(var.sqltype | 1);
        *var.sqlind = -1;
        return;
    }
    // Rewrites the variable to describe the value being sent instead of the column, and leaves the
    // conversion to the database. The low bit is set so that the indicator is honoured. size must
    // fit into a short.
    auto put = [&](short sqlType, const void *data, size_t size, short scale = 0) {
        char *buffer = input_->Buffer(index, size);
        std::memcpy(buffer, data, size);
        var.sqltype = short(sqlType | 1);
        var.sqllen = short(size);
        var.sqlscale = scale;
    };
    // TBlobData is sent as a BLOB whatever the kind; plain bytes only when the kind is a BLOB. The
    // contents are written first, in the statement's own transaction, and the parameter carries
    // just the resulting id.
    if (value.metaType() == QMetaType::fromType<TBlobData>() ||
        (Traits(kind).Blob && value.metaType() == QMetaType::fromType<QByteArray>())) {
        const QByteArray data = value.metaType() == QMetaType::fromType<TBlobData>()
                                    ? value.value<TBlobData>().Data
                                    : value.toByteArray();
        const ISC_QUAD id = WriteBlob(transaction_, data);
        put(SQL_BLOB, &id, sizeof id);
        return;
    }
    // The type of the value decides here, not the kind of the column: a QByteArray bound to an
    // integer column goes out as text.
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray text = value.toByteArray();
        // sqllen is 16 bits: a longer text would wrap and reach the database cut.
        if (text.size() > MaxTextParamBytes)
            throw EFbError(QStringLiteral("A text of %1 bytes cannot be written: a text value holds at "
                                          "most %2 bytes")
                               .arg(text.size())
                               .arg(MaxTextParamBytes),
                           false);
        put(SQL_TEXT, text.constData(), size_t(text.size()));
        return;
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        put(SQL_DOUBLE, &number, sizeof number);
        return;
    }
    case QMetaType::Bool: {
        const unsigned char flag = value.toBool() ? 1 : 0;
        put(SQL_BOOLEAN, &flag, sizeof flag);
        return;
    }
    default:
        break;
    }
    // What remains is held as an integer, and only the kind tells a date, a time or a timestamp
    // from a plain number.
    const qlonglong number = value.toLongLong();
    if (kind == TColumnKind::Timestamp) {
        // A stamp of -1 becomes day -1 with 863999999 ticks, the last tick before day zero.
        const ISC_TIMESTAMP stamp{ISC_DATE(StampDays(number)), ISC_TIME(StampTicks(number))};
        put(SQL_TIMESTAMP, &stamp, sizeof stamp);
    } else if (kind == TColumnKind::Date) {
        const ISC_DATE date = ISC_DATE(number);
        put(SQL_TYPE_DATE, &date, sizeof date);
    } else if (kind == TColumnKind::Time) {
        const ISC_TIME time = ISC_TIME(number);
        put(SQL_TYPE_TIME, &time, sizeof time);
    } else {
        const ISC_INT64 wide = number;
        // The scale counts only together with a given kind: 1234 with scale -2 is sent as 12.34,
        // without a kind as 1234.
        put(SQL_INT64, &wide, sizeof wide, param.Kind ? param.Scale : 0);
    }
}

void TStatement::Execute(const std::vector<TParam> &params) { Run(params, nullptr); }

// The single row lands in the buffers of output_ during the execute itself, so no Fetch follows.
void TStatement::ExecuteSingleton(const std::vector<TParam> &params) { Run(params, output_->Get()); }

void TStatement::Run(const std::vector<TParam> &params, XSQLDA *output)
{
    // Checked before the first Bind, which may already write a BLOB and which indexes input_
    // without a check of its own.
    if (int(params.size()) != ParamCount())
        throw rtl::EDatabaseError(QStringLiteral("Statement expects %1 parameters, %2 given")
                                      .arg(ParamCount())
                                      .arg(params.size()));
    for (int i = 0; i < ParamCount(); ++i)
        Bind(i, params[size_t(i)]);
    TStatus status(transaction_.Attachment());
    transaction_.Api().isc_dsql_execute2(status.Vector(), transaction_.Handle(), &handle_,
                                         (unsigned short)dialect_,
                                         ParamCount() ? input_->Get() : nullptr, output);
    status.Check();
}

// Each row overwrites the last one in output_, so its values must be read before the next call.
bool TStatement::Fetch()
{
    TStatus status(transaction_.Attachment());
    const ISC_STATUS result = transaction_.Api().isc_dsql_fetch(
        status.Vector(), &handle_, (unsigned short)dialect_, output_->Get());
    // Tested before the status, as the end of the rows is an ordinary result and not an error.
    if (result == EndOfCursor)
        return false;
    status.Check();
    return true;
}

void TStatement::CloseCursor()
{
    TStatus status(transaction_.Attachment());
    // DSQL_close ends only the cursor; the statement stays prepared, whereas DSQL_drop in Release
    // gives it up.
    transaction_.Api().isc_dsql_free_statement(status.Vector(), &handle_, DSQL_close);
    status.Check();
}

// Asks about the latest execution of this statement, so it belongs after Execute.
long long TStatement::RowsAffected()
{
    const char items[] = {isc_info_sql_records};
    char buffer[64];
    TStatus status(transaction_.Attachment());
    transaction_.Api().isc_dsql_sql_info(status.Vector(), &handle_, sizeof items, items,
                                         sizeof buffer, buffer);
    status.Check();
    if (buffer[0] != isc_info_sql_records)
        return 0;
    long long count = 0;
    // Skips the outer item byte and its two-byte length. The counters follow, each as an item
    // byte, a two-byte length and the value: a four-byte count of 3 is the item, 04 00, 03 00 00
    // 00, and moves the cursor by 7.
    const char *cursor = buffer + 3;
    const char *end = buffer + sizeof buffer;
    while (cursor + 3 <= end && *cursor != isc_info_end) {
        const char item = *cursor;
        const int length = int(InfoInteger(cursor + 1, 2));
        const long long value = InfoInteger(cursor + 3, length);
        // Inserted, updated and deleted rows are added up; the count of rows selected is passed
        // over.
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            count += value;
        cursor += 3 + length;
    }
    return count;
}

void ExecuteImmediate(TTransaction &transaction, const std::string &sql, int dialect)
{
    TStatus status(transaction.Attachment());
    // The length of 0 makes the client library read sql up to its terminating zero. No handle is
    // kept and no parameters are passed, so this suits statements that return nothing.
    transaction.Api().isc_dsql_execute_immediate(status.Vector(), transaction.Attachment().Handle(),
                                                 transaction.Handle(), 0, sql.c_str(),
                                                 (unsigned short)dialect, nullptr);
    status.Check();
}

} // namespace db::fb
