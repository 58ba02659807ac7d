// Runs the tests in the locale the environment names, as the program runs, and
// refuses to run them in one that is not UTF-8: the C locale turns every
// non-ASCII text into the empty text and hides what goes wrong with it.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <langinfo.h>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::fprintf(stderr, "tests need a UTF-8 locale; this one uses %s\n", nl_langinfo(CODESET));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
