#pragma once

#include <QString>
#include <QStringList>

namespace rtl {

// A list of wide texts; controls (combo box items, memo lines, radio group
// items) implement it over their widgets, TStringList keeps it in memory.
class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual QString Strings(int index) const = 0;  // EListError outside 0..Count()-1
    virtual void Add(const QString &text) = 0;
    virtual void Clear() = 0;

    int IndexOf(const QString &text) const;  // case-insensitive, -1 when absent
    QString Text() const;                    // the lines, each ended by a line feed
    void Assign(const QStringList &lines);
    QStringList ToList() const;
    // The value of the first "name=value" line whose name matches, case-insensitively.
    QString Values(const QString &name) const;

protected:
    // Raises the list-index error for an index outside 0..Count()-1.
    void CheckIndex(int index) const;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(QStringList lines) : lines_(std::move(lines)) {}
    int Count() const override { return int(lines_.size()); }
    QString Strings(int index) const override;
    void Add(const QString &text) override { lines_.append(text); }
    void Clear() override { lines_.clear(); }

private:
    QStringList lines_;
};

} // namespace rtl
