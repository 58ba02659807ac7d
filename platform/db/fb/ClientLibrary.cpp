/*
 * Opens a client library by name and fills a table of function pointers from it, one table per
 * name for the life of the process. LoadClientLibrary looks the name up under a lock and calls
 * Load for a new one; Load opens the library and has Bind resolve each entry point. A failure at
 * any step raises EDatabaseError and leaves no table behind.
 */
#include "db/fb/ClientLibrary.h"

#include "rtl/Exceptions.h"

#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace db::fb {
namespace {

// detail may be null, since dlerror can return null; the message then says "unknown error".
[[noreturn]] void RaiseLoadError(const std::string &libraryName, const char *detail)
{
    throw rtl::EDatabaseError(QStringLiteral("Unable to load the database client library \"%1\": %2")
                                  .arg(QString::fromLocal8Bit(libraryName.c_str()),
                                       QString::fromLocal8Bit(detail ? detail : "unknown error")));
}

// Function is deduced from the table's member, whose type comes from the declaration in ibase.h.
// dlsym knows nothing of types, so header and library must agree.
template <typename Function>
void Bind(void *library, const std::string &libraryName, const char *symbol, Function &target)
{
    void *address = dlsym(library, symbol);
    if (!address)
        RaiseLoadError(libraryName, (std::string("missing entry point ") + symbol).c_str());
    target = reinterpret_cast<Function>(address);
}

std::unique_ptr<TClientApi> Load(const std::string &libraryName)
{
    if (libraryName.empty())
        RaiseLoadError(libraryName, "no library named");
    // RTLD_NOW resolves the library's own undefined functions here, so that a missing dependency
    // fails at load and not in a later call. RTLD_LOCAL keeps its symbols out of the lookup of
    // libraries loaded afterwards.
    void *library = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        RaiseLoadError(libraryName, dlerror());
    auto api = std::make_unique<TClientApi>();
// One name serves as both symbol and member, so the two cannot drift apart. An entry added to
// TClientApi needs a line here too, or its pointer stays null.
#define DB_FB_BIND(name) Bind(library, libraryName, #name, api->name);
    DB_FB_BIND(isc_attach_database)
    DB_FB_BIND(isc_detach_database)
    DB_FB_BIND(isc_start_multiple)
    DB_FB_BIND(isc_commit_transaction)
    DB_FB_BIND(isc_commit_retaining)
    DB_FB_BIND(isc_rollback_transaction)
    DB_FB_BIND(fb_disconnect_transaction)
    DB_FB_BIND(isc_dsql_allocate_statement)
    DB_FB_BIND(isc_dsql_prepare)
    DB_FB_BIND(isc_dsql_describe)
    DB_FB_BIND(isc_dsql_describe_bind)
    DB_FB_BIND(isc_dsql_execute)
    DB_FB_BIND(isc_dsql_execute2)
    DB_FB_BIND(isc_dsql_execute_immediate)
    DB_FB_BIND(isc_dsql_fetch)
    DB_FB_BIND(isc_dsql_free_statement)
    DB_FB_BIND(isc_dsql_sql_info)
    DB_FB_BIND(isc_open_blob2)
    DB_FB_BIND(isc_get_segment)
    DB_FB_BIND(isc_create_blob2)
    DB_FB_BIND(isc_put_segment)
    DB_FB_BIND(isc_close_blob)
    DB_FB_BIND(isc_cancel_blob)
    DB_FB_BIND(fb_interpret)
#undef DB_FB_BIND
    return api;
}

} // namespace

const TClientApi &LoadClientLibrary(const std::string &libraryName)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<TClientApi>> loaded;
    // Held during the load as well, so that two threads asking for the same name do not both load
    // it.
    std::lock_guard lock(mutex);
    // The lookup inserts an empty entry for a new name; the catch block removes it when loading
    // fails, and a later call tries again. The table itself sits behind a unique_ptr, so returned
    // references stay valid as the map grows.
    auto &api = loaded[libraryName];
    if (!api) {
        try {
            api = Load(libraryName);
        } catch (...) {
            loaded.erase(libraryName);
            throw;
        }
    }
    return *api;
}

} // namespace db::fb
