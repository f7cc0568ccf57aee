/*
 * Fills the engine's surroundings with working defaults. System sets everything except the key
 * poll, and the two other factories start from it and replace only what differs on their thread.
 * The functions are stored, not called here, so clock, seed and memory budget are evaluated afresh
 * whenever the engine asks.
 */
#include "presentation/UeberblendungUmgebung.h"

#include "core/list/BildArray.h"
#include "core/util/UtilUmgebung.h"

#include <QtCore/QThread>
#include <chrono>

namespace {

qint64 steadyMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Two engines started in the same tick on two threads still get different sequences.
quint32 seedFromClockAndThread()
{
    using namespace std::chrono;
    const auto ticks = quint64(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    const auto thread = quint64(quintptr(QThread::currentThreadId()));
    const quint64 mixed = ticks ^ (thread * 0x9E3779B97F4A7C15ull);
    // Folds the upper half into the lower, so its bits also count in the 32-bit seed.
    return quint32(mixed ^ (mixed >> 32));
}

} // namespace

UeberblendungUmgebung UeberblendungUmgebung::System()
{
    UeberblendungUmgebung u;
    u.uhr = steadyMillis;
    u.warten = [](int ms) {
        // A negative value would become a huge unsigned sleep.
        if (ms > 0)
            QThread::msleep(ulong(ms));
    };
    u.startwert = seedFromClockAndThread;
    u.nProzessorMHz = CUtilUmgebung::GetProcessorMHz();
    u.datumJetzt = [] { return COleDateTime::GetCurrentTime(); };
    u.speicherBudget = StandardBudget;
    return u;
}

UeberblendungUmgebung UeberblendungUmgebung::FuerWorker(const std::atomic<bool>* abbruch)
{
    UeberblendungUmgebung u = System();
    u.tasten = [abbruch](bool& esc, bool& space) {
        // Relaxed is enough: only the flag itself is read, and no other data depends on it.
        esc = abbruch && abbruch->load(std::memory_order_relaxed);
        space = false;
    };
    return u;
}

UeberblendungUmgebung UeberblendungUmgebung::FuerGuiThread(
    std::function<void(bool& esc, bool& space)> tasten, std::function<void(int ms)> warten)
{
    UeberblendungUmgebung u = System();
    u.tasten = std::move(tasten);
    // An empty waiter keeps the plain sleep from System.
    if (warten)
        u.warten = std::move(warten);
    return u;
}

qint64 UeberblendungUmgebung::StandardBudget()
{
    return CBildArray::GetAvailablePhysicalMemory() / 4;
}
