/*
 * Delivers debug lines to a viewer on a local socket, or records to another computer by UDP. On
 * the viewer path findViewer only looks at the socket file, while sendToViewer connects, checks
 * the peer, writes the frame built by viewerFrame and closes again. On the UDP path sendDatagram
 * remembers the outcome of the last name lookup, good or bad, in three members, which together
 * describe one computer and must be updated together.
 */
#include "platform/debugchannel/DebugTransport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QUdpSocket>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A viewer that cannot take one line within this time is treated as gone; the channel must
// not hang the program behind a stuck viewer.
constexpr int kViewerWaitMs = 2000;
// A lookup blocks the caller, so a failed one is not repeated for each record.
constexpr qint64 kNegativeCacheMs = 30000;

qint64 monotonicMs()
{
    timespec ts {};
    // The monotonic clock does not jump when the system time is set, so the retry pause keeps its
    // length.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool peerIsSameUser(qintptr fd)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (fd < 0 || getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    return cred.uid == geteuid();
}

// Resolves a computer name; prefers IPv4, as the receivers of these records usually bind it.
QHostAddress resolve(const QString& computer, QString* error)
{
    // The dot and literal addresses are answered without a lookup; QHostInfo::fromName blocks
    // until the resolver answers.
    if (computer == QLatin1String("."))
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress literal;
    if (literal.setAddress(computer))
        return literal;
    const QHostInfo info = QHostInfo::fromName(computer);
    const QList<QHostAddress> addresses = info.addresses();
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    if (!addresses.isEmpty())
        return addresses.first();
    if (error)
        *error = QStringLiteral("host not found (%1)").arg(info.errorString());
    return {};
}

} // namespace

DebugTransport::DebugTransport()
    : m_viewerName(defaultViewerName())
{
}

DebugTransport::~DebugTransport() = default;

QString DebugTransport::defaultViewerName()
{
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/korvinax-meldungen-")
        + QString::number(geteuid());
}

void DebugTransport::setViewerName(const QString& serverName)
{
    m_viewerName = serverName;
}

QByteArray DebugTransport::viewerFrame(quint32 callType, const QByteArray& line)
{
    QByteArray frame(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(callType, frame.data());
    // The count includes the closing NUL: the line "abc" gives 4, and the whole frame has 12
    // bytes.
    qToLittleEndian<quint32>(quint32(line.size() + 1), frame.data() + 4);
    frame.append(line);
    frame.append('\0');
    return frame;
}

bool DebugTransport::findViewer()
{
    struct stat st = {};
    const QByteArray path = QFile::encodeName(m_viewerName);
    // lstat does not follow a symbolic link, so a link at this name is not taken for a viewer,
    // even if it points to a socket.
    if (path.isEmpty() || lstat(path.constData(), &st) != 0)
        return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == geteuid();
}

bool DebugTransport::sendToViewer(quint32 callType, const QByteArray& line)
{
    QLocalSocket socket;
    socket.connectToServer(m_viewerName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kViewerWaitMs))
        return false;
    // findViewer sees only who owns the file; this asks about the process at the other end, and
    // must come before the first byte is written.
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    const QByteArray frame = viewerFrame(callType, line);
    if (socket.write(frame) != frame.size()) {
        socket.abort();
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        // The limit applies to each wait, not to the whole frame, so a slow viewer that keeps
        // reading is not cut off.
        if (!socket.waitForBytesWritten(kViewerWaitMs)) {
            socket.abort();
            return false;
        }
    }
    socket.disconnectFromServer();
    // The disconnect may already be complete, and then there is nothing to wait for. The result is
    // ignored because the frame has been handed over by now.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kViewerWaitMs);
    return true;
}

bool DebugTransport::sendDatagram(const QString& computer, const QByteArray& record, QString* error)
{
    // A new name is resolved at once, a failed one only after the pause, and a resolved one is
    // reused.
    if (computer != m_cachedComputer || (m_cachedAddress.isEmpty() && monotonicMs() >= m_retryAfterMs)) {
        m_cachedComputer = computer;
        QString reason;
        const QHostAddress address = resolve(computer, &reason);
        m_cachedAddress = address.isNull() ? QString() : address.toString();
        // Taken after the lookup, so its own duration does not shorten the pause: a failure at
        // 5000 ms is retried from 35000 ms.
        m_retryAfterMs = monotonicMs() + kNegativeCacheMs;
        if (m_cachedAddress.isEmpty()) {
            if (error)
                *error = reason;
            return false;
        }
    }
    if (m_cachedAddress.isEmpty()) {
        if (error)
            *error = QStringLiteral("host not found");
        return false;
    }
    QUdpSocket socket;
    // Records go straight to the named computer; asking the system's proxy setup for every
    // record would cost more than sending it.
    socket.setProxy(QNetworkProxy::NoProxy);
    const qint64 written = socket.writeDatagram(record, QHostAddress(m_cachedAddress), m_port);
    if (written != record.size()) {
        if (error)
            *error = socket.errorString();
        return false;
    }
    return true;
}
