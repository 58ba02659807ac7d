// Brings the runtime up as the program does, then runs the tests on the GUI thread.
#include "clx/Application.h"
#include "rtl/Runtime.h"
#include "rtl/SysUtils.h"
#include "tablebrowser/UTabulon.h"
#include "tablebrowser/util2.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    static const rtl::TModuleTable Modules{rtl::SysUtilsModule, clx::FormsModule, util2Module, UTabulonModule};
    rtl::StartRuntime(argc, argv, Modules);
    const int result = RUN_ALL_TESTS();
    rtl::Halt(result);
}
