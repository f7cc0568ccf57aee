#pragma once
// CMyCommWndChild: the version-check program's end of the talk with the main program.
//
// The main program listens on "<helper folder>/KOMMUNIKATIONSFENSTER_PARENT-<pid>"; this program
// lies in "<helper folder>/Holvenar-XXXXXX/Holvenar" and learns the pid from KORVINAX_PID. It
// connects to exactly that server and talks only when the peer runs as this user and is that
// process (SO_PEERCRED); any other peer gets no word and hands over no block.
//
// Frames (HolvenarKomm.h): code 1 brings the parameter block: it is copied, the dialog takes its
// title, shows the trace when the debug flag is set and starts the version test. A block of
// another size or with a text field without its NUL is ignored with a trace line. Other codes only
// record the peer. Code 2 (own file) goes out at most once per run; code 3 asks the main program
// to close.
//
// Nothing here blocks: the connection and the search for a restarted program's server run on
// timers, the wait for the main program's end on its process descriptor. GUI thread only.

#include "helpers/holvenar/HolvenarKomm.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>
#include <sys/types.h>

class QLocalSocket;
class CHolvenarDlg;

class CMyCommWndChild : public QObject
{
    Q_OBJECT

public:
    /// The name of the main program's server and the environment variable with its pid.
    static constexpr char kServerName[] = "KOMMUNIKATIONSFENSTER_PARENT";
    static constexpr char kPidVariable[] = "KORVINAX_PID";

    /// What the end needs of the system; empty members take the running program's own.
    struct Anschluss
    {
        /// The helper folder (the one above this program's own folder). Default: from the
        /// program's own path.
        QString strHelferOrdner;
        /// The main program's pid. Default: KORVINAX_PID (0 when missing: no connection).
        qint64 nParentPid = -1;
        /// Only a peer of this user counts. Default: this process's effective user.
        uid_t peerUid = uid_t(-1);
        /// This program's file, sent with code 2. Default: QCoreApplication::applicationFilePath().
        QString strModulPfad;
        /// Tries and the pause between them, for the connection and the search for a restarted
        /// program's server.
        int nVersuche = 100;
        int nPauseMs = 100;
        /// How long the wait for the main program's end lasts.
        int nWarteEndeMs = 10000;
    };

    CMyCommWndChild();
    explicit CMyCommWndChild(Anschluss anschluss, QObject* pParent = nullptr);
    ~CMyCommWndChild() override;

    /// "<helper folder>/KOMMUNIKATIONSFENSTER_PARENT-<pid>".
    static QString ServerPfad(const QString& strHelferOrdner, qint64 nPid);

    /// Binds the end to its dialog and connects to the main program's server.
    void CreateMyWindow(CHolvenarDlg* pOwner);

    /// Handles one received frame (the receiving side of the protocol).
    void OnCopyData(quint32 nCode, const QByteArray& daten);

    /// Sends code 2 with this program's file, once per run; later calls do nothing. False when
    /// nothing went out (already sent, or no accepted connection).
    bool SendModuleFileName();

    /// Sends code 3 and waits, without blocking, for the main program's process to end (its
    /// process descriptor watched by the event loop); `fertig` gets, from the event loop, whether
    /// it ended within nWarteEndeMs. A zombie counts as ended.
    void WaitParentEnd(std::function<void(bool bBeendet)> fertig);

    /// Starts `strCmdLine` (split into words like a shell's, but run without one), then looks for
    /// the new process's server on a timer; `fertig` gets whether it was found. False when the
    /// program could not be started (the recorded peer stays).
    bool CreateNewProcess(const QString& strCmdLine, std::function<void(bool bGefunden)> fertig = {});

    bool IstVerbunden() const;
    /// This program's file and whether the recorded peer's process still runs.
    QString ModulPfad() const { return m_anschluss.strModulPfad; }
    bool ParentLaeuft() const { return prozessLebt(m_dwParentProcessId); }
    bool ModulpfadGesendet() const { return m_bModulGesendet; }
    const HolvenarKomm::CommDataFelder& Block() const { return m_commData; }
    bool HatBlock() const { return m_bBlock; }
    /// Trace lines (ignored frames, refused peers); also written to the debug output.
    const QStringList& Spur() const { return m_spur; }

    qint64 m_dwParentProcessId = 0; ///< the peer of the accepted connection
    QString m_strParentServer; ///< the server connected to (empty: none)

signals:
    /// A block was taken (after the title was set).
    void blockAngenommen();
    /// A connection was refused or given up.
    void abgewiesen(const QString& strGrund);

private:
    void verbinde(const QString& strServer, qint64 nPid, int nVersuche, std::function<void(bool)> fertig);
    void spur(const QString& strZeile);
    bool prozessLebt(qint64 nPid) const;
    uid_t peerUid() const;

    Anschluss m_anschluss;
    QPointer<CHolvenarDlg> m_pOwner;
    QPointer<QLocalSocket> m_pSocket;
    HolvenarKomm::CRahmenLeser m_leser;
    HolvenarKomm::CommDataFelder m_commData;
    bool m_bBlock = false;
    bool m_bModulGesendet = false;
    QStringList m_spur;
};
