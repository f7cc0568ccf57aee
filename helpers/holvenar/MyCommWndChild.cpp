/*
 * Holds one local socket to the main program and turns its frames into calls on the dialog.
 * CreateMyWindow starts verbinde, which retries on a timer, checks the peer's user and process and
 * only then makes the socket m_pSocket; from there readyRead feeds m_leser and each frame goes to
 * OnCopyData. A valid block lands in m_commData and queues the version test. When the program is
 * replaced, WaitParentEnd has to come before CreateNewProcess, because it works on the recorded
 * pid, which CreateNewProcess overwrites with that of the new process.
 */
#include "helpers/holvenar/MyCommWndChild.h"

#include "helpers/holvenar/HolvenarDlg.h"
#include "platform/ipc/ProzessEnde.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QProcess>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalSocket>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(holvenarLog, "korvinax.holvenar")
}

CMyCommWndChild::CMyCommWndChild()
    : CMyCommWndChild(Anschluss())
{
}

CMyCommWndChild::CMyCommWndChild(Anschluss anschluss, QObject* pParent)
    : QObject(pParent)
    , m_anschluss(std::move(anschluss))
{
    if (m_anschluss.strModulPfad.isEmpty())
        m_anschluss.strModulPfad = QCoreApplication::applicationFilePath();
    // Needs the module path filled in just before. For "/a/Holvenar-x/Holvenar" the inner
    // QFileInfo gives "/a/Holvenar-x" and the outer one "/a".
    if (m_anschluss.strHelferOrdner.isEmpty())
        m_anschluss.strHelferOrdner
            = QFileInfo(QFileInfo(m_anschluss.strModulPfad).absolutePath()).absolutePath();
    // A negative pid asks for the environment variable; a value that is no positive number becomes
    // 0, which CreateMyWindow takes as no main program.
    if (m_anschluss.nParentPid < 0) {
        bool bOk = false;
        const qint64 pid = qEnvironmentVariable(kPidVariable).toLongLong(&bOk);
        m_anschluss.nParentPid = bOk && pid > 0 ? pid : 0;
    }
}

CMyCommWndChild::~CMyCommWndChild()
{
    if (m_pSocket) {
        // Disconnected first, because closing a connected socket while deleting it can emit
        // signals, and the handlers would then reach into an object that is being destroyed.
        m_pSocket->disconnect(this);
        delete m_pSocket.data();
    }
}

QString CMyCommWndChild::ServerPfad(const QString& strHelferOrdner, qint64 nPid)
{
    return strHelferOrdner + u'/' + QLatin1String(kServerName) + u'-' + QString::number(nPid);
}

uid_t CMyCommWndChild::peerUid() const
{
    return m_anschluss.peerUid == uid_t(-1) ? ::geteuid() : m_anschluss.peerUid;
}

bool CMyCommWndChild::IstVerbunden() const
{
    return m_pSocket && m_pSocket->state() == QLocalSocket::ConnectedState;
}

void CMyCommWndChild::spur(const QString& strZeile)
{
    m_spur.append(strZeile);
    qCDebug(holvenarLog).noquote() << strZeile;
}

void CMyCommWndChild::CreateMyWindow(CHolvenarDlg* pOwner)
{
    m_pOwner = pOwner;
    if (m_anschluss.nParentPid <= 0) {
        spur(u"Kein Hauptprogramm bekannt (%1 fehlt)"_s.arg(QLatin1String(kPidVariable)));
        return;
    }
    verbinde(ServerPfad(m_anschluss.strHelferOrdner, m_anschluss.nParentPid), m_anschluss.nParentPid,
        m_anschluss.nVersuche, {});
}

