/*
 * Runs the program's side of an update: it starts a helper process, passes it one parameter block
 * over a local socket and carries out what comes back. CreateMyWindow has to succeed first;
 * StarteUpdate then records the started process in m_kinder, and neueVerbindungen matches a
 * connecting peer to that record by process id. Incoming bytes go to lies, which cuts them into
 * frames for bearbeite, and a path to delete goes on to nimmHelferpfad. Failed deletions wait in
 * m_loeschauftraege, where loescheWeiter retries them on the timer. Signals tell listeners about
 * handled frames, sent blocks and finished deletions.
 */
#include "shell/update/MyCommWndParent.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/UiServices.h"
#include "core/util/UtilPfad.h"
#include "platform/files/HelferOrdner.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/update/CommData.h"
#include "shell/update/Update.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QtEndian>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QWidget>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts the 8-byte header, code then data size, in front of the data. The size does not count the
// header: a block of 2,364 bytes becomes a frame of 2,372.
QByteArray rahmen(quint32 nCode, const QByteArray& daten)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(nCode, frame.data());
    qToLittleEndian<quint32>(quint32(daten.size()), frame.data() + 4);
    return frame + daten;
}

} // namespace

CMyCommWndParent::CMyCommWndParent(QObject* pParent)
    : CMyCommWndParent(Anschluss(), pParent)
{
}

CMyCommWndParent::CMyCommWndParent(Anschluss anschluss, QObject* pParent)
    : QObject(pParent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(QLatin1String(kServerName));
    // Only the interval is set here; the timer starts when a first deletion has failed. A negative
    // pause counts as 0.
    m_loeschTimer.setInterval(qMax(0, m_anschluss.nLoeschPauseMs));
    connect(&m_loeschTimer, &QTimer::timeout, this, &CMyCommWndParent::loescheWeiter);
}

