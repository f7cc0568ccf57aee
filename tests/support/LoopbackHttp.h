#pragma once
// A small HTTP server on 127.0.0.1 for tests that let a browser load what the program wrote: it
// serves the files below one folder and extra pages the test hands it (GET and HEAD only; every
// other path gives 404). It runs on the thread that made it, so that thread must serve events
// while the browser works (LaufeBis).
//
// GUI or main thread of a test only.

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

class LoopbackHttp : public QObject
{
public:
    /// Serves the files below `strOrdner`.
    explicit LoopbackHttp(QString strOrdner)
        : m_strOrdner(QDir::cleanPath(std::move(strOrdner)))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pSocket = m_server.nextPendingConnection()) {
                connect(pSocket, &QTcpSocket::readyRead, pSocket, [this, pSocket] { Antworten(pSocket); });
                connect(pSocket, &QTcpSocket::disconnected, this, [this, pSocket] {
                    m_puffer.remove(pSocket);
                    pSocket->deleteLater();
                });
            }
        });
    }

    ~LoopbackHttp() override
    {
        // A connection still open (a client that keeps it alive) is closed with the server below,
        // after this object's own members are gone: it must not reach them any more.
        for (QTcpSocket* pSocket : m_server.findChildren<QTcpSocket*>())
            pSocket->disconnect(this);
    }

    bool laeuft() const { return m_server.isListening(); }
    /// "http://127.0.0.1:<port>/" + `strPfad`.
    QString url(const QString& strPfad = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()) + strPfad;
    }
    /// Serves `inhalt` under `/strPfad` with `strTyp`.
    void seite(const QString& strPfad, const QByteArray& inhalt, const QByteArray& strTyp = "text/html")
    {
        m_seiten.insert(u'/' + strPfad, { inhalt, strTyp });
    }
    /// The paths asked for, in order.
    const QStringList& anfragen() const { return m_anfragen; }

private:
    static QByteArray Typ(const QString& strPfad)
    {
        const QString strExt = QFileInfo(strPfad).suffix().toLower();
        if (strExt == u"htm" || strExt == u"html")
            return "text/html";
        if (strExt == u"jpg" || strExt == u"jpeg")
            return "image/jpeg";
        if (strExt == u"png")
            return "image/png";
        return "application/octet-stream";
    }

    void Antworten(QTcpSocket* pSocket)
    {
        QByteArray& puffer = m_puffer[pSocket];
        puffer += pSocket->readAll();
        const qsizetype nEnde = puffer.indexOf("\r\n\r\n");
        if (nEnde < 0)
            return;
        const QList<QByteArray> zeile = puffer.left(puffer.indexOf("\r\n")).split(' ');
        puffer.remove(0, nEnde + 4);
        const QByteArray methode = zeile.value(0);
        const QString strPfad = QUrl::fromPercentEncoding(zeile.value(1).split('?').value(0));
        m_anfragen.append(strPfad);
        QByteArray inhalt;
        QByteArray typ;
        int nStatus = 404;
        if (auto it = m_seiten.constFind(strPfad); it != m_seiten.constEnd()) {
            inhalt = it->first;
            typ = it->second;
            nStatus = 200;
        } else {
            const QString strDatei = QDir::cleanPath(m_strOrdner + strPfad);
            QFile datei(strDatei);
            if (strDatei.startsWith(m_strOrdner + u'/') && QFileInfo(strDatei).isFile()
                && datei.open(QIODevice::ReadOnly)) {
                inhalt = datei.readAll();
                typ = Typ(strDatei);
                nStatus = 200;
            }
        }
        QByteArray antwort = "HTTP/1.1 " + QByteArray::number(nStatus)
            + (nStatus == 200 ? " OK" : " Not Found")
            + "\r\nContent-Type: " + (typ.isEmpty() ? QByteArray("text/plain") : typ) + "\r\nContent-Length: "
            + QByteArray::number(inhalt.size()) + "\r\nConnection: keep-alive\r\n\r\n";
        if (methode != "HEAD")
            antwort += inhalt;
        pSocket->write(antwort);
        if (!puffer.isEmpty())
            QTimer::singleShot(0, pSocket, [this, pSocket] { Antworten(pSocket); });
    }

    QString m_strOrdner;
    QTcpServer m_server;
    QMap<QString, std::pair<QByteArray, QByteArray>> m_seiten;
    QMap<QTcpSocket*, QByteArray> m_puffer;
    QStringList m_anfragen;
};
