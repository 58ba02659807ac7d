#pragma once

#include "rtl/Classes.h"
#include "rtl/Runtime.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace clx {

class TForm;
class TWarmUp;

// The application object: owns the toolkit's application and the forms, runs
// the event loop, and is the one place where a handler's exception is shown.
class TApplication : public rtl::TComponent {
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;
    const char *ClassName() const override { return "TApplication"; }

    const QString &Title() const { return title_; }
    void SetTitle(const QString &title);

    TForm *MainForm() const { return mainForm_; }
    bool Terminated() const { return terminated_; }

    // Runs a registered initialisation hook; none is registered by default.
    void Initialize();

    // Allocates the form, stores it in `reference` before constructing it, and
    // makes it the main window when none is set yet.
    template <typename Form> void CreateForm(Form *&reference);

    // Registers the end-of-program step, shows the main window and processes
    // events until the application is terminated.
    void Run();
    void Terminate();
    void Minimize();

    // Every entry from the toolkit into a handler goes through here: the handler
    // runs under the busy cursor and whatever it raises goes to the error display.
    // False when the handler failed.
    bool Dispatch(const std::function<void()> &handler, rtl::TObject *sender);
    // The error display: EAbort shows nothing, anything else a critical message box.
    void HandleException(std::exception_ptr exception, rtl::TObject *sender);
    void ShowException(const QString &message);

    // A destroyed main window leaves the application without one.
    void FormDestroyed(TForm *form);
    // The form that message boxes are parented to.
    TForm *ActiveForm() const;

private:
    void AdoptMainForm(TForm *form);

    std::unique_ptr<QApplication> app_;
    // Declared after the application, so that it ends first.
    std::unique_ptr<TWarmUp> warmUp_;
    QString title_;
    TForm *mainForm_ = nullptr;
    bool terminated_ = false;
    int dispatchDepth_ = 0;
};

// The application object, created by FormsModule's initialisation.
extern TApplication *Application;
extern const rtl::TModuleEntry FormsModule;

// The initial title: the program file's name without directory and extension.
QString TitleFromProgramName(const QString &programPath);
// The text of the message box: "." appended when the last character sorts after ".".
QString MessageWithPeriod(const QString &message);

template <typename Form> void TApplication::CreateForm(Form *&reference)
{
    // Allocated first and constructed in place, so that the reference already
    // names the form while its constructor runs the form's OnCreate handler.
    void *memory = ::operator new(sizeof(Form));
    reference = static_cast<Form *>(memory);
    try {
        new (memory) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    AdoptMainForm(reference);
}

} // namespace clx
