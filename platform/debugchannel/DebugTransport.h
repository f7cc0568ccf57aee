#pragma once
// The two ways a line of the debug channel leaves the program. The channel itself (line
// format, switch, sequence numbers) lives in core/diag/Debug.h; this class only moves bytes.
//
// Viewer: a trace viewer of the same user listens on a local socket, by default
// "<temp folder>/korvinax-meldungen-<uid>" (QLocalServer::listen with that full path, or with
// the short name "korvinax-meldungen-<uid>", which Qt puts into the same temporary folder).
// Each line is one connection carrying one frame, all integers little-endian:
//     quint32 call type | quint32 byte count n (line + its NUL) | n bytes: the line, then NUL
// Before anything is written the peer's user id is checked (SO_PEERCRED), so traces never
// reach another user's process even when the temporary folder is shared.
//
// Remote computer: one UDP datagram per record to the configured computer on port
// kDatagramPort (29170). The record bytes are the caller's; nothing is added.
//
// Threads: every call builds its own sockets, so a call may come from any thread, including
// threads Qt did not start. Calls are not serialised here: the channel holds its own lock
// around them. The name cache of sendDatagram is guarded by the same rule.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class DebugTransport
{
public:
    /// The UDP port records are sent to, on every remote computer.
    static constexpr quint16 kDatagramPort = 29170;

    DebugTransport();
    virtual ~DebugTransport();
    DebugTransport(const DebugTransport&) = delete;
    DebugTransport& operator=(const DebugTransport&) = delete;

    /// The viewer's server name for the current user: "<temp folder>/korvinax-meldungen-<uid>".
    static QString defaultViewerName();

    /// Server name (a full socket path) used by findViewer and sendToViewer.
    void setViewerName(const QString& serverName);
    QString viewerName() const { return m_viewerName; }

    /// Port sendDatagram sends to (tests point it at their own loopback receiver).
    void setDatagramPort(quint16 port) { m_port = port; }
    quint16 datagramPort() const { return m_port; }

    /// The bytes sent to the viewer for one line (see the frame above).
    static QByteArray viewerFrame(quint32 callType, const QByteArray& line);

    /// True when a socket of this user lies at the viewer's name. Cheap (one stat); it does not
    /// connect, so a viewer that died without removing its socket still counts until a send fails.
    virtual bool findViewer();

    /// Connects to the viewer, checks that it runs as this user, writes one frame and waits until
    /// the frame is handed to the system. False when no viewer of this user took it.
    virtual bool sendToViewer(quint32 callType, const QByteArray& line);

    /// Sends `record` as one datagram to `computer` (host name or address; "." is this computer,
    /// as in a Windows mailslot path) on datagramPort(). On failure returns false and puts a short
    /// English reason into `error` (when given). A resolved name is kept until another computer
    /// is named; a name that did not resolve is tried again after 30 seconds, not at every record.
    virtual bool sendDatagram(const QString& computer, const QByteArray& record, QString* error);

private:
    QString m_viewerName;
    quint16 m_port = kDatagramPort;
    QString m_cachedComputer;
    QString m_cachedAddress; // address of m_cachedComputer; empty when it did not resolve
    qint64 m_retryAfterMs = 0; // monotonic time after which a failed name is resolved again
};