CMyCommWndParent::~CMyCommWndParent()
{
    // Pending deletions end here with the window; the server removes its socket file.
    m_loeschTimer.stop();
    // The sockets die with the server and say so; nobody here listens any more.
    for (auto it = m_verbindungen.cbegin(); it != m_verbindungen.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_verbindungen.clear();
    if (m_pServer)
        m_pServer->close();
    m_pServer.reset();
}

QString CMyCommWndParent::helferOrdner() const
{
    return m_anschluss.strHelferOrdner.isEmpty() ? HelferOrdner::Standardpfad() : m_anschluss.strHelferOrdner;
}

QString CMyCommWndParent::updateServer() const
{
    QString strServer = m_anschluss.strUpdateServer.isEmpty()
        ? CIniFile::GetProgramString(SettingsKeys::UPDATE::Server)
        : m_anschluss.strUpdateServer;
    // Trimming comes before the test, so a setting of blanks alone also falls back to the default
    // address.
    strServer = strServer.trimmed();
    return strServer.isEmpty() ? QString::fromUtf8(SettingsKeys::UPDATE::Server.defaultValue) : strServer;
}

uid_t CMyCommWndParent::peerUid() const
{
    // uid_t(-1) marks "not set"; 0 could not serve for that, because it is a real user id.
    return m_anschluss.peerUid == uid_t(-1) ? ::geteuid() : m_anschluss.peerUid;
}

QString CMyCommWndParent::ServerPfad(const QString& strHelferOrdner, qint64 nPid)
{
    return strHelferOrdner + QLatin1Char('/') + QLatin1String(kServerName) + QLatin1Char('-')
        + QString::number(nPid);
}

QString CMyCommWndParent::ServerPfad() const
{
    return m_pServer ? m_pServer->fullServerName() : QString();
}

bool CMyCommWndParent::IsCreated() const
{
    return m_pServer && m_pServer->isListening();
}

void CMyCommWndParent::meldung(const QString& strText) const
{
    if (m_anschluss.meldung) {
        m_anschluss.meldung(strText);
        return;
    }
    if (CRueckmeldung* pFeedback = UiServices::current().feedback)
        pFeedback->ShowFehler(strText);
}

bool CMyCommWndParent::CreateMyWindow(QWidget* pParent)
{
    // Held in a QPointer, so it turns null when the window is destroyed, and bearbeite then
    // refuses a close request.
    m_pParentWnd = pParent;
    HelferOrdner ordner(helferOrdner());
    if (!ordner.Oeffne(true)) {
        DEBUG_MELDUNG("Kommunikation: kein privater Ordner (%s)", qUtf8Printable(ordner.Fehler()));
        return false;
    }
    const QString pfad = ServerPfad(ordner.Pfad(), QCoreApplication::applicationPid());
    // A socket left by a process of this id that died; the folder is ours alone, so nothing
    // else can lie at this name.
    const QByteArray native = QFile::encodeName(pfad);
    struct stat st = {};
    // lstat looks at the name itself and does not follow a link. Only a socket of this user is
    // removed; anything else stays, and listen then has to cope with the name being taken.
    if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(native.constData());
    // The server moves into m_pServer only once it listens, so a failed attempt leaves the member
    // as it was.
    auto server = std::make_unique<QLocalServer>();
    if (!server->listen(pfad)) {
        DEBUG_MELDUNG("Kommunikation: \"%s\" kann nicht geöffnet werden: %s", qUtf8Printable(pfad),
            qUtf8Printable(server->errorString()));
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &CMyCommWndParent::neueVerbindungen);
    m_pServer = std::move(server);
    return true;
}

bool CMyCommWndParent::StarteUpdate(const QString& strTestModule, const QString& strLoadModule, int nNummer,
    const QString& strCmdLine, const QString& strVersion, const QString& strTitel, const QString& strTyp,
    const QString& strHelferPfad)
{
    // 1.
    if (!IsCreated()) {
        meldung(StringTable::load(Res::IDS_ERST_CREATEMYWINDOW));
        return false;
    }

    // 2. A fresh private folder for this run; no fallback to a shared one.
    const HelferOrdner ordner(helferOrdner());
    const QString strOrdner = ordner.ErzeugeUnterordner(QLatin1String(kHelferPraefix));
    if (strOrdner.isEmpty()) {
        DEBUG_MELDUNG("Holvenar: kein privater Ordner");
        meldung(StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH));
        return false;
    }
    const QString strGeschrieben = strOrdner + QLatin1Char('/') + QLatin1String(kHelferName);
    bool bGeschrieben = false;
    // Undoes this run's traces on every failure path below. It captures bGeschrieben by reference
    // and so sees the value at the time of the call: the file is deleted only if this call created
    // it. The file goes before its folder, which can be removed only when empty.
    auto aufraeumen = [&] {
        if (bGeschrieben)
            ordner.LoescheHelferdatei(
                strGeschrieben, QLatin1String(kHelferPraefix), QLatin1String(kHelferName));
        ordner.EntferneHelferordner(strGeschrieben, QLatin1String(kHelferPraefix));
    };

    // 3. The program: given, or written from the resource.
    QString strProgramm = strHelferPfad;
    // Null, not empty, asks for the resource; an empty but non-null path counts as given and is
    // used as the program.
    if (strProgramm.isNull()) {
        const QByteArray bytes = m_anschluss.ressource ? m_anschluss.ressource(nNummer, strTyp)
                                                       : CUpdate::HelferRessource(nNummer, strTyp);
        if (bytes.isEmpty()) {
            // A build without the helper program: the command says so instead of doing nothing.
            DEBUG_MELDUNG("Holvenar: Die Ressource %d \"%s\" fehlt", nNummer, qUtf8Printable(strTyp));
            aufraeumen();
            meldung(StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH));
            return false;
        }
        const HelferOrdner unter(strOrdner);
        // The mode gives the owner the execute right, without which the start below would fail.
        const int fd = unter.ErzeugeDatei(QLatin1String(kHelferName), 0700);
        QFile datei;
        bGeschrieben = fd >= 0;
        bool bOk = bGeschrieben && datei.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        // QFile takes over the descriptor only when open succeeds; until then it has to be closed
        // by hand.
        if (!bOk && fd >= 0)
            ::close(fd);
        // write may only fill QFile's buffer, so a full disk can show up as late as flush. Both
        // must succeed before the program counts as written.
        bOk = bOk && datei.write(bytes) == bytes.size() && datei.flush();
        // Read before close, which can reset the file's error text.
        const QString strFehler = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : datei.errorString();
        // Closed before the start, since Linux refuses to execute a file that is still open for
        // writing.
        datei.close();
        if (!bOk) {
            // A half-written program is never started.
            aufraeumen();
            meldung(StringTable::format(Res::IDS_DATEI_SCHREIBFEHLER, { strGeschrieben, strFehler }));
            return false;
        }
        strProgramm = strGeschrieben;
    }

    // 6. (before the start, so that a block that cannot be built starts nothing)
    const QString strOwn = m_anschluss.strProgramm.isEmpty() ? QCoreApplication::applicationFilePath()
                                                             : m_anschluss.strProgramm;
    CommData data;
    data.strFenstertitel = strTitel;
    data.strTestModule = strTestModule;
    data.strLoadModule = strLoadModule;
    data.strTempPath = strOrdner + QLatin1Char('/');
    data.strZielPathFile = strOwn;
    if (strVersion.isNull()) {
        quint32 ms = 0;
        quint32 ls = 0;
        // Each number packs two 16-bit parts, the high one first: ms 0x00020005 and ls 0x0001000C
        // give "2,5,1,12". If the file has no version, the text stays empty.
        if (CUtilPfad::GetFileVersionNumbers(ms, ls, strOwn))
            data.strTestVersion
                = QStringLiteral("%1,%2,%3,%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    } else {
        data.strTestVersion = strVersion;
    }
    // The quotes keep a program path with spaces together as one argument. An empty but non-null
    // strCmdLine is passed on as it is.
    data.strCmdLine = strCmdLine.isNull() ? QStringLiteral("\"%1\" %2").arg(strOwn, m_anschluss.strArgumente)
                                          : strCmdLine;
    QString strZuLang;
    const std::optional<QByteArray> block = data.Bytes(&strZuLang);
    if (!block) {
        aufraeumen();
        meldung(StringTable::format(Res::IDS_HOLVENAR_PFAD_ZU_LANG, { strZuLang }));
        return false;
    }

    // 4./5. The start: no arguments; our id tells it whose server to find.
    QProcess prozess;
    prozess.setProgram(strProgramm);
    // Starts from a copy of the current environment, because setProcessEnvironment replaces the
    // whole set and the helper would otherwise get just the two variables added here.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QLatin1String(kPidVariable), QString::number(QCoreApplication::applicationPid()));
    umgebung.insert(QLatin1String(kServerVariable), updateServer());
    prozess.setProcessEnvironment(umgebung);
    qint64 pid = 0;
    // Detached, so the helper goes on running after this program has ended, which it must do to
    // replace the program file.
    if (!prozess.startDetached(&pid) || pid <= 0) {
        aufraeumen();
        meldung(StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH));
        return false;
    }
    DEBUG_MELDUNG("Holvenar \"%s\" gestartet (Prozess %lld)", qUtf8Printable(strProgramm), pid);

    // 7. The block goes out when this process connects.
    m_dwProcessIdChild = pid;
    m_commData = *block;
    // The time limit counts from here, after the start. Records are not removed from m_kinder, so
    // a helper that already has its block is still recognised when it later asks for the close.
    // Each run adds its own record, and a second start leaves the first helper's block untouched.
    Kind kind;
    kind.pid = pid;
    kind.block = *block;
    kind.frist = QDeadlineTimer(m_anschluss.nVerbindungMs);
    m_kinder.append(kind);
    return true;
}

