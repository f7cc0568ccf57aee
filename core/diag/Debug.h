#pragma once
// The program's debug channel. The program writes no log file of its own: while [Debug] "Debug"
// in the program INI is on, traces go to a trace viewer of the same user on this computer and,
// when [Debug] "REMOTE_COMPUTER" names one, as numbered UDP records to that computer (sockets and
// wire formats: platform/debugchannel/DebugTransport.h). Two things produce lines: DebugMeldung,
// one formatted message with source file and line, and CSignal (core/diag/Signal.h), a scope object
// that reports entering and leaving an operation with the elapsed time.
//
// Cost when off: every call site tests g_nDebug before it formats anything (DEBUG_MELDUNG does
// that), so a switched-off channel costs one load and one comparison per call site.
//
// The switch: g_nDebug starts at 1, so the first trace of a run reads the INI. While it is on,
// every DebugMeldung and every CSignal construction calls DebugIsOn, which takes the three
// [Debug] keys from the INI and looks for the viewer's socket. The channel keeps one
// PrivateProfile, which parses the file again only when its stat data (mtime, ctime, size,
// inode) changed, so a trace costs a few stat() calls. A read that finds "Debug" = 0 sets the
// switch to 0 and the call sites stop asking. So that "Debug" = 1 written later takes effect
// without a restart, the channel watches the INI file and its folder (a QFileSystemWatcher on
// the application's thread, while an application object exists): any change sets the switch
// back to 1, the next trace reads the file again and, if the key still says 0, turns the switch
// off once more. Switching output off, starting or closing the viewer and changing the remote
// computer take effect at the next trace.
//
// Threads: traces come from the GUI thread and from workers. g_nDebug is atomic; everything
// else (profile, cached keys, viewer flag, remote computer and identity, sequence number, clock
// hooks, transport) is guarded by one mutex, held while a line is sent, so lines and record
// numbers of different threads never interleave; a slow viewer makes tracing threads wait (at
// most a few seconds, then the line is dropped). The channel never shows UI: a remote computer
// that cannot be reached is reported once with qWarning and dropped until the next DebugIsOn.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DebugTransport;

/// The debug switch: non-zero while traces are wanted. 1 at program start, then the value of
/// [Debug] "Debug" as last read by DebugIsOn (and 1 again after the INI changed). Test it before
/// calling DebugMeldung, so nothing is formatted while it is off.
extern std::atomic<int> g_nDebug;

/// The usual trace: level 4, this source file and line, printf format. Formats nothing while
/// the switch is off.
#define DEBUG_MELDUNG(...)                                                                                   \
    do {                                                                                                     \
        if (g_nDebug.load(std::memory_order_relaxed))                                                        \
            DebugMeldung(4, __FILE__, __LINE__, __VA_ARGS__);                                                \
    } while (false)

/// Call type of a message line of `nLevel`: 1 → 0x103, 2 → 0x203, 3 → 0x403, 4 → 0x303, 5 → 0x503,
/// -1 → 0x603; any other level gives 0, and a line of call type 0 is dropped. The low byte of a
/// call type is the kind of line (1 constructor, 2 destructor, 3 message), the second byte the level.
quint32 LevelToAufrufart(int nLevel);

/// Reads [Debug] "Debug" into g_nDebug; when it is 0 returns 0 at once. Otherwise looks for the
/// viewer, takes "REMOTE_COMPUTER" and "REMOTE_KENNUNG" (empty identity: the local computer name)
/// and returns 1 when there is a viewer or a remote computer, else 0. Without a profile
/// (ProcessSettings::debugProfile) the switch becomes 0. Any thread.
int DebugIsOn();

/// Formats a message (printf rules; "%s" arguments are UTF-8, e.g. qUtf8Printable; at most 511
/// bytes, longer output is cut on a character boundary) and sends it as a message line of
/// `nLevel` when DebugIsOn says so. `pszDatei` is the source file's path or null. Any thread.
void DebugMeldung(int nLevel, const char* pszDatei, int nZeile, const char* pszFormat, ...)
    Q_ATTRIBUTE_FORMAT_PRINTF(4, 5);

/// Sends `strText` (cut to its first 400 characters) as one line of call type `nAufrufart`, with
/// the name part of `pszDatei` (null: no file part) and `nZeile`, to the viewer and the remote
/// computer found by the last DebugIsOn. Nothing happens when neither is there. Any thread.
void DebugSende(const QString& strText, quint32 nAufrufart, const char* pszDatei, int nZeile);

/// Where the channel takes time and identity from (ProcessSettings::debugHooks; a hook left
/// empty keeps the system's). Tests replace them for reproducible lines. Every hook must be
/// callable from any thread and must not trace (they run under the channel's lock).
struct DebugHooks
{
    std::function<qint64()> secondsSinceEpoch; ///< wall clock, seconds since 1970 (UTC)
    std::function<quint64()> tickCount; ///< milliseconds on a monotonic clock
    std::function<std::optional<qint64>()> performanceCounter; ///< high-resolution counter
    std::function<std::optional<qint64>()> performanceFrequency; ///< its counts per second
    std::function<qint64()> processId;
    std::function<qint64()> threadId;
    std::function<QString()> computerName; ///< identity when REMOTE_KENNUNG is empty
};

/// Setup of the channel; the operations are the free functions above. The channel takes its
/// profile, hooks and transport from the installed CoreServices (debugProfile, debugHooks,
/// debugTransport): each time a set is installed it takes over what changed, under its lock.
/// New hooks take the clock base again: time stamps are the base plus tickCount / 1000
/// seconds, the base being secondsSinceEpoch minus tickCount / 1000 when the hooks were taken
/// (at start-up for the system's hooks). A new profile sets the switch to 1, so the next trace
/// reads the file, and (when an application object exists) is watched for changes from the
/// application's thread. A transport left null is the system's (viewer socket of this user,
/// UDP port DebugTransport::kDatagramPort); a replaced transport is never used again.
class CDebug
{
public:
    using Hooks = DebugHooks;

    virtual ~CDebug();

    /// The system's clocks (CLOCK_MONOTONIC for ticks and counter, nanoseconds), getpid, gettid
    /// and the host name.
    static Hooks DefaultHooks();

    /// The channel's clocks as the current hooks give them (CSignal times its scopes with them).
    static quint64 TickCount();
    static std::optional<qint64> PerformanceCounter();
    static std::optional<qint64> PerformanceFrequency();

    /// The INI file the switch and the [Debug] keys are read from, as the channel took it from
    /// ProcessSettings::debugProfile; empty: none, the channel stays off. Any thread.
    static QString Profile();

    /// Sets the switch to 1 when a profile is set, so the next trace reads the INI again. The file
    /// watcher calls it; code that has just written [Debug] may call it to skip the watcher's delay.
    static void Rearm();
};
