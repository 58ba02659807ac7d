// Three modules, the second of which fails to initialise: each routine says
// that it ran, so that the order of initialisation and finalisation shows.
#include "rtl/Exceptions.h"
#include "rtl/Runtime.h"
#include "rtl/SysUtils.h"

#include <cstdio>

namespace {

void Say(const char *what) { std::printf("%s\n", what), std::fflush(stdout); }

void InitFirst() { Say("init First"); }
void FinishFirst() { Say("finish First"); }
void InitFailing()
{
    Say("init Failing");
    throw rtl::EInvalidOperation(QStringLiteral("module cannot start"));
}
void FinishFailing() { Say("finish Failing"); }
void InitLast() { Say("init Last"); }
void FinishLast() { Say("finish Last"); }

} // namespace

int main(int argc, char **argv)
{
    static const rtl::TModuleTable Modules{
        rtl::SysUtilsModule,
        {"First", &InitFirst, &FinishFirst},
        {"Failing", &InitFailing, &FinishFailing},
        {"Last", &InitLast, &FinishLast},
    };
    rtl::StartRuntime(argc, argv, Modules);
    Say("main block");
    rtl::Halt(0);
}
