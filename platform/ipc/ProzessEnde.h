#pragma once
// ProzessEnde: the end of another process, as a descriptor the kernel makes readable when that
// process ends (pidfd_open). A process that has ended but was not yet collected by its parent (a
// zombie) counts as ended; so does a number with no process behind it.
//
// The descriptor belongs to the object and is closed with it. Waiting blocks only in Warte (for
// worker threads); the GUI thread watches Fd() with a QSocketNotifier instead. Where the kernel
// has no pidfd_open (before Linux 5.3, or a sandbox that forbids it), Gueltig() is false and the
// caller falls back on looking at the process now and then (Laeuft).

#include <QtCore/QtGlobal>

class ProzessEnde
{
public:
    /// Opens the end of process `nPid` (nPid <= 0: none, ended at once).
    explicit ProzessEnde(qint64 nPid);
    ~ProzessEnde();
    ProzessEnde(const ProzessEnde&) = delete;
    ProzessEnde& operator=(const ProzessEnde&) = delete;

    /// True when a descriptor is held: Fd(), Beendet() and Warte() follow the process itself.
    bool Gueltig() const { return m_fd >= 0; }
    /// The descriptor (readable once the process ended), or -1.
    int Fd() const { return m_fd; }
    /// True when the process has ended (or never existed when the object was made). Without a
    /// descriptor it asks Laeuft.
    bool Beendet() const;
    /// Waits up to `nMs` milliseconds for the end; true when it ended. Without a descriptor it
    /// looks every 100 ms. Blocks: never on the GUI thread.
    bool Warte(int nMs) const;

    /// Whether process `nPid` runs now: it exists and is no zombie.
    static bool Laeuft(qint64 nPid);

private:
    qint64 m_nPid = 0;
    int m_fd = -1;
    bool m_bFehlte = false; ///< no such process at the start
};
