#pragma once
// Shared by the version-check program's tests: a raw HTTP server on 127.0.0.1 that answers every
// request with the bytes a test gives (or keeps it waiting), the same behind TLS with a self-signed
// certificate, and the parameter block as the main program builds it.
//
// GUI or main thread of a test only.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <array>
#include <functional>

namespace holvenartest {

/// Serves events until `bedingung` holds or `ms` passed; whether it holds.
inline bool warte(const std::function<bool()>& bedingung, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

/// Answers each request with `antwort` and closes; with an empty answer it keeps the request
/// open (a server that takes its time).
class RohServer : public QObject
{
public:
    explicit RohServer(QByteArray antwort = {}, bool bTls = false)
        : m_antwort(std::move(antwort))
    {
        if (bTls) {
            auto* pTls = new QSslServer(this);
            QSslConfiguration konf = QSslConfiguration::defaultConfiguration();
            konf.setLocalCertificate(QSslCertificate(kZertifikat));
            konf.setPrivateKey(QSslKey(kSchluessel, QSsl::Ec));
            pTls->setSslConfiguration(konf);
            connect(pTls, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_nHandshakes; });
            m_pServer = pTls;
        } else {
            m_pServer = new QTcpServer(this);
        }
        m_pServer->listen(QHostAddress::LocalHost, 0);
        connect(m_pServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* pSocket = m_pServer->nextPendingConnection()) {
                connect(pSocket, &QTcpSocket::readyRead, this, [this, pSocket] { lies(pSocket); });
                connect(pSocket, &QTcpSocket::disconnected, pSocket, &QObject::deleteLater);
            }
        });
    }

    QString basis(const QString& strSchema = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(strSchema).arg(m_pServer->serverPort());
    }
    quint16 port() const { return m_pServer->serverPort(); }
    /// The request lines received, in order ("GET /software/inhalt.txt HTTP/1.1").
    const QStringList& anfragen() const { return m_anfragen; }
    int handshakes() const { return m_nHandshakes; }
    void setzeAntwort(const QByteArray& antwort) { m_antwort = antwort; }
    /// Answers requests for `strPfad` ("/software/Korvinax.exe") with `antwort`; `bOffen` keeps the
    /// connection open after it (a server that stalls in the middle of a body).
    void seite(const QString& strPfad, const QByteArray& antwort, bool bOffen = false)
    {
        m_seiten.insert(strPfad, { antwort, bOffen });
    }

    /// A plain HTTP answer with `nStatus`, `inhalt` and, unless -1, the announced length.
    static QByteArray http(int nStatus, const QByteArray& inhalt, qint64 nLaenge = -2)
    {
        QByteArray kopf = "HTTP/1.1 " + QByteArray::number(nStatus) + (nStatus == 200 ? " OK" : " Not Found")
            + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (nLaenge == -2)
            nLaenge = inhalt.size();
        if (nLaenge >= 0)
            kopf += "Content-Length: " + QByteArray::number(nLaenge) + "\r\n";
        return kopf + "\r\n" + inhalt;
    }

    static constexpr char kZertifikat[] = "-----BEGIN CERTIFICATE-----\n"
                                          "MIIBkDCCATagAwIBAgIUPxE8ervzdv3nauns3hUBRFHxpkIwCgYIKoZIzj0EAwIw\n"
                                          "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxODA0NDAyN1oYDzIxMjYxMTI0\n"
                                          "MDQ0MDI3WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                                          "PQMBBwNCAAQToOeXNpZYmTTN3mtZeq3/bS/vkoBZfF87zyfgsl2WW9SdRTlg5qzn\n"
                                          "uMDR6tWQ7Chy94YvDmKTQ7KpGChEoGBso2QwYjAdBgNVHQ4EFgQUKe6zasdbM1HI\n"
                                          "fKsqoQcSn03Gp+8wHwYDVR0jBBgwFoAUKe6zasdbM1HIfKsqoQcSn03Gp+8wDwYD\n"
                                          "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
                                          "IAPS6vhquZUwqNsY+O+PCXJGTueq1iq72lbHN6ruCkZkAiEA2Xfe/I73pOklqW4t\n"
                                          "A+810nf3B62/f3pr+RyOuswp9hk=\n"
                                          "-----END CERTIFICATE-----\n";
    static constexpr char kSchluessel[] = "-----BEGIN PRIVATE KEY-----\n"
                                          "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgMA7vM/5mkuqWHjOV\n"
                                          "LyiLTxq8+c5ecGgJe+9phst2SkuhRANCAAQToOeXNpZYmTTN3mtZeq3/bS/vkoBZ\n"
                                          "fF87zyfgsl2WW9SdRTlg5qznuMDR6tWQ7Chy94YvDmKTQ7KpGChEoGBs\n"
                                          "-----END PRIVATE KEY-----\n";

