/*
 * Checks both ways out of DebugTransport against real receivers on the same machine: framed lines
 * over a local socket to a viewer, and raw records as UDP datagrams. Each fixture opens its
 * receiver first and then points the transport at it, by socket path or port. The tests send, then
 * collect what arrived with helpers that block for up to five seconds at a time, so no event loop
 * is needed.
 */
#include "platform/debugchannel/DebugTransport.h"

#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QtEndian>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QUdpSocket>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits for the next connection and returns everything the sender wrote before it closed.
QByteArray nextConnectionBytes(QLocalServer& server)
{
    // A connection that Qt has already queued does not end a new wait, so the queue is looked at
    // first. On a timeout the marker text comes back, which equals no frame and fails the caller's
    // comparison.
    if (!server.hasPendingConnections() && !server.waitForNewConnection(5000))
        return "<no connection>";
    QLocalSocket* connection = server.nextPendingConnection();
    QByteArray bytes = connection->readAll();
    // The wait returns false once the sender has closed, which ends the loop. A sender that kept
    // the connection open would cost the full five seconds after its last bytes.
    while (connection->waitForReadyRead(5000))
        bytes += connection->readAll();
    // Takes bytes that came in together with the close, when the wait no longer reports them.
    bytes += connection->readAll();
    delete connection;
    return bytes;
}

QByteArray nextDatagram(QUdpSocket& receiver)
{
    // Same order as for connections: a datagram already queued needs no wait.
    if (!receiver.hasPendingDatagrams() && !receiver.waitForReadyRead(5000))
        return "<no datagram>";
    return receiver.receiveDatagram().data();
}

class DebugTransportViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The socket path lies in the test's own folder, so a viewer running on the machine is not
        // involved.
        name = tree.file(QStringLiteral("viewer"));
        ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
        transport.setViewerName(name);
    }

    // Members are destroyed in reverse order, so the server closes its socket before the tree
    // goes.
    TempTree tree;
    QString name;
    QLocalServer server;
    DebugTransport transport;
};

class DebugTransportDatagram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver.setProxy(QNetworkProxy::NoProxy); // loopback only; no proxy lookup
        // Port 0 lets the system pick a free port, so localPort() is only meaningful after the
        // bind.
        ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
        transport.setDatagramPort(receiver.localPort());
    }

    QUdpSocket receiver;
    DebugTransport transport;
};

} // namespace

TEST(DebugTransport, ViewerFrameCarriesCallTypeLengthAndTerminatedLine)
{
    // 0x303 is stored low byte first. The length counts the line and its NUL: 7 + 1 = 8, and with
    // the two 4-byte fields the frame has 16 bytes.
    const QByteArray frame = DebugTransport::viewerFrame(0x303, "Zeile \xE4");
    EXPECT_EQ(frame,
        QByteArray("\x03\x03\x00\x00"
                   "\x08\x00\x00\x00"
                   "Zeile \xE4\x00",
            16));
    // An empty line still carries its NUL, hence length 1 and 9 bytes.
    EXPECT_EQ(DebugTransport::viewerFrame(1, {}), QByteArray("\x01\0\0\0\x01\0\0\0\0", 9));
}

TEST(DebugTransport, DefaultViewerNameIsPerUserInTheTemporaryFolder)
{
    const QString name = DebugTransport::defaultViewerName();
    EXPECT_TRUE(name.startsWith(QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/')));
    EXPECT_TRUE(name.endsWith(QStringLiteral("/korvinax-meldungen-") + QString::number(geteuid())));
    EXPECT_EQ(DebugTransport().datagramPort(), 29170);
}

TEST_F(DebugTransportViewer, DeliversOneFramePerLine)
{
    EXPECT_TRUE(transport.findViewer());
    ASSERT_TRUE(transport.sendToViewer(0x303, "erste"));
    ASSERT_TRUE(transport.sendToViewer(2, "zweite"));
    // Both sends finished before the server accepted anything; each line has its own connection,
    // waiting in the listen queue in order.
    EXPECT_EQ(nextConnectionBytes(server), DebugTransport::viewerFrame(0x303, "erste"));
    EXPECT_EQ(nextConnectionBytes(server), DebugTransport::viewerFrame(2, "zweite"));
}

TEST_F(DebugTransportViewer, WorksFromAThreadQtDidNotStart)
{
    bool sent = false;
    std::thread worker([&] { sent = transport.sendToViewer(1, "aus dem Arbeitsthread"); });
    // The join comes before sent is read, so the two threads do not race on it.
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(nextConnectionBytes(server), DebugTransport::viewerFrame(1, "aus dem Arbeitsthread"));
}

TEST_F(DebugTransportViewer, NoViewerWhenTheServerIsGone)
{
    server.close();
    EXPECT_FALSE(transport.findViewer());
    EXPECT_FALSE(transport.sendToViewer(1, "niemand"));
}

TEST(DebugTransport, PlainFileAtTheViewerNameIsNoViewer)
{
    TempTree tree;
    DebugTransport transport;
    transport.setViewerName(tree.write(QStringLiteral("viewer"), "kein Socket"));
    EXPECT_FALSE(transport.findViewer());
    EXPECT_FALSE(transport.sendToViewer(1, "x"));
    transport.setViewerName(tree.file(QStringLiteral("missing")));
    EXPECT_FALSE(transport.findViewer());
}

TEST_F(DebugTransportDatagram, SendsTheRecordBytesUnchangedAsOneDatagram)
{
    // The explicit length 44 takes in the NUL at the end, which must arrive too.
    const QByteArray record("7,PC1,771,PID=1,TID=2,   12:00:00,000  Text\0", 44);
    QString error;
    ASSERT_TRUE(transport.sendDatagram(QStringLiteral("127.0.0.1"), record, &error)) << error.toStdString();
    EXPECT_EQ(nextDatagram(receiver), record);
}

TEST_F(DebugTransportDatagram, DotAndLocalhostNameThisComputer)
{
    for (const char* computer : { ".", "localhost" }) {
        QString error;
        // The name doubles as payload, so each pass can tell its own datagram.
        ASSERT_TRUE(transport.sendDatagram(QString::fromLatin1(computer), computer, &error))
            << computer << ": " << error.toStdString();
        EXPECT_EQ(nextDatagram(receiver), QByteArray(computer));
    }
}

TEST_F(DebugTransportDatagram, WorksFromAThreadQtDidNotStart)
{
    bool sent = false;
    // The reason is optional: a null error pointer is accepted.
    std::thread worker([&] { sent = transport.sendDatagram(QStringLiteral("127.0.0.1"), "t", nullptr); });
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(nextDatagram(receiver), QByteArray("t"));
}

TEST(DebugTransport, UnresolvableComputerFailsWithAReason)
{
    DebugTransport transport;
    QString error;
    EXPECT_FALSE(transport.sendDatagram(QString(), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed name is not looked up again at once; the answer stays a failure.
    error.clear();
    EXPECT_FALSE(transport.sendDatagram(QString(), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