// One call is one try with a socket of its own. It ends in aufgeben or in the accepted branch, and
// the shared erledigt flag lets just the first of them act. With the defaults of 100 tries and 100
// ms the pauses add up to about 9.9 s.
void CMyCommWndChild::verbinde(
    const QString& strServer, qint64 nPid, int nVersuche, std::function<void(bool)> fertig)
{
    auto* pSocket = new QLocalSocket(this);
    auto erledigt = std::make_shared<bool>(false);
    auto aufgeben = [this, pSocket, erledigt, strServer, nPid, nVersuche, fertig](
                        const QString& strGrund, bool bNochmal) {
        if (*erledigt)
            return;
        *erledigt = true;
        // Silenced before the abort, which can emit signals itself, and freed with deleteLater
        // because this runs inside one of the socket's own signals.
        pSocket->disconnect(this);
        pSocket->abort();
        pSocket->deleteLater();
        // A failed connection is tried again, as the server may not be listening yet; a refused
        // peer is final. The caller's fertig hears nothing of the tries in between.
        if (bNochmal && nVersuche > 1) {
            QTimer::singleShot(
                qMax(0, m_anschluss.nPauseMs), this, [this, strServer, nPid, nVersuche, fertig] {
                    verbinde(strServer, nPid, nVersuche - 1, fertig);
                });
            return;
        }
        spur(strGrund);
        emit abgewiesen(strGrund);
        if (fertig)
            fertig(false);
    };
    connect(pSocket, &QLocalSocket::errorOccurred, this, [pSocket, strServer, aufgeben] {
        aufgeben(u"Keine Verbindung zu \"%1\": %2"_s.arg(strServer, pSocket->errorString()), true);
    });
    connect(pSocket, &QLocalSocket::connected, this,
        [this, pSocket, erledigt, strServer, nPid, aufgeben, fertig] {
            // Only the main program that started this run (or the one it restarted), as this user.
            ucred cred {};
            socklen_t len = sizeof cred;
            // SO_PEERCRED returns the identity the kernel recorded for the listening process, so
            // the check does not rest on anything the peer sends.
            const bool bCred
                = ::getsockopt(int(pSocket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0
                && len == sizeof cred;
            if (!bCred || cred.uid != peerUid() || qint64(cred.pid) != nPid) {
                aufgeben(u"Verbindung zu \"%1\" abgewiesen: Prozess %2 von Benutzer %3 statt %4 von %5"_s
                             .arg(strServer)
                             .arg(bCred ? qint64(cred.pid) : -1)
                             .arg(bCred ? qint64(cred.uid) : -1)
                             .arg(nPid)
                             .arg(qint64(peerUid())),
                    false);
                return;
            }
            *erledigt = true;
            pSocket->disconnect(this);
            // An older connection gives way only now that the new peer has been accepted.
            if (m_pSocket) {
                m_pSocket->disconnect(this);
                m_pSocket->abort();
                m_pSocket->deleteLater();
            }
            m_pSocket = pSocket;
            // A fresh reader, so that half a frame left from an older connection is not joined to
            // the new stream.
            m_leser = HolvenarKomm::CRahmenLeser();
            m_dwParentProcessId = nPid;
            m_strParentServer = strServer;
            connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] {
                if (pSocket != m_pSocket)
                    return;
                m_leser.Nimm(pSocket->readAll());
                // One readyRead can bring several frames or just a part of one. Handling a frame
                // may replace or drop the connection, so the socket is compared again before the
                // next frame is taken.
                while (std::optional<HolvenarKomm::Rahmen> rahmen = m_leser.Naechster()) {
                    OnCopyData(rahmen->code, rahmen->daten);
                    if (pSocket != m_pSocket)
                        return;
                }
                if (m_leser.Kaputt()) {
                    spur(u"Nachricht mit mehr als %1 Bytes: Verbindung beendet"_s.arg(
                        HolvenarKomm::kMaxDaten));
                    // After an oversized frame the reader has no start for the next one, so the
                    // connection cannot go on.
                    pSocket->abort();
                }
            });
            if (fertig)
                fertig(true);
            // Bytes that came in before readyRead was connected would lie unread until more
            // arrived, so the signal is raised by hand.
            if (pSocket->bytesAvailable() > 0)
                emit pSocket->readyRead();
        });
    pSocket->connectToServer(strServer);
}

