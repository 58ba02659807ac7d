#pragma once

#include "db/fb/Handles.h"
#include "db/fb/Sqlda.h"

#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db::fb {

// A value for a statement parameter, with the kind and scale of the column it
// stands for so that held values bind exactly; without a kind the described
// parameter's kind and the value's own type decide.
struct TParam {
    QVariant Value;
    std::optional<TColumnKind> Kind = std::nullopt;
    short Scale = 0;
};

// A prepared statement with its output and input descriptions.
class TStatement {
public:
    TStatement(TTransaction &transaction, const std::string &sql, int dialect);
    ~TStatement();
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    int ColumnCount() const { return output_->Count(); }
    const XSQLVAR &Column(int index) const { return output_->Var(index); }
    int ParamCount() const { return input_->Count(); }
    const XSQLVAR &Param(int index) const { return input_->Var(index); }

    // Runs the statement; a SELECT then has an open cursor.
    void Execute(const std::vector<TParam> &params = {});
    // Runs a statement that answers a single row, such as one with RETURNING;
    // Value then reads it.
    void ExecuteSingleton(const std::vector<TParam> &params);
    // Reads the next row; false at the end.
    bool Fetch();
    // Closes the open cursor, so that the statement can run again.
    void CloseCursor();
    // The fetched value of a column (db/Values.h); BLOB columns give their id.
    QVariant Value(int column) const { return ReadValue(output_->Var(column), outputKinds_[size_t(column)]); }
    TColumnKind ColumnKind(int column) const { return outputKinds_[size_t(column)]; }
    // Rows that an UPDATE, DELETE or INSERT changed.
    long long RowsAffected();
    // Frees the statement, quietly: used when the attachment may be gone.
    void Release() noexcept;

private:
    void Bind(int index, const TParam &param);
    void Run(const std::vector<TParam> &params, XSQLDA *output);

    TTransaction &transaction_;
    isc_stmt_handle handle_ = 0;
    int dialect_;
    std::unique_ptr<TSqlda> output_;
    std::unique_ptr<TSqlda> input_;
    // Told once from the descriptions, which binding overwrites.
    std::vector<TColumnKind> outputKinds_;
    std::vector<TColumnKind> inputKinds_;
};

// Runs a statement without parameters or results, such as SAVEPOINT.
void ExecuteImmediate(TTransaction &transaction, const std::string &sql, int dialect);

} // namespace db::fb
