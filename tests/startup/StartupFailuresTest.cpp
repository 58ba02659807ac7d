/*
 * Starts whole programs that fail during startup and checks their exit code and what they print.
 * RunProgram runs each one to its end and returns an Outcome, on which the tests compare the text
 * exactly or by pattern.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode;
    QString out, err;
};

// The environment is taken by value because a platform without windows is added when the caller
// has not set one. A caller that sets QT_QPA_PLATFORM, to whatever value, keeps its own.
Outcome RunProgram(const QString &program, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    // If the wait times out, the expectation fails but the function still returns; the QProcess
    // destructor then kills the program.
    QProcess process;
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    // A message box would wait for a click: the process would not end.
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The failing module is finalised too, although its initialisation threw. "Last" never started, so
// it prints nothing, and finalisation runs in reverse order.
TEST(StartupFailures, FailingModuleFinalisesWhatStartedAndExits230)
{
    const Outcome outcome = RunProgram(QStringLiteral(MODULE_FAILURE_PROBE));
    EXPECT_EQ(outcome.exitCode, 230);
    EXPECT_EQ(outcome.out, QStringLiteral("init First\ninit Failing\nfinish Failing\nfinish First\n"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Runtime error 230 at [0-9A-F]{8}\n$")).match(outcome.err).hasMatch())
        << outcome.err.toStdString();
}

TEST(StartupFailures, BrokenDescriptionReportsOnStandardErrorAndExits1)
{
    const Outcome outcome = RunProgram(QStringLiteral(BROKEN_FORM_PROGRAM));
    EXPECT_EQ(outcome.exitCode, 1);
    // The pattern may start after any line end, so earlier output is allowed, but the report must
    // come last.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\n)Exception EReadError in module <unknown> at \\S+\\.\n"
                                                  "Line 6: Class TGadget not found\\.\n$"))
                    .match(outcome.err)
                    .hasMatch())
        << outcome.err.toStdString();
}

TEST(StartupFailures, WithoutADisplayOneLineNamesTheDisplayTriedAndExits1)
{
    const struct {
        const char *display;
        const char *line;
    } cases[] = {
        {":4711", "Tabulon: cannot connect to the X display \":4711\"\n"},
        {nullptr, "Tabulon: no X display to connect to: DISPLAY is not set\n"},
    };
    // A null display leaves DISPLAY unset, which is a different case from a display that cannot be
    // reached.
    for (const auto &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The platform the toolkit picks by itself.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
        // Removes what the session running the tests would pass on, so a real display cannot let
        // the program start.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QLatin1String(name));
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        const Outcome outcome = RunProgram(QStringLiteral(TABULON_PROGRAM), environment);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.err.toStdString();
        // Compared whole, so an extra line from the toolkit would fail the test.
        EXPECT_EQ(outcome.err, QLatin1String(c.line));
    }
}

} // namespace
