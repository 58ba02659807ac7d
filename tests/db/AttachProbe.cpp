// Connects to the database given on the command line and exits 0; a test
// signals it while it waits for the server.
#include "DbTestSupport.h"

#include "rtl/Exceptions.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    dbtest::TTestOwner owner;
    try {
        dbtest::MakeConnection(owner, argv[1], 1, argv[2]).SetConnected(true);
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
