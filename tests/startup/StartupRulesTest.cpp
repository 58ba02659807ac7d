/*
 * Checks the small text rules of startup and error reporting by calling the functions directly,
 * with no program started.
 */
#include "clx/Application.h"
#include "rtl/Runtime.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// The folder goes first, then everything from the last dot: "my.browser.bin" keeps "my.browser",
// and ".browser" becomes empty because its only dot comes first.
TEST(StartupRules, TitleIsTheProgramFileNameWithoutExtension)
{
    const struct {
        const char *path, *title;
    } cases[] = {
        {"/usr/local/bin/browser.bin", "browser"},
        {"./browser", "browser"},
        {"my.browser.bin", "my.browser"},
        {".browser", ""},
        {"browser", "browser"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clx::TitleFromProgramName(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

// Only the last character counts. "/" is 47 and gets a period; "." is 46, so a finished sentence
// gets no second one, and ")" (41), "," (44) and "-" (45) stay bare. The accented last letter is
// 227 and gets one.
TEST(StartupRules, ErrorDisplayAppendsPeriodAfterCharactersFrom47Up)
{
    const struct {
        const char *message, *shown;
    } cases[] = {
        {"ClientDataSet1: Cannot perform this operation on a closed dataset",
         "ClientDataSet1: Cannot perform this operation on a closed dataset."},
        {"List index out of bounds (0)", "List index out of bounds (0)"},
        {"Already ends.", "Already ends."},
        {"Really?", "Really?."},
        {"Value:", "Value:."},
        {"Path/", "Path/."},
        {"digit 7", "digit 7."},
        {"comma,", "comma,"},
        {"minus-", "minus-"},
        {"blank ", "blank "},
        {"", ""},
        {"Cria\xc3\xa7\xc3\xa3", "Cria\xc3\xa7\xc3\xa3."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clx::MessageWithPeriod(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

// The number is padded with blanks to three places and the address with zeros to eight hexadecimal
// digits.
TEST(StartupRules, RuntimeErrorLineRightAlignsTheNumber)
{
    EXPECT_EQ(rtl::RuntimeErrorLine(230, reinterpret_cast<const void *>(0x1a2b)), "Runtime error 230 at 00001A2B");
    EXPECT_EQ(rtl::RuntimeErrorLine(5, nullptr), "Runtime error   5 at 00000000");
}

TEST(StartupRules, UnhandledReportHasOnlyAFinalPeriodRule)
{
    // Unlike MessageWithPeriod, this report adds a period after ")" as well; only a message that
    // is empty or already ends in one is left alone.
    const std::string report = rtl::UnhandledExceptionReport("EReadError", QStringLiteral("List (0)"), nullptr);
    EXPECT_TRUE(report.starts_with("Exception EReadError in module <unknown> at ")) << report;
    EXPECT_TRUE(report.ends_with(".\nList (0).\n")) << report;
    EXPECT_TRUE(rtl::UnhandledExceptionReport("E", QStringLiteral("done."), nullptr).ends_with("\ndone.\n"));
    EXPECT_TRUE(rtl::UnhandledExceptionReport("E", QString(), nullptr).ends_with(".\n\n"));
    // The whole report, heading included, is cut at 1024 characters.
    EXPECT_EQ(rtl::UnhandledExceptionReport("E", QString(3000, QLatin1Char('x')), nullptr).size(), 1024u);
}

} // namespace
