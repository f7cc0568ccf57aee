// A stand-in for the version-check program, for the hand-off tests. It is started without
// arguments, finds its parent's server from KORVINAX_PID ("<helper folder>/
// KOMMUNIKATIONSFENSTER_PARENT-<pid>", the helper folder being the one above its own folder) and
// does what KORVINAX_TEST_HOLVENAR lists, comma-separated:
//   block       wait up to 3 s for frame 1 and save its data beside the protocol (".commdata")
//   schliessen  send frame 3
//   pfad        send frame 2 with its own file
// Each step is appended as a line to the file named by KORVINAX_TEST_PROTOKOLL.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalSocket>

namespace {

void protokoll(const QString& zeile)
{
    QFile out(qEnvironmentVariable("KORVINAX_TEST_PROTOKOLL"));
    if (out.fileName().isEmpty() || !out.open(QIODevice::Append))
        return;
    out.write(zeile.toUtf8() + '\n');
}

QByteArray rahmen(quint32 code, const QByteArray& daten)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(code, frame.data());
    qToLittleEndian<quint32>(quint32(daten.size()), frame.data() + 4);
    return frame + daten;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString ordner = QFileInfo(QFileInfo(self).absolutePath()).absolutePath();
    const QString server
        = ordner + QStringLiteral("/KOMMUNIKATIONSFENSTER_PARENT-") + qEnvironmentVariable("KORVINAX_PID");
    protokoll(QStringLiteral("gestartet %1 args=%2").arg(self).arg(argc - 1));

    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(3000)) {
        protokoll(QStringLiteral("keine Verbindung"));
        return 1;
    }
    protokoll(QStringLiteral("verbunden"));
    for (const QString& schritt :
        qEnvironmentVariable("KORVINAX_TEST_HOLVENAR").split(u',', Qt::SkipEmptyParts)) {
        if (schritt == u"block") {
            QByteArray daten;
            while (daten.size() < 8
                || daten.size() < 8 + qsizetype(qFromLittleEndian<quint32>(daten.constData() + 4))) {
                if (!socket.waitForReadyRead(3000))
                    break;
                daten += socket.readAll();
            }
            if (daten.size() < 8) {
                protokoll(QStringLiteral("kein Block"));
                continue;
            }
            QFile block(qEnvironmentVariable("KORVINAX_TEST_PROTOKOLL") + QStringLiteral(".commdata"));
            if (block.open(QIODevice::WriteOnly))
                block.write(daten.mid(8));
            protokoll(QStringLiteral("Block %1 mit %2 Bytes")
                          .arg(qFromLittleEndian<quint32>(daten.constData()))
                          .arg(daten.size() - 8));
        } else if (schritt == u"schliessen") {
            socket.write(rahmen(3, {}));
            socket.waitForBytesWritten(3000);
            protokoll(QStringLiteral("schliessen gesendet"));
        } else if (schritt == u"pfad") {
            QByteArray daten;
            for (QChar c : self + QChar(0)) {
                char zwei[2];
                qToLittleEndian<quint16>(c.unicode(), zwei);
                daten.append(zwei, 2);
            }
            socket.write(rahmen(2, daten));
            socket.waitForBytesWritten(3000);
            protokoll(QStringLiteral("pfad gesendet"));
        }
    }
    // Give the program time to read before the connection closes.
    QThread::msleep(200);
    socket.disconnectFromServer();
    protokoll(QStringLiteral("fertig"));
    return 0;
}
