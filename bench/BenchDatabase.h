#pragma once

#include "PrivateServer.h"

#include <string>

namespace bench {

// The tables of the benchmark database, all of the same shape:
// ID INTEGER primary key, NAME VARCHAR(40) indexed, AMOUNT NUMERIC(9,2),
// CREATED DATE, CODE CHAR(3).
constexpr const char *LargeTable = "BENCH_ROWS";   // 1,000,000 rows
constexpr const char *SmallTable = "BENCH_SMALL";  // 100 rows
constexpr const char *EditTable = "BENCH_EDIT";    // 1,000 rows, changed by every run
constexpr int LargeRows = 1000000;
constexpr int SmallRows = 100;
constexpr int EditRows = 1000;

// Makes the dialect-1 benchmark database at path unless a complete one is
// there already (it is built under another name and renamed when done), and
// yields its location on the server.
std::string PrepareDatabase(const TPrivateServer &server, const std::string &path);

} // namespace bench