private:
    void lies(QTcpSocket* pSocket)
    {
        QByteArray& puffer = m_puffer[pSocket];
        puffer += pSocket->readAll();
        const qsizetype nEnde = puffer.indexOf("\r\n\r\n");
        if (nEnde < 0)
            return;
        const QString zeile = QString::fromLatin1(puffer.left(puffer.indexOf("\r\n")));
        m_anfragen.append(zeile);
        puffer.clear();
        const auto it = m_seiten.constFind(zeile.section(u' ', 1, 1));
        if (it != m_seiten.constEnd()) {
            pSocket->write(it->first);
            if (!it->second)
                pSocket->disconnectFromHost();
            return;
        }
        if (m_antwort.isEmpty())
            return;
        pSocket->write(m_antwort);
        pSocket->disconnectFromHost();
    }

    QTcpServer* m_pServer = nullptr;
    QByteArray m_antwort;
    QStringList m_anfragen;
    QHash<QTcpSocket*, QByteArray> m_puffer;
    QHash<QString, std::pair<QByteArray, bool>> m_seiten;
    int m_nHandshakes = 0;
};

/// `bytes` of a program that carries the version note, with the note's four numbers set to
/// `version`; empty when the note cannot be found.
inline QByteArray mitVersion(QByteArray bytes, const std::array<quint32, 4>& version)
{
    QByteArray kopf(12, '\0');
    qToLittleEndian<quint32>(9, kopf.data());
    qToLittleEndian<quint32>(16, kopf.data() + 4);
    qToLittleEndian<quint32>(1, kopf.data() + 8);
    const qsizetype n = bytes.indexOf(kopf + QByteArray("Korvinax\0\0\0\0", 12));
    if (n < 0)
        return {};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<quint32>(version[i], bytes.data() + n + 24 + 4 * i);
    return bytes;
}

/// A copy of this test program (which carries the version note) with the note's four numbers set
/// to `version`; empty when the note cannot be found.
inline QByteArray programmMitVersion(const std::array<quint32, 4>& version)
{
    QFile f(QCoreApplication::applicationFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return mitVersion(f.readAll(), version);
}

/// The fields of a parameter block as a test writes them.
struct Block
{
    qint32 bDebug = 0;
    QString titel = QStringLiteral("Holvenar");
    QString cmdLine = QStringLiteral("\"/opt/korvinax/korvinax\" ");
    QString version = QStringLiteral("1,0,0,3");
    QString testModule = QStringLiteral("Korvinax.zip");
    QString loadModule = QStringLiteral("Korvinax.exe");
    QString tempPath = QStringLiteral("/run/user/1000/korvinax/Holvenar-abcdef/");
    QString ziel = QStringLiteral("/opt/korvinax/korvinax");

    /// The 2,364 bytes; `nOhneNul` >= 0 fills that field (0 = title ... 6 = target) to its end.
    QByteArray bytes(int nOhneNul = -1) const
    {
        QByteArray block(2364, '\0');
        qToLittleEndian<qint32>(bDebug, block.data());
        const struct
        {
            int offset;
            int zeichen;
            const QString& text;
        } felder[]
            = { { 4, 100, titel }, { 204, 260, cmdLine }, { 724, 100, version }, { 924, 100, testModule },
                  { 1124, 100, loadModule }, { 1324, 260, tempPath }, { 1844, 260, ziel } };
        for (int f = 0; f < 7; ++f) {
            QString text = felder[f].text;
            if (f == nOhneNul)
                text = text.leftJustified(felder[f].zeichen, u'x');
            for (qsizetype i = 0; i < text.size() && i < felder[f].zeichen; ++i)
                qToLittleEndian<quint16>(text.at(i).unicode(), block.data() + felder[f].offset + 2 * i);
        }
        return block;
    }
};

} // namespace holvenartest