void CMyCommWndChild::OnCopyData(quint32 nCode, const QByteArray& daten)
{
    // The peer is recorded with the connection; only the block does more.
    if (nCode != HolvenarKomm::CODE_COMMDATA)
        return;
    QString strGrund;
    const std::optional<HolvenarKomm::CommDataFelder> felder = HolvenarKomm::LiesBlock(daten, &strGrund);
    if (!felder) {
        spur(u"Block ignoriert: "_s + strGrund);
        return;
    }
    m_commData = *felder;
    m_bBlock = true;
    // The block is stored even without a dialog, but title, trace, signal and version test need
    // one.
    if (!m_pOwner)
        return;
    m_pOwner->setWindowTitle(m_commData.szFenstertitel);
    if (m_commData.bDebug != 0)
        m_pOwner->OnUserMessage(CHolvenarDlg::CODE_SPUR, HolvenarKomm::SpurText(m_commData));
    emit blockAngenommen();
    // The version test starts from the dialog's queue, as a message of its own.
    QPointer<CHolvenarDlg> pOwner = m_pOwner;
    QTimer::singleShot(0, pOwner.data(), [pOwner] {
        if (pOwner)
            pOwner->OnUserMessage(CHolvenarDlg::CODE_VERSIONSTEST, QString());
    });
}

bool CMyCommWndChild::SendModuleFileName()
{
    if (m_bModulGesendet)
        return false;
    // Set before the connection is looked at, so a call without a connection uses up the one send
    // as well.
    m_bModulGesendet = true;
    if (!IstVerbunden())
        return false;
    m_pSocket->write(HolvenarKomm::Baue(
        HolvenarKomm::CODE_HELFERPFAD, HolvenarKomm::Utf16MitNul(m_anschluss.strModulPfad)));
    // The program ends right after this: what a local socket did not take at once gets a short
    // moment before the connection goes.
    m_pSocket->flush();
    if (m_pSocket->bytesToWrite() > 0)
        m_pSocket->waitForBytesWritten(1000);
    return true;
}

bool CMyCommWndChild::prozessLebt(qint64 nPid) const
{
    return ProzessEnde::Laeuft(nPid);
}

void CMyCommWndChild::WaitParentEnd(std::function<void(bool bBeendet)> fertig)
{
    if (IstVerbunden()) {
        m_pSocket->write(HolvenarKomm::Baue(HolvenarKomm::CODE_SCHLIESSEN));
        m_pSocket->flush();
    }
    // The kernel tells the end through the process's descriptor, watched by the event loop; a
    // timer ends the wait. Without a descriptor the process is looked at on the timer instead.
    const qint64 pid = m_dwParentProcessId;
    // Shared with the handlers below, so the descriptor stays open while one of them may still ask
    // it. Either pMelder or pNachsehen exists, not both.
    auto ende = std::make_shared<ProzessEnde>(pid);
    auto erledigt = std::make_shared<bool>(false);
    auto* pFrist = new QTimer(this);
    QSocketNotifier* pMelder
        = ende->Gueltig() ? new QSocketNotifier(qintptr(ende->Fd()), QSocketNotifier::Read, this) : nullptr;
    auto* pNachsehen = ende->Gueltig() ? nullptr : new QTimer(this);
    // The descriptor, the 100 ms look, the deadline and the early check at the bottom all end
    // here. More than one can fire for the same end; the flag lets fertig run once.
    auto schluss = [this, ende, erledigt, pFrist, pMelder, pNachsehen, fertig](bool bBeendet) {
        if (*erledigt)
            return;
        *erledigt = true;
        pFrist->stop();
        pFrist->deleteLater();
        if (pMelder) {
            pMelder->setEnabled(false);
            pMelder->deleteLater();
        }
        if (pNachsehen) {
            pNachsehen->stop();
            pNachsehen->deleteLater();
        }
        if (bBeendet && m_bBlock && m_commData.bDebug != 0 && m_pOwner)
            m_pOwner->OnUserMessage(CHolvenarDlg::CODE_SPUR, u"Parent beendet"_s);
        if (fertig)
            fertig(bBeendet);
    };
    pFrist->setSingleShot(true);
    // The process is asked once more at the deadline, so an end that has not been reported yet
    // still counts.
    connect(pFrist, &QTimer::timeout, this, [ende, schluss] { schluss(ende->Beendet()); });
    if (pMelder)
        connect(pMelder, &QSocketNotifier::activated, this, [schluss] { schluss(true); });
    if (pNachsehen) {
        connect(pNachsehen, &QTimer::timeout, this, [ende, schluss] {
            if (ende->Beendet())
                schluss(true);
        });
        pNachsehen->start(100);
    }
    pFrist->start(qMax(0, m_anschluss.nWarteEndeMs));
    // Already gone (or a zombie): said from the event loop, as a later end would be.
    if (ende->Beendet() || !prozessLebt(pid))
        QTimer::singleShot(0, this, [schluss] { schluss(true); });
}

