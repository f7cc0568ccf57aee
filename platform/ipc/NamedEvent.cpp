#include "platform/ipc/NamedEvent.h"

#include "platform/Log.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtNetwork/QLocalSocket>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connections the kernel queues for the waiting side before it accepts them; a starter
// and a few programs starting at once fit.
constexpr int kBacklog = 16;

// The byte a setting carries. The waiting side takes any single byte.
constexpr char kSignalByte = 1;

NamedEvent::FolderFacts factsOf(const QString& path)
{
    NamedEvent::FolderFacts facts;
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || lstat(native.constData(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.isDirectory = S_ISDIR(st.st_mode);
    facts.owner = st.st_uid;
    facts.mode = st.st_mode & 07777;
    return facts;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The address of `native`, or false when the path does not fit into sun_path with its NUL.
bool socketAddress(const QByteArray& native, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

bool peerRunsAs(qintptr fd, uid_t uid)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (fd < 0 || getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    return cred.uid == uid;
}

int pollTimeout(const QDeadlineTimer& deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qBound(qint64(0), deadline.remainingTime(), qint64(INT_MAX)));
}

enum class Holder { Listener, Nobody, Unknown };

// Who holds an existing socket file: a connection attempt that is refused means its listener is
// gone. A listener of ours that is alive sees one empty connection and drops it.
Holder probe(const sockaddr_un& address)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Holder::Unknown;
    const int rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = rc == 0 ? 0 : errno;
    close(fd);
    if (rc == 0 || error == EAGAIN || error == EINPROGRESS)
        return Holder::Listener;
    if (error == ECONNREFUSED)
        return Holder::Nobody;
    return Holder::Unknown;
}

enum class Reading { Signal, Dropped, TimedOut };

Reading readOneByte(int fd, const QDeadlineTimer& deadline)
{
    // A setting is one byte followed by the close; anything else is not ours to trust.
    char buffer[2];
    qint64 received = 0;
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            received += n;
            if (received > 1)
                return Reading::Dropped;
            continue;
        }
        if (n == 0)
            return received == 1 ? Reading::Signal : Reading::Dropped;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Reading::Dropped;
        pollfd readable { fd, POLLIN, 0 };
        const int rc = poll(&readable, 1, pollTimeout(deadline));
        if (rc == 0)
            return Reading::TimedOut;
        if (rc < 0 && errno != EINTR)
            return Reading::Dropped;
    }
}

} // namespace

bool NamedEvent::isValidName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."))
        && !name.contains(QChar(0)) && name != QLatin1String(".");
}

bool NamedEvent::isUsableRuntimeDir(const QString& value, const FolderFacts& facts, uid_t uid)
{
    return !value.isEmpty() && QDir::isAbsolutePath(value) && facts.exists && facts.isDirectory
        && facts.owner == uid && (facts.mode & 022) == 0;
}

bool NamedEvent::isPrivateFolder(const FolderFacts& facts, uid_t uid)
{
    return facts.exists && facts.isDirectory && facts.owner == uid && facts.mode == 0700;
}

QString NamedEvent::fallbackFolder(const QString& tempPath, uid_t uid)
{
    return QDir::cleanPath(tempPath) + QStringLiteral("/korvinax-") + QString::number(uid);
}

QString NamedEvent::chooseFolder(
    const QString& xdgValue, const FolderFacts& xdgFacts, uid_t uid, const QString& tempPath)
{
    if (isUsableRuntimeDir(xdgValue, xdgFacts, uid))
        return QDir::cleanPath(xdgValue);
    // QDir::tempPath() is empty when TMPDIR names a missing folder; "/korvinax-<uid>" is no place
    // of ours.
    if (!QDir::isAbsolutePath(tempPath))
        return {};
    return fallbackFolder(tempPath, uid);
}

QString NamedEvent::folder(bool create)
{
    const uid_t uid = geteuid();
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const FolderFacts xdgFacts = QDir::isAbsolutePath(xdg) ? factsOf(xdg) : FolderFacts();
    const QString tempPath = QDir::tempPath();
    const QString fallback = fallbackFolder(tempPath, uid);
    const QString chosen = chooseFolder(xdg, xdgFacts, uid, tempPath);
    if (chosen.isEmpty()) {
        qCWarning(platformLog) << "named events: no temporary folder";
        return {};
    }
    if (chosen != fallback)
        return chosen;

    FolderFacts facts = factsOf(fallback);
    if (!facts.exists && create) {
        const QByteArray native = QFile::encodeName(fallback);
        if (mkdir(native.constData(), 0700) == 0) {
            // The umask may have taken bits away; the check below wants exactly 0700.
            chmod(native.constData(), 0700);
        } else if (errno != EEXIST) {
            qCWarning(platformLog) << "named events: cannot create" << fallback << systemError(errno);
            return {};
        }
        facts = factsOf(fallback);
    }
    if (!facts.exists)
        return {};
    if (!isPrivateFolder(facts, uid)) {
        qCWarning(platformLog) << "named events: refusing" << fallback
                               << "(not a directory of this user with mode 0700)";
        return {};
    }
    return fallback;
}