void CMyCommWndParent::neueVerbindungen()
{
    // Takes every connection that is waiting, not just one per signal.
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        ucred cred {};
        socklen_t len = sizeof cred;
        // The kernel supplies the peer's process and user id, so neither rests on anything the
        // peer writes.
        const bool bOk
            = ::getsockopt(int(pSocket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0
            && len == sizeof cred && cred.uid == peerUid();
        if (!bOk) {
            DEBUG_MELDUNG("Kommunikation: Verbindung eines fremden Benutzers abgewiesen");
            pSocket->abort();
            // The disconnected handler that normally frees a socket is not connected yet, so a
            // refused one is released here.
            pSocket->deleteLater();
            emit nachrichtBearbeitet(0, false);
            continue;
        }
        // The entry must exist before lies runs for this socket, because lies ignores sockets it
        // cannot find in the map.
        m_verbindungen.insert(pSocket, Verbindung { cred.pid, QByteArray() });
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { lies(pSocket); });
        connect(pSocket, &QLocalSocket::disconnected, this, [this, pSocket] {
            m_verbindungen.remove(pSocket);
            pSocket->deleteLater();
        });
        for (Kind& kind : m_kinder) {
            if (kind.pid != cred.pid || kind.bGesendet)
                continue;
            kind.bGesendet = true; // late or not, this helper gets no second chance
            if (kind.frist.hasExpired()) {
                DEBUG_MELDUNG("Holvenar %lld hat sich zu spät gemeldet", kind.pid);
                // Only the block is withheld. The connection stays open, and later frames from
                // this helper are still handled.
                break;
            }
            pSocket->write(rahmen(CODE_COMMDATA, kind.block));
            emit blockGesendet(kind.pid);
            break;
        }
        // Bytes that came in before readyRead was connected raise no signal of their own here, so
        // they are read at once.
        if (pSocket->bytesAvailable() > 0)
            lies(pSocket);
    }
}

