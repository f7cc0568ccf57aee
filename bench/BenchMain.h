#pragma once
// What BENCHMARK_MAIN does, for the benchmark programs that prepare something of their own
// in main first (registering benchmarks by size, a GUI application for painting, the
// program's heap settings) and then run the benchmarks the command line selects.

#include <benchmark/benchmark.h>

/// Runs the registered benchmarks with the command line's options; 1 for an option it does
/// not know.
inline int RunRegisteredBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
