#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace rtl {

class TObject {
public:
    virtual ~TObject() = default;
    virtual const char *ClassName() const = 0;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

// A value as the stored form description writes it.
struct TStoredValue {
    enum class Kind { Integer, Float, String, Ident, Set, List };
    Kind kind = Kind::Integer;
    long long integer = 0;
    double number = 0;
    QString text;       // String and Ident
    QStringList items;  // Set (identifiers) and List (strings)

    bool AsBool() const;  // an Ident "True"/"False"
    int AsInt() const;
};

class TComponent;

// What a component may ask of the reader while its stored properties are set:
// the other components of the form (all created before any property is set)
// and the form's handlers by name. Both raise EReadError when the name is unknown.
class TStoredContext {
public:
    virtual ~TStoredContext() = default;
    virtual TComponent *Component(const QString &name) = 0;
    virtual TNotifyEvent Handler(const QString &name) = 0;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    const QString &Name() const { return name_; }
    // Unique within the owner, whatever the case: components are found by name.
    virtual void SetName(const QString &name);
    TComponent *Owner() const { return owner_; }

    int ComponentCount() const { return int(components_.size()); }
    TComponent *Components(int index) const { return components_.at(size_t(index)).get(); }
    TComponent *FindComponent(const QString &name) const;

    // Sets one stored property; false when the class has no property of that name.
    virtual bool SetStoredProperty(const QString &name, const TStoredValue &value,
                                   TStoredContext &context);
    // The stored form nests a component inside another: controls in their parent
    // control, menu items in their menu. The default keeps no parent.
    virtual void SetParentComponent(TComponent *parent) { (void)parent; }
    // Runs once every stored property of the form has been set.
    virtual void Loaded() {}

    // Destroys the owned components, last created first.
    void DestroyComponents();

private:
    QString name_;
    TComponent *owner_;
    std::vector<std::unique_ptr<TComponent>> components_;
};

} // namespace rtl