void CMyCommWndParent::lies(QLocalSocket* pSocket)
{
    auto it = m_verbindungen.find(pSocket);
    if (it == m_verbindungen.end())
        return;
    it->puffer += pSocket->readAll();
    // The socket delivers a stream, so one read may hold part of a frame or several. An
    // 11-character path, for example, takes 24 data bytes and makes a 32-byte frame; with 20 bytes
    // buffered the loop waits, with 40 it handles the frame and keeps 8.
    while (it->puffer.size() >= 8) {
        const quint32 nCode = qFromLittleEndian<quint32>(it->puffer.constData());
        const quint32 nGroesse = qFromLittleEndian<quint32>(it->puffer.constData() + 4);
        if (nGroesse > quint32(kMaxDaten)) {
            DEBUG_MELDUNG("Kommunikation: Nachricht %u mit %u Bytes verworfen", nCode, nGroesse);
            // Erased before abort, because abort can emit disconnected, whose handler removes the
            // same key and would leave this iterator dangling. That handler still schedules the
            // socket's deletion.
            m_verbindungen.erase(it);
            pSocket->abort();
            emit nachrichtBearbeitet(nCode, false);
            return;
        }
        if (it->puffer.size() < 8 + qsizetype(nGroesse))
            return;
        const QByteArray daten = it->puffer.mid(8, nGroesse);
        it->puffer.remove(0, 8 + nGroesse);
        const qint64 pid = it->pid;
        bearbeite(pid, nCode, daten);
        // Handling a frame emits signals, and a connected slot may drop this connection or change
        // the map. The iterator is therefore looked up afresh, and pid and data were copied out
        // beforehand.
        it = m_verbindungen.find(pSocket);
        if (it == m_verbindungen.end())
            return;
    }
}

// Acts on one complete frame and reports through nachrichtBearbeitet whether it was accepted.
// CODE_COMMDATA only travels towards the helper, so receiving it ends in the default branch as
// refused.
void CMyCommWndParent::bearbeite(qint64 nPid, quint32 nCode, const QByteArray& daten)
{
    switch (nCode) {
    case CODE_HELFERPFAD:
        nimmHelferpfad(daten);
        return;
    case CODE_SCHLIESSEN: {
        const bool bUnserKind = std::any_of(
            m_kinder.cbegin(), m_kinder.cend(), [nPid](const Kind& kind) { return kind.pid == nPid; });
        // A close request must come from a recorded helper process, carry no data and find the
        // window still alive.
        if (!bUnserKind || daten.size() != 0 || !m_pParentWnd) {
            DEBUG_MELDUNG("Kommunikation: Schließen von Prozess %lld ignoriert", nPid);
            emit nachrichtBearbeitet(nCode, false);
            return;
        }
        // Posted, as a close request of the window system: the frame's close handling stores
        // pending edits or refuses during a long operation.
        QMetaObject::invokeMethod(m_pParentWnd.data(), &QWidget::close, Qt::QueuedConnection);
        emit nachrichtBearbeitet(nCode, true);
        return;
    }
    default:
        emit nachrichtBearbeitet(nCode, false);
        return;
    }
}

