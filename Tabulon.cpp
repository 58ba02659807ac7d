// Start-up: bring up the library modules, create the main window, run the loop.
#include "clx/Application.h"
#include "rtl/Runtime.h"
#include "rtl/SysUtils.h"
#include "tablebrowser/UTabulon.h"
#include "tablebrowser/util2.h"

namespace {

void FinishTabulon() {}

} // namespace

int main(int argc, char **argv)
{
    static const rtl::TModuleTable Modules{
        rtl::SysUtilsModule, clx::FormsModule, util2Module, UTabulonModule,
        {"Tabulon", nullptr, &FinishTabulon},
    };
    try {
        rtl::StartRuntime(argc, argv, Modules);
        clx::Application->Initialize();
        clx::Application->CreateForm(FTabulon);
        clx::Application->Run();
    } catch (...) {
        rtl::RaiseUnhandled(std::current_exception());
    }
    rtl::Halt(0);
}
