/*
 * Turns a parsed form description into live components in two passes over the same tree. The first
 * creates and names each component and hands it its parent; the second sets the stored properties,
 * passing the reader itself as the context through which a component looks up other components and
 * handlers by name. Loaded runs last, once the properties are in place. Unknown classes, duplicate
 * names and property errors are raised as EReadError with their line.
 */
#include "FormReader.h"

#include "ClassRegistry.h"
#include "Forms.h"
#include "rtl/Exceptions.h"

#include <vector>

namespace clx {
namespace {

[[noreturn]] void Fail(int line, const QString &what)
{
    throw rtl::EReadError(QStringLiteral("Line %1: %2").arg(line).arg(what));
}

class Reader : public rtl::TStoredContext {
public:
    explicit Reader(TForm &form) : form_(form) {}

    void Read(const TStoredObject &description)
    {
        form_.SetName(description.Name);
        CreateChildren(description, form_);
        SetProperties(description, form_);
        // The form goes first, as its Loaded attaches, scales and aligns the controls. The
        // components follow in creation order, each parent before its children.
        form_.Loaded();
        for (rtl::TComponent *component : created_)
            component->Loaded();
    }

    rtl::TComponent *Component(const QString &name) override
    {
        rtl::TComponent *component = form_.FindComponent(name);
        if (!component)
            throw rtl::EReadError(QStringLiteral("Component %1 does not exist").arg(name));
        return component;
    }

    rtl::TNotifyEvent Handler(const QString &name) override
    {
        const auto found = form_.Handlers().Notify.find(name);
        if (found == form_.Handlers().Notify.end())
            throw rtl::EReadError(QStringLiteral("Handler %1 does not exist").arg(name));
        return found->second;
    }

private:
    void CreateChildren(const TStoredObject &object, rtl::TComponent &parent)
    {
        for (const TStoredObject &child : object.Children) {
            const TComponentFactory factory = FindComponentClass(child.ClassName);
            if (!factory)
                Fail(child.Line, QStringLiteral("Class %1 not found").arg(child.ClassName));
            // Components are created with the form as owner, however deep they nest, so a name
            // must be unique in the whole form, not just under its parent.
            if (form_.FindComponent(child.Name))
                Fail(child.Line, QStringLiteral("A component named %1 already exists").arg(child.Name));
            rtl::TComponent *component = factory(&form_);
            component->SetName(child.Name);
            created_.push_back(component);
            try {
                component->SetParentComponent(&parent);
            } catch (const rtl::Exception &e) {
                Fail(child.Line, e.Message());
            }
            CreateChildren(child, *component);
        }
    }

    void SetProperties(const TStoredObject &object, rtl::TComponent &component)
    {
        for (const TStoredProperty &property : object.Properties) {
            bool known = false;
            try {
                // Component and Handler throw without a line number; the catch below adds the line
                // and the property's name. A false result means that the component does not know
                // the property.
                known = component.SetStoredProperty(property.Name, property.Value, *this);
            } catch (const rtl::Exception &e) {
                Fail(property.Line, QStringLiteral("Error reading %1.%2: %3")
                                        .arg(component.Name(), property.Name, e.Message()));
            }
            if (!known)
                Fail(property.Line, QStringLiteral("Error reading %1.%2: Property %2 does not exist")
                                        .arg(component.Name(), property.Name));
        }
        // The first pass gave the child this name, so the lookup finds it.
        for (const TStoredObject &child : object.Children)
            SetProperties(child, *form_.FindComponent(child.Name));
    }

    TForm &form_;
    std::vector<rtl::TComponent *> created_;
};

} // namespace

void ReadComponents(TForm &form, const TStoredObject &description)
{
    Reader(form).Read(description);
}

} // namespace clx
