// Closing the main window: OnClose runs once per close; a failing OnClose is
// shown and the application keeps running, a succeeding one terminates it.
#include "FormFixture.h"

#include "clx/Application.h"
#include "clx/Forms.h"
#include "rtl/Exceptions.h"

#include <QApplication>

namespace {

class TProbeForm : public clx::TForm {
public:
    explicit TProbeForm(rtl::TComponent *owner) : clx::TForm(owner)
    {
        clx::THandlerTable handlers;
        handlers.Close = {{QStringLiteral("ProbeClose"), [this](rtl::TObject *, clx::TCloseAction &) {
                               // Counted before the throw, so a close that fails is counted too.
                               ++closes;
                               if (failClose)
                                   throw rtl::EDatabaseError(QStringLiteral("cannot disconnect"));
                           }}};
        ReadForm(QStringLiteral(":/probe/Probe.xfm"), std::move(handlers));
        DoCreate();
    }
    const char *ClassName() const override { return "TProbeForm"; }

    int closes = 0;
    // Read each time the handler runs, so a test can let a later close of the same form succeed.
    bool failClose = true;
};

TEST(CloseTest, AFailingCloseIsShownAndTheApplicationGoesOn)
{
    TProbeForm *probe = nullptr;
    clx::Application->CreateForm(probe);
    ASSERT_EQ(clx::Application->MainForm(), probe);
    probe->Show();
    {
        // The scope ends this catcher before the second one is set up, so each sees only the boxes
        // of its own close.
        MessageBoxCatcher box;
        probe->Close();
        // The message shown is the exception's text with a full stop added.
        EXPECT_EQ(box.Text(), QStringLiteral("cannot disconnect."));
    }
    EXPECT_EQ(probe->closes, 1);
    EXPECT_FALSE(clx::Application->Terminated());
    EXPECT_TRUE(probe->Widget()->isVisible());

    probe->failClose = false;
    MessageBoxCatcher none;
    probe->Close();
    none.ExpectNone();
    // The failed close left the form usable, so the second one runs the handler again, and only
    // then does the application terminate.
    EXPECT_EQ(probe->closes, 2);
    EXPECT_TRUE(clx::Application->Terminated());
}

} // namespace
