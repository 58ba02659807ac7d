/*
 * Reads stored property values and keeps the ownership tree of components. A component built with
 * an owner joins that owner's list, which holds it by unique_ptr, so it must come from new. It
 * leaves the list when deleted directly or when the owner destroys its children.
 */
#include "Classes.h"

#include "Exceptions.h"

namespace rtl {

bool TStoredValue::AsBool() const
{
    if (kind != Kind::Ident || (text.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 &&
                                text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0))
        throw EReadError(QStringLiteral("Invalid property value"));
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

int TStoredValue::AsInt() const
{
    if (kind != Kind::Integer)
        throw EReadError(QStringLiteral("Invalid property value"));
    return int(integer);
}

TComponent::TComponent(TComponent *owner) : owner_(owner)
{
    if (owner)
        owner->components_.emplace_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    // The owner's unique_ptr must release this object before the erase, or it would be deleted
    // twice; the break is needed because erase invalidates the loop.
    if (owner_) {
        auto &siblings = owner_->components_;
        for (auto &sibling : siblings)
            if (sibling.get() == this) {
                (void)sibling.release();
                siblings.erase(siblings.begin() + (&sibling - siblings.data()));
                break;
            }
    }
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        // The child is off the list and ownerless before its destructor runs, so that destructor
        // does not search this list.
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last->owner_ = nullptr;
    }
}

void TComponent::SetName(const QString &name)
{
    // An empty name skips the check, so several components may stay unnamed.
    const TComponent *other = owner_ && !name.isEmpty() ? owner_->FindComponent(name) : nullptr;
    if (other && other != this)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    name_ = name;
}

TComponent *TComponent::FindComponent(const QString &name) const
{
    for (const auto &component : components_)
        if (component->Name().compare(name, Qt::CaseInsensitive) == 0)
            return component.get();
    return nullptr;
}

bool TComponent::SetStoredProperty(const QString &name, const TStoredValue &value,
                                   TStoredContext &)
{
    // Where a non-visual component sat at design time: checked, then of no use.
    if (name == QLatin1String("Left") || name == QLatin1String("Top")) {
        (void)value.AsInt();
        return true;
    }
    return false;
}

} // namespace rtl
