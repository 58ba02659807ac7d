/*
 * Brings the toolkit up and down as a program module, runs the event loop and shows what handlers
 * raise. InitForms checks the display, then builds the single TApplication and publishes it
 * through the global pointer. From then on Run pumps events until Terminate sets the flag. Calls
 * into handlers pass through Dispatch, which hands a failure to HandleException, and that picks
 * the text for ShowException.
 */
#include "Application.h"

#include "Forms.h"
#include "Registration.h"
#include "WarmUp.h"
#include "X11.h"
#include "rtl/Exceptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace clx {

TApplication *Application = nullptr;

namespace {

// QApplication keeps a reference to the argument count, so the count needs storage that outlives
// it.
int storedArgc = 0;
std::unique_ptr<TApplication> applicationObject;

// The toolkit would abort without a display; this is a start-up failure like any other.
void RequireDisplay(int argc, char **argv)
{
    const TDisplayChoice choice = ChosenDisplay(argc, argv);
    if (!choice.UsesX || DisplayOpens(choice.Name))
        return;
    const QString program = TitleFromProgramName(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    const QString line = choice.Name.isEmpty()
                             ? QStringLiteral("%1: no X display to connect to: DISPLAY is not set\n").arg(program)
                             : QStringLiteral("%1: cannot connect to the X display \"%2\"\n").arg(program, choice.Name);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    rtl::Halt(1);
}

void InitForms()
{
    RegisterStandardClasses();
    storedArgc = rtl::ArgCount();
    // Must come before the application object, whose constructor creates the QApplication that
    // would abort.
    RequireDisplay(storedArgc, rtl::ArgValues());
    applicationObject = std::make_unique<TApplication>(storedArgc, rtl::ArgValues());
    Application = applicationObject.get();
}

void FinishForms()
{
    // The global is cleared only after the destructor has finished, so forms destroyed by it can
    // still reach Application.
    applicationObject.reset();
    Application = nullptr;
}

} // namespace

const rtl::TModuleEntry FormsModule{"Forms", &InitForms, &FinishForms};

QString TitleFromProgramName(const QString &programPath)
{
    // Without a slash lastIndexOf gives -1 and the whole string is kept. Only the last extension
    // goes: "/opt/tool.v2.bin" becomes "tool.v2".
    const QString file = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

QString MessageWithPeriod(const QString &message)
{
    // Compared as a UTF-16 unit: every character beyond ASCII sorts after ".",
    // as the first byte of its multi-byte form does.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    // "Done" becomes "Done.", while "Done!" stays, since "!" sorts before "."; "Sure?" becomes
    // "Sure?." because "?" sorts after it.
    return message;
}

TApplication::TApplication(int &argc, char **argv)
    : rtl::TComponent(nullptr)
{
    {
        // The inner block limits this warm-up to the construction of QApplication; it is destroyed
        // before the toolkit jobs are created.
        const TWarmUp fonts(FontConfigurationJobs());
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    warmUp_ = std::make_unique<TWarmUp>(ToolkitJobs());
    title_ = TitleFromProgramName(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
}

TApplication::~TApplication()
{
    // Members are destroyed after this body, so the forms and their widgets go while the
    // QApplication still exists, as Qt requires.
    DestroyComponents();
}

void TApplication::SetTitle(const QString &title)
{
    if (title == title_)
        return;
    title_ = title;
    QCoreApplication::setApplicationName(title);
    if (mainForm_)
        mainForm_->SetCaption(title);
}

void TApplication::Initialize() {}

void TApplication::AdoptMainForm(TForm *form)
{
    // The first form created stays the main one; later calls change nothing until FormDestroyed
    // clears the pointer.
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    rtl::AddExitProc([this] { DestroyComponents(); });
    if (mainForm_)
        mainForm_->Show();
    // A loop of its own rather than exec(): the program ends when the
    // terminated flag is set and only then, not when Qt sees the last window close.
    while (!terminated_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate()
{
    // Run tests this flag after each batch of events, and ShowException stays silent once it is
    // set.
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::Minimize()
{
    if (mainForm_)
        mainForm_->Widget()->showMinimized();
}

bool TApplication::Dispatch(const std::function<void()> &handler, rtl::TObject *sender)
{
    // A handler can trigger another one. Only the outermost call sets and restores the cursor, so
    // nested calls don't stack further overrides.
    const bool outermost = dispatchDepth_++ == 0;
    if (outermost)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The exception is kept until the cursor and the depth are restored. A message box opened from
    // the outermost call then has the normal cursor, and handlers that run while it is open count
    // as outermost again.
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    if (outermost)
        QApplication::restoreOverrideCursor();
    --dispatchDepth_;
    if (failure)
        HandleException(failure, sender);
    return !failure;
}

void TApplication::HandleException(std::exception_ptr exception, rtl::TObject *)
{
    QString message;
    // Rethrowing lets the catch clauses sort the exception by type; EAbort leaves before a message
    // is chosen.
    try {
        std::rethrow_exception(exception);
    } catch (const rtl::EAbort &) {
        return;
    } catch (const rtl::Exception &e) {
        message = e.Message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    ShowException(MessageWithPeriod(message));
}

void TApplication::ShowException(const QString &message)
{
    if (terminated_)
        return;
    // A widget that still holds a mouse or keyboard grab would keep input away from the modal box.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget *grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();
    TForm *form = ActiveForm();
    QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok,
                    form ? form->Widget() : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    KeepEmptyTitleEmpty(&box);
    box.exec();
}

void TApplication::FormDestroyed(TForm *form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

TForm *TApplication::ActiveForm() const
{
    TForm *fallback = nullptr;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *form = dynamic_cast<TForm *>(Components(i))) {
            // The active window wins at once; otherwise the main form is used, and without one the
            // first form in component order.
            if (form->Widget()->isActiveWindow())
                return form;
            if (!fallback)
                fallback = form;
        }
    return mainForm_ ? mainForm_ : fallback;
}

} // namespace clx
