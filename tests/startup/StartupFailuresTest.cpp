#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode;
    QString out, err;
};

Outcome RunProgram(const QString &program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    // A message box would wait for a click: the process would not end.
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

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
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\n)Exception EReadError in module <unknown> at \\S+\\.\n"
                                                  "Line 6: Class TGadget not found\\.\n$"))
                    .match(outcome.err)
                    .hasMatch())
        << outcome.err.toStdString();
}

} // namespace
