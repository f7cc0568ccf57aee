#pragma once
// KORVINAX_ASSERT(condition): states an invariant the code relies on, typically a pointer
// that the surrounding state guarantees (an open engine has its record sets).
//
// The macro is an expression that yields the condition, so the call site keeps a way out:
//     if (!KORVINAX_ASSERT(pText)) return false;
// - Debug builds (NDEBUG not defined): a broken invariant prints the condition, file and
//   line to stderr and aborts, so the fault is found where it happens.
// - Release builds (NDEBUG, as RelWithDebInfo and Release set it): it prints the same line
//   once per place and yields false. The call site then takes the path the old unchecked
//   code would have needed anyway ("nothing there", a failed operation), so the user's
//   program goes on instead of crashing on a null pointer.
// Never put work with side effects into the condition; it runs in both kinds of build.

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace korvinax::diag {

[[gnu::cold]] inline bool assertFailed(
    const char* condition, const char* file, int line, std::atomic_bool& said)
{
#ifdef NDEBUG
    if (!said.exchange(true))
        std::fprintf(stderr, "KORVINAX_ASSERT failed: %s (%s:%d)\n", condition, file, line);
    return false;
#else
    (void)said;
    std::fprintf(stderr, "KORVINAX_ASSERT failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
#endif
}

} // namespace korvinax::diag

#define KORVINAX_ASSERT(condition)                                                                           \
    (static_cast<bool>(condition) ? true : [](const char* file, int line) {                                  \
        static std::atomic_bool said { false };                                                              \
        return ::korvinax::diag::assertFailed(#condition, file, line, said);                                 \
    }(__FILE__, __LINE__))
