/*
 * Hands out two folders, fixed at compile time by macros, as QStrings.
 */
#include "bench/BenchPaths.h"

namespace benchpaths {

QString fixturesDir()
{
    return QStringLiteral(KORVINAX_FIXTURES_DIR);
}

QString cacheDir()
{
    return QStringLiteral(KORVINAX_BENCH_CACHE);
}

} // namespace benchpaths
