#include "platform/memory/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapSettings {

bool applyForProgram()
{
#if defined(__GLIBC__)
    // Setting any of these turns off the library's own adjustment of the mapping threshold,
    // so all three are set together.
    bool ok = mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD) == 1;
    ok = mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD) == 1 && ok;
    ok = mallopt(M_TOP_PAD, TOP_PAD) == 1 && ok;
    return ok;
#else
    return true;
#endif
}

} // namespace HeapSettings
