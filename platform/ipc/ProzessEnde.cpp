/*
 * Detects the end of a process in one of two ways. The constructor settles which: poll on a pidfd,
 * or repeated looks through Laeuft when none could be opened. Warte holds both paths, and Beendet
 * is Warte with no waiting time.
 */
#include "platform/ipc/ProzessEnde.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

ProzessEnde::ProzessEnde(qint64 nPid)
    : m_nPid(nPid)
{
    if (nPid <= 0 || nPid > qint64(INT_MAX)) {
        m_bFehlte = true;
        return;
    }
    // Through syscall: the C library's header of this call lacks C linkage in some versions.
    m_fd = int(::syscall(SYS_pidfd_open, pid_t(nPid), 0u));
    // Other errors leave m_bFehlte false, so Warte falls back on Laeuft.
    if (m_fd < 0 && errno == ESRCH)
        m_bFehlte = true;
}

ProzessEnde::~ProzessEnde()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProzessEnde::Laeuft(qint64 nPid)
{
    // Signal 0 only tests; EPERM means the process exists.
    if (nPid <= 0 || (::kill(pid_t(nPid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(u"/proc/%1/stat"_s.arg(nPid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray zeile = stat.readAll();
        // The name may itself hold ')': in "7 (a) b) Z" the last one leads to Z.
        const qsizetype n = zeile.lastIndexOf(')');
        if (n >= 0 && n + 2 < zeile.size() && (zeile[n + 2] == 'Z' || zeile[n + 2] == 'X'))
            return false; // ended, not yet collected
    }
    return true;
}

bool ProzessEnde::Beendet() const
{
    return Warte(0);
}

bool ProzessEnde::Warte(int nMs) const
{
    if (m_bFehlte)
        return true;
    // A plain -1 would make the deadline endless.
    QDeadlineTimer frist(qMax(0, nMs));
    if (m_fd < 0) {
        for (;;) {
            if (!Laeuft(m_nPid))
                return true;
            if (frist.hasExpired())
                return false;
            QThread::msleep(quint64(qMin<qint64>(100, frist.remainingTime())));
        }
    }
    for (;;) {
        pollfd p { m_fd, POLLIN, 0 };
        const int n = ::poll(&p, 1, int(frist.remainingTime()));
        if (n > 0)
            return true;
        // After a signal interrupts it, poll resumes with the time left.
        if (n == 0 || errno != EINTR || frist.hasExpired())
            return false;
    }
}
