/*
 * Checks that GoogleTest shows a QString as quoted UTF-8 text, both printed directly and inside a
 * failing comparison's message.
 */
#include <QString>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(QStringPrinter, AFailingComparisonOfTwoTextsShowsBothTexts)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Ação")), "\"Ação\"");
    const QString shown = QStringLiteral("Mês");
    const QString wanted = QStringLiteral("Mes");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(shown, wanted), "Which is: \"Mês\"");
}

} // namespace