bool CMyCommWndChild::CreateNewProcess(const QString& strCmdLine, std::function<void(bool bGefunden)> fertig)
{
    const bool bDebug = m_bBlock && m_commData.bDebug != 0 && m_pOwner;
    if (bDebug)
        m_pOwner->OnUserMessage(CHolvenarDlg::CODE_SPUR, u"vor CMyCommWndChild::CreateNewProcess"_s);
    QStringList woerter = QProcess::splitCommand(strCmdLine);
    qint64 pid = 0;
    bool bOk = false;
    // A command line without words counts as a failed start.
    if (!woerter.isEmpty()) {
        QProcess prozess;
        prozess.setProgram(woerter.takeFirst());
        prozess.setArguments(woerter);
        // The new program gets this one's environment without the variable, which would still
        // carry the pid of the earlier main program.
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QLatin1String(kPidVariable));
        prozess.setProcessEnvironment(umgebung);
        bOk = prozess.startDetached(&pid) && pid > 0;
    }
    if (!bOk) {
        if (bDebug)
            m_pOwner->OnUserMessage(CHolvenarDlg::CODE_SPUR,
                u"nach CMyCommWndChild::CreateNewProcess\r\nbOk=0, m_hwndParent=00000000"_s);
        return false;
    }
    // The peer changes only after a successful start. The old socket goes before the search
    // begins, so IstVerbunden() is false until the new server is accepted.
    m_dwParentProcessId = pid;
    m_strParentServer.clear();
    if (m_pSocket) {
        m_pSocket->disconnect(this);
        m_pSocket->abort();
        m_pSocket->deleteLater();
        m_pSocket = nullptr;
    }
    // The return value below says only that the process started; whether its server was found
    // comes through fertig.
    verbinde(ServerPfad(m_anschluss.strHelferOrdner, pid), pid, m_anschluss.nVersuche,
        [this, bDebug, fertig](bool bGefunden) {
            // The trace shows the descriptor as eight hexadecimal digits: 26 becomes "1a", then
            // "0000001a", then "0000001A". Without a server it is eight zeros.
            if (bDebug && m_pOwner)
                m_pOwner->OnUserMessage(CHolvenarDlg::CODE_SPUR,
                    u"nach CMyCommWndChild::CreateNewProcess\r\nbOk=1, m_hwndParent=%1"_s.arg(
                        QString::number(
                            bGefunden && m_pSocket ? quint32(m_pSocket->socketDescriptor()) : 0u, 16)
                            .rightJustified(8, u'0')
                            .toUpper()));
            if (fertig)
                fertig(bGefunden);
        });
    return true;
}
