// The heap settings the program starts with: a thumbnail, freed, must stay in the process
// (neither mapped on its own nor trimmed away), while a whole picture still gets its own
// mapping and goes back to the kernel.

#include "platform/memory/HeapSettings.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVINAX_EIGENER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVINAX_EIGENER_HEAP 1
#endif
#endif

namespace {

// Keeps the compiler from dropping an allocation it sees unused.
void* volatile g_pSenke = nullptr;

// Unused where the test is skipped (a sanitizer's own heap).
[[maybe_unused]] void* belege(size_t n)
{
    void* p = std::malloc(n);
    std::memset(p, 0x5A, n);
    g_pSenke = p;
    return p;
}

} // namespace

TEST(HeapSettingsTest, FreedThumbnailsStayInTheProcess)
{
#if !defined(__GLIBC__) || defined(KORVINAX_EIGENER_HEAP)
    // A sanitizer's heap refuses the settings; nothing to check there.
    GTEST_SKIP() << "only the GNU C library's own heap has these settings";
#else
    ASSERT_TRUE(HeapSettings::applyForProgram());
    // A thumbnail of the grid (200 x 150 and 200 x 200) and the largest one read
    // (1024 x 1024), each 32-bit pixels.
    for (size_t n : { size_t(200 * 150 * 4), size_t(200 * 200 * 4), size_t(1024 * 1024 * 4) }) {
        SCOPED_TRACE(n);
        const struct mallinfo2 vorher = mallinfo2();
        void* p = belege(n);
        const struct mallinfo2 belegt = mallinfo2();
        EXPECT_EQ(belegt.hblks, vorher.hblks) << "taken from the heap, not mapped on its own";
        std::free(p);
        const struct mallinfo2 frei = mallinfo2();
        EXPECT_GE(frei.arena, belegt.arena) << "kept, not handed back to the kernel";
        // Taken again: from the same heap, which does not grow for it.
        void* q = belege(n);
        EXPECT_EQ(mallinfo2().arena, frei.arena);
        std::free(q);
    }

    // A decoded picture (tens of MB) is mapped on its own and unmapped when freed.
    const struct mallinfo2 vorher = mallinfo2();
    void* gross = belege(size_t(48) * 1024 * 1024);
    EXPECT_EQ(mallinfo2().hblks, vorher.hblks + 1);
    std::free(gross);
    EXPECT_EQ(mallinfo2().hblks, vorher.hblks);
#endif
}
