#pragma once
// What every benchmark does after its timed runs: it checks that the work it timed gave the
// right result (the same count, the same order, the frames asked for, memory and reads within
// their budgets) and fails loudly when not. A failed check ends the benchmark with
// SkipWithError; bench/run reports every such error and exits non-zero, so a fast but wrong
// result never passes for a ratio.
//
// To see that a check bites, KORVINAX_BENCH_PLANT names a fault to plant in the results before
// they are checked:
//   sort    a sorted result gets two of its elements swapped
//   frames  a transition's frame count is off by one
//   budget  a memory or read budget is overstepped by one
//   count   a result misses one of its elements
// Each benchmark plants the faults its checks cover; the others leave it alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

/// True when KORVINAX_BENCH_PLANT names `fault` (one of the names above).
inline bool Planted(const char* fault)
{
    const char* planted = std::getenv("KORVINAX_BENCH_PLANT");
    return planted && std::strcmp(planted, fault) == 0;
}

/// Fails the benchmark with `what` when `ok` is false; returns `ok`. Call it after the timed
/// loop (or break out of the loop when it returns false: Google Benchmark ends a range-for
/// loop only at its planned end).
inline bool Check(benchmark::State& state, bool ok, const std::string& what)
{
    if (!ok)
        state.SkipWithError(what.c_str());
    return ok;
}

/// Checks that `found` equals `expected`, naming both in the error.
inline bool CheckEqual(benchmark::State& state, long long found, long long expected, const char* what)
{
    return Check(state, found == expected,
        std::string(what) + ": " + std::to_string(found) + " instead of " + std::to_string(expected));
}

/// Checks that `found` stays at or below `limit`, naming both in the error.
inline bool CheckAtMost(benchmark::State& state, double found, double limit, const char* what)
{
    char text[64];
    std::snprintf(text, sizeof text, ": %g over %g", found, limit);
    return Check(state, found <= limit, what + std::string(text));
}

/// Marks the reference `state` runs as our own code (an older way of ours, one thread against
/// many, our own pieces put together): bench/run marks its ratio with "*", since it tells what
/// a change gained, not where we stand against outside work.
inline void EigeneReferenz(benchmark::State& state)
{
    state.SetLabel("eigene Referenz");
}
