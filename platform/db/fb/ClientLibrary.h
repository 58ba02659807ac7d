#pragma once

#include <ibase.h>
#include <string>

namespace db::fb {

// The client library's entry points, bound with dlopen at connect time so that
// the program starts without the library and a missing one is a clear error.
struct TClientApi {
#define DB_FB_ENTRY(name) decltype(&::name) name = nullptr;
    DB_FB_ENTRY(isc_attach_database)
    DB_FB_ENTRY(isc_detach_database)
    DB_FB_ENTRY(isc_start_multiple)
    DB_FB_ENTRY(isc_commit_transaction)
    DB_FB_ENTRY(isc_commit_retaining)
    DB_FB_ENTRY(isc_rollback_transaction)
    DB_FB_ENTRY(fb_disconnect_transaction)
    DB_FB_ENTRY(isc_dsql_allocate_statement)
    DB_FB_ENTRY(isc_dsql_prepare)
    DB_FB_ENTRY(isc_dsql_describe)
    DB_FB_ENTRY(isc_dsql_describe_bind)
    DB_FB_ENTRY(isc_dsql_execute)
    DB_FB_ENTRY(isc_dsql_execute2)
    DB_FB_ENTRY(isc_dsql_execute_immediate)
    DB_FB_ENTRY(isc_dsql_fetch)
    DB_FB_ENTRY(isc_dsql_free_statement)
    DB_FB_ENTRY(isc_dsql_sql_info)
    DB_FB_ENTRY(isc_open_blob2)
    DB_FB_ENTRY(isc_get_segment)
    DB_FB_ENTRY(isc_create_blob2)
    DB_FB_ENTRY(isc_put_segment)
    DB_FB_ENTRY(isc_close_blob)
    DB_FB_ENTRY(isc_cancel_blob)
    DB_FB_ENTRY(fb_interpret)
#undef DB_FB_ENTRY
};

// Loads the named client library once per process and binds its entry points.
// Raises EDatabaseError naming the library when it cannot be loaded or lacks an
// entry point. Libraries stay loaded: the client library runs threads of its own
// that must not outlive its code.
const TClientApi &LoadClientLibrary(const std::string &libraryName);

} // namespace db::fb
