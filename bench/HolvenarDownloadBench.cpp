// The version-check program's download of a new program: 100 MB from an HTTP server on loopback
// into a file, through the download page's own transfer (a QNetworkReply on the GUI thread, the
// file written as the bytes arrive, the displays at most ten times a second), against `curl -o`
// fetching the same address into a file on the same disk. When the content list gives a hash, the
// page sums the bytes as they arrive; that pair runs against `curl -o` followed by `openssl dgst
// -sha256` of the file (the same library's SHA-256 as ours).
//
// The server runs on a thread of its own and sends the file with sendfile, one connection at a
// time: both sides get the same server, and it is not what is measured. Each run writes a fresh
// file; its size and bytes are checked against the served file after the timed runs.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "helpers/holvenar/HolvenarDlg.h"
#include "helpers/holvenar/PageDownload.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroesse = qint64(100) << 20;

// One file under "/software/<name>" on 127.0.0.1, served by a thread of its own.
class DateiServer
{
public:
    explicit DateiServer(QString strDatei)
        : m_strDatei(std::move(strDatei))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse {};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof adresse;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&adresse), len) != 0
            || ::listen(m_fd, 8) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&adresse), &len) != 0)
            return;
        m_nPort = ntohs(adresse.sin_port);
        m_thread = std::thread([this] { laufe(); });
    }
    ~DateiServer()
    {
        m_bEnde = true;
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_nPort; }
    QString basis() const { return u"http://127.0.0.1:%1/"_s.arg(m_nPort); }

private:
    void laufe()
    {
        while (!m_bEnde) {
            const int verbindung = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (verbindung < 0)
                continue;
            beantworte(verbindung);
            ::close(verbindung);
        }
    }
    void beantworte(int verbindung)
    {
        QByteArray anfrage;
        char puffer[4096];
        while (!anfrage.contains("\r\n\r\n")) {
            const ssize_t n = ::read(verbindung, puffer, sizeof puffer);
            if (n <= 0)
                return;
            anfrage.append(puffer, n);
        }
        const int datei = ::open(QFile::encodeName(m_strDatei).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st = {};
        if (datei < 0 || ::fstat(datei, &st) != 0) {
            if (datei >= 0)
                ::close(datei);
            return;
        }
        const QByteArray kopf
            = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(qint64(st.st_size)) + "\r\nConnection: close\r\n\r\n";
        if (::write(verbindung, kopf.constData(), size_t(kopf.size())) == kopf.size()) {
            off_t pos = 0;
            while (pos<st.st_size&& ::sendfile(verbindung, datei, &pos, size_t(st.st_size - pos))> 0) { }
        }
        ::close(datei);
    }

    QString m_strDatei;
    int m_fd = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bEnde { false };
    std::thread m_thread;
};

struct Umgebung
{
    QTemporaryDir ordner;
    QString strQuelle;
    QByteArray hash;
    std::unique_ptr<DateiServer> server;

    Umgebung()
    {
        // Random bytes: nothing on the way can shorten them.
        strQuelle = ordner.filePath(u"Korvinax.exe"_s);
        QFile datei(strQuelle);
        QByteArray block(1 << 20, Qt::Uninitialized);
        QCryptographicHash h(QCryptographicHash::Sha256);
        if (datei.open(QIODevice::WriteOnly)) {
            QRandomGenerator zufall(104);
            for (qint64 n = 0; n < kGroesse; n += block.size()) {
                zufall.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
                datei.write(block);
                h.addData(block);
            }
        }
        hash = h.result();
        server = std::make_unique<DateiServer>(strQuelle);
    }
    QString ziel(const char* name) const { return ordner.filePath(QString::fromLatin1(name)); }
    bool gleich(const QString& strDatei) const
    {
        QFile datei(strDatei);
        if (!datei.open(QIODevice::ReadOnly) || datei.size() != kGroesse)
            return false;
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&datei);
        return h.result() == hash;
    }
};

Umgebung& umgebung()
{
    static Umgebung u;
    return u;
}

void BM_download_ours(benchmark::State& state, bool bSummieren)
{
    Umgebung& u = umgebung();
    CHolvenarDlg::Anschluss a;
    a.komm.nParentPid = 0;
    a.strServer = u.server->basis();
    CHolvenarDlg dlg(a);
    CPageDownload& seite = *dlg.Download();
    const QString strZiel = u.ziel("ours.bin");
    int nErgebnis = 0;
    for (auto _ : state) {
        QEventLoop schleife;
        nErgebnis = 0;
        seite.Download(
            u"Korvinax.exe"_s, strZiel,
            [&](int r) {
                nErgebnis = r;
                schleife.quit();
            },
            bSummieren);
        schleife.exec();
        if (nErgebnis != CPageDownload::FERTIG)
            break;
    }
    if (CheckEqual(state, nErgebnis, CPageDownload::FERTIG, "download result")
        && Check(
            state, u.gleich(strZiel) && !Planted("count"), "the downloaded file differs from the served one")
        && bSummieren)
        Check(state, seite.DateiSumme() == std::optional(u.hash), "the sum differs from the served file's");
    state.SetBytesProcessed(state.iterations() * kGroesse);
    QFile::remove(strZiel);
}

void BM_download_reference(benchmark::State& state, bool bSummieren)
{
    Umgebung& u = umgebung();
    const QString strCurl = QStandardPaths::findExecutable(u"curl"_s);
    if (strCurl.isEmpty()) {
        state.SkipWithError("curl is missing (package curl)");
        return;
    }
    const QString strZiel = u.ziel("curl.bin");
    const QString strUrl = u.server->basis() + u"software/Korvinax.exe"_s;
    const QString strSha = QStandardPaths::findExecutable(u"openssl"_s);
    if (bSummieren && strSha.isEmpty()) {
        state.SkipWithError("openssl is missing (package openssl)");
        return;
    }
    auto laeuft = [](QProcess& p) {
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    bool bOk = true;
    QByteArray summe;
    for (auto _ : state) {
        QProcess curl;
        curl.start(strCurl, { u"-s"_s, u"-f"_s, u"-o"_s, strZiel, strUrl });
        bOk = laeuft(curl);
        if (bOk && bSummieren) {
            QProcess sha;
            sha.start(strSha, { u"dgst"_s, u"-sha256"_s, u"-r"_s, strZiel });
            bOk = laeuft(sha);
            summe = QByteArray::fromHex(sha.readAllStandardOutput().left(64));
        }
        if (!bOk)
            break;
    }
    if (Check(state, bOk, "curl failed")
        && Check(state, u.gleich(strZiel), "curl's file differs from the served one") && bSummieren)
        Check(state, summe == u.hash, "openssl's sum differs from the served file's");
    state.SetBytesProcessed(state.iterations() * kGroesse);
    QFile::remove(strZiel);
}

} // namespace

BENCHMARK_CAPTURE(BM_download_ours, plain, false)
    ->Name("download_100mb/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_download_reference, plain, false)
    ->Name("download_100mb/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_download_ours, summed, true)
    ->Name("download_100mb_sha256/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_download_reference, summed, true)
    ->Name("download_100mb_sha256/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