void CMyCommWndParent::nimmHelferpfad(const QByteArray& daten)
{
    // UTF-16 with exactly one NUL, at the end.
    const qsizetype n = daten.size() / 2;
    // Four bytes are the least: one character and the NUL.
    bool bOk = daten.size() >= 4 && daten.size() % 2 == 0;
    QString pfad;
    if (bOk) {
        pfad.resize(n - 1);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = qFromLittleEndian<quint16>(daten.constData() + 2 * i);
            // The unit must be zero exactly at the last position. For "AB" there are 6 bytes and n
            // is 3: units 0 and 1 must not be zero and unit 2 must be. A NUL in the middle or a
            // missing one at the end both fail.
            if ((c == 0) != (i == n - 1)) {
                bOk = false;
                break;
            }
            if (i < n - 1)
                pfad[i] = QChar(c);
        }
    }
    if (!bOk) {
        DEBUG_MELDUNG("Kommunikation: Pfad des Hilfsprogramms unlesbar (%lld Bytes)", qint64(daten.size()));
        emit nachrichtBearbeitet(CODE_HELFERPFAD, false);
        return;
    }
    const HelferOrdner ordner(helferOrdner());
    const HelferOrdner::Loeschen ergebnis
        = ordner.LoescheHelferdatei(pfad, QLatin1String(kHelferPraefix), QLatin1String(kHelferName));
    switch (ergebnis) {
    case HelferOrdner::Loeschen::Abgelehnt:
    case HelferOrdner::Loeschen::Fehlt:
        DEBUG_MELDUNG("Kommunikation: \"%s\" wird nicht gelöscht", qUtf8Printable(pfad));
        emit nachrichtBearbeitet(CODE_HELFERPFAD, false);
        return;
    case HelferOrdner::Loeschen::Geloescht: {
        m_strHelferPfad = pfad;
        const bool bOrdner = ordner.EntferneHelferordner(pfad, QLatin1String(kHelferPraefix));
        emit nachrichtBearbeitet(CODE_HELFERPFAD, true);
        emit helferEntfernt(pfad, true, bOrdner);
        return;
    }
    // The attempt just made counts as the first. The frame is reported as accepted although the
    // file still exists; helferEntfernt follows from loescheWeiter once the matter is settled.
    // With the defaults, 99 further tries at 100 ms give up after about 9.9 seconds.
    case HelferOrdner::Loeschen::Fehlgeschlagen:
        m_strHelferPfad = pfad;
        m_loeschauftraege.append(Loeschauftrag { pfad, 1 });
        if (!m_loeschTimer.isActive())
            m_loeschTimer.start();
        emit nachrichtBearbeitet(CODE_HELFERPFAD, true);
        return;
    }
}

void CMyCommWndParent::loescheWeiter()
{
    const HelferOrdner ordner(helferOrdner());
    // No increment in the loop head: removing an order moves the next one to index i, and stepping
    // on would skip it.
    for (qsizetype i = 0; i < m_loeschauftraege.size();) {
        Loeschauftrag& auftrag = m_loeschauftraege[i];
        const HelferOrdner::Loeschen ergebnis = ordner.LoescheHelferdatei(
            auftrag.pfad, QLatin1String(kHelferPraefix), QLatin1String(kHelferName));
        ++auftrag.nVersuche;
        // Any result but Fehlgeschlagen ends the order, so a file that has meanwhile vanished is
        // not tried again.
        const bool bFertig = ergebnis != HelferOrdner::Loeschen::Fehlgeschlagen
            || auftrag.nVersuche >= m_anschluss.nLoeschVersuche;
        if (!bFertig) {
            ++i;
            continue;
        }
        // Copied first, because removeAt invalidates the reference auftrag.
        const QString pfad = auftrag.pfad;
        m_loeschauftraege.removeAt(i);
        const bool bOrdner = ordner.EntferneHelferordner(pfad, QLatin1String(kHelferPraefix));
        emit helferEntfernt(pfad, ergebnis == HelferOrdner::Loeschen::Geloescht, bOrdner);
    }
    // nimmHelferpfad starts the timer again when a new order comes in.
    if (m_loeschauftraege.isEmpty())
        m_loeschTimer.stop();
}