bool NamedEvent::Set(const QString& name)
{
    return Set(name, geteuid());
}

bool NamedEvent::Set(const QString& name, uid_t peerUid)
{
    if (!isValidName(name)) {
        qCWarning(platformLog) << "named events: refusing the name" << name;
        return false;
    }
    const QString dir = folder(false);
    if (dir.isEmpty())
        return false;
    const QString path = dir + QLatin1Char('/') + name;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    if (!socketAddress(native, &address)) {
        qCWarning(platformLog) << "named events: path too long for a socket:" << path;
        return false;
    }
    struct stat st = {};
    if (lstat(native.constData(), &st) != 0)
        return false; // nobody waits: the normal case
    if (!S_ISSOCK(st.st_mode)) {
        // Also a symbolic link: it could lead the byte to a socket outside the checked folder.
        qCWarning(platformLog) << "named events: not a socket, left alone:" << path;
        return false;
    }

    const QDeadlineTimer deadline(kSetTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(pollTimeout(deadline))) {
        // A listener that died without removing its socket; the next listener replaces it.
        qCDebug(platformLog) << "named events: nobody accepts on" << path << socket.errorString();
        socket.abort();
        return false;
    }
    if (!peerRunsAs(socket.socketDescriptor(), peerUid)) {
        qCWarning(platformLog) << "named events: the listener on" << path << "is not user" << peerUid;
        socket.abort();
        return false;
    }
    if (socket.write(&kSignalByte, 1) != 1) {
        socket.abort();
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(pollTimeout(deadline))) {
            socket.abort();
            return false;
        }
    }
    // The byte is in the listener's queue; closing does not take it back.
    socket.disconnectFromServer();
    return true;
}

NamedEvent::NamedEvent(const QString& name)
    : NamedEvent(name, geteuid())
{
}

NamedEvent::NamedEvent(const QString& name, uid_t peerUid)
    : m_peerUid(peerUid)
{
    create(name);
}

void NamedEvent::create(const QString& name)
{
    if (!isValidName(name)) {
        m_error = QStringLiteral("the name \"%1\" is refused").arg(name);
        return;
    }
    const QString dir = folder(true);
    if (dir.isEmpty()) {
        m_error = QStringLiteral("no private folder for events");
        return;
    }
    m_path = dir + QLatin1Char('/') + name;
    const QByteArray native = QFile::encodeName(m_path);
    sockaddr_un address {};
    if (!socketAddress(native, &address)) {
        m_error = QStringLiteral("path too long for a socket: %1").arg(m_path);
        return;
    }

    struct stat st = {};
    if (lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
            m_error = QStringLiteral("%1 is not a socket of this user; left alone").arg(m_path);
            return;
        }
        switch (probe(address)) {
        case Holder::Listener:
            m_error = QStringLiteral("another listener holds %1").arg(m_path);
            return;
        case Holder::Unknown:
            m_error = QStringLiteral("cannot tell whether %1 is in use").arg(m_path);
            return;
        case Holder::Nobody:
            if (unlink(native.constData()) != 0 && errno != ENOENT) {
                m_error = QStringLiteral("cannot remove the stale %1: %2").arg(m_path, systemError(errno));
                return;
            }
            break;
        }
    }

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = systemError(errno);
        return;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // EADDRINUSE: someone of this user created the name since the check; theirs stays.
        m_error = QStringLiteral("cannot bind %1: %2").arg(m_path, systemError(errno));
        close(fd);
        return;
    }
    struct stat mine = {};
    // The folder keeps strangers out already; the mode keeps them out of a runtime folder that
    // others may enter. Peers are checked by user id anyway.
    if (chmod(native.constData(), 0600) != 0 || lstat(native.constData(), &mine) != 0
        || listen(fd, kBacklog) != 0) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_path, systemError(errno));
        close(fd);
        unlink(native.constData());
        return;
    }
    m_device = mine.st_dev;
    m_inode = mine.st_ino;
    m_fd = fd;
}

NamedEvent::~NamedEvent()
{
    if (m_fd < 0)
        return;
    close(m_fd);
    // Only our own socket: the name may have been taken over since (by a file or a new listener).
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st = {};
    if (lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == m_device
        && st.st_ino == m_inode)
        unlink(native.constData());
}

bool NamedEvent::wait(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    const QDeadlineTimer deadline
        = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        pollfd listening { m_fd, POLLIN, 0 };
        const int rc = poll(&listening, 1, pollTimeout(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        const int connection = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                continue;
            return false;
        }
        const Reading reading
            = peerRunsAs(connection, m_peerUid) ? readOneByte(connection, deadline) : Reading::Dropped;
        close(connection);
        if (reading == Reading::Signal)
            return true;
        ++m_dropped;
        if (reading == Reading::TimedOut)
            return false;
    }
}
