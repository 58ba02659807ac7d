#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class TPart : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    const char *ClassName() const override { return "TPart"; }
};

// Components are found by name, so a second one of the same name in one owner
// would silently stand in for the first.
TEST(ComponentName, IsUniqueWithinItsOwnerWhateverTheCase)
{
    TPart form(nullptr), other(nullptr);
    auto *first = new TPart(&form);
    first->SetName(QStringLiteral("ClientDataSet1"));
    auto *second = new TPart(&form);
    try {
        second->SetName(QStringLiteral("clientdataset1"));
        FAIL() << "a second ClientDataSet1 was accepted";
    } catch (const rtl::EComponentError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("A component named clientdataset1 already exists"));
    }
    EXPECT_TRUE(second->Name().isEmpty());
    EXPECT_EQ(form.FindComponent(QStringLiteral("ClientDataSet1")), first);

    first->SetName(QStringLiteral("CLIENTDATASET1"));  // its own name, in another case
    second->SetName(QStringLiteral("ClientDataSet2"));
    (new TPart(&other))->SetName(QStringLiteral("ClientDataSet1"));  // another owner
    EXPECT_EQ(form.FindComponent(QStringLiteral("ClientDataSet2")), second);
}

} // namespace
