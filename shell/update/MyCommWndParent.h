#pragma once
// CMyCommWndParent: the program's end of the talk with the version-check program "Holvenar".
//
// The communication end is a QLocalServer in the private helper folder (HelferOrdner) named
// "KOMMUNIKATIONSFENSTER_PARENT-<pid>" after this process. StarteUpdate writes the helper (a
// resource) into a fresh subfolder "Holvenar-XXXXXX" of that folder as "Holvenar", starts it
// with no arguments and the environment variable KORVINAX_PID set to this process's id, so it
// finds the server, and KORVINAX_UPDATE_SERVER set to the update server's base address ([UPDATE]
// Server; the block has no field for it). A helper that has replaced the program and started it again knows
// the new process's id and finds the new instance's server the same way.
//
// Frames in both directions: code (32-bit), size (32-bit), data (at most 4 KiB), little-endian.
//   1  program -> helper   the CommData block (CommData.h), sent once the helper this run started
//                          has connected, within 10 s of its start; later, no block
//   2  helper -> program   the helper's own file, UTF-16 with its NUL ((characters + 1) x 2
//                          bytes): deleted (retried on a timer) and its folder removed when empty
//   3  helper -> program   the program closes its main window through the normal close path
// Every connection's peer must run as this user (SO_PEERCRED); others are dropped. Code 3 counts
// only from a process this object started. Code 2 deletes only a regular file named "Holvenar"
// in a "Holvenar-XXXXXX" folder of this user directly inside the helper folder (the previous
// instance's after an update included), never through a link; anything else is ignored, and so
// is a path of odd length or without its NUL. A received path is never cut.
//
// No threads: socket writes are queued by Qt, deletion retries run on a timer with their own
// copy of the path, and destroying the object (with the main window) stops them.
//
// Main thread only. The main frame owns the object (a child of the window) from its creation on.

#include <QtCore/QDeadlineTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <functional>
#include <memory>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QWidget;

class CMyCommWndParent : public QObject
{
    Q_OBJECT

public:
    /// The name of the server and the helper's names inside the helper folder.
    static constexpr char kServerName[] = "KOMMUNIKATIONSFENSTER_PARENT";
    static constexpr char kHelferName[] = "Holvenar";
    static constexpr char kHelferPraefix[] = "Holvenar-";
    /// The environment variable that gives the helper this process's id.
    static constexpr char kPidVariable[] = "KORVINAX_PID";
    /// The environment variable that gives the helper the update server's base address.
    static constexpr char kServerVariable[] = "KORVINAX_UPDATE_SERVER";
    /// Frame codes.
    enum Code : quint32 { CODE_COMMDATA = 1, CODE_HELFERPFAD = 2, CODE_SCHLIESSEN = 3 };
    /// Largest data part of a frame.
    static constexpr int kMaxDaten = 4096;

    /// What the hand-off needs of the program and the system; empty members take the running
    /// program's own.
    struct Anschluss
    {
        /// The bytes of a helper resource (number, type); empty when missing. Default: the Qt
        /// resource ":/helfer/<type>/<number>".
        std::function<QByteArray(int nNummer, const QString& strTyp)> ressource;
        /// Shows a message box with an error text. Default: the program's feedback service.
        std::function<void(const QString& strText)> meldung;
        /// The running program's file. Default: QCoreApplication::applicationFilePath().
        QString strProgramm;
        /// The program's own command-line text (for the restart command line).
        QString strArgumente;
        /// The private helper folder. Default: HelferOrdner::Standardpfad().
        QString strHelferOrdner;
        /// The update server's base address. Default: [UPDATE] Server of the program INI (its
        /// standard address when empty).
        QString strUpdateServer;
        /// Only connections of this user count. Default: this process's effective user.
        uid_t peerUid = uid_t(-1);
        /// How long after its start a helper may connect and still get the block.
        int nVerbindungMs = 10000;
        /// Deletion of the helper file: attempts and the pause after a failed one.
        int nLoeschVersuche = 100;
        int nLoeschPauseMs = 100;
    };

    explicit CMyCommWndParent(QObject* pParent = nullptr);
    explicit CMyCommWndParent(Anschluss anschluss, QObject* pParent = nullptr);
    ~CMyCommWndParent() override;

    /// Creates the communication end for `pParent` (the main window; code 3 closes it). False
    /// when the helper folder is refused or the server cannot listen.
    bool CreateMyWindow(QWidget* pParent);
    bool IsCreated() const;
    /// The server's full path (empty before CreateMyWindow succeeded).
    QString ServerPfad() const;
    /// "<helper folder>/KOMMUNIKATIONSFENSTER_PARENT-<pid>".
    static QString ServerPfad(const QString& strHelferOrdner, qint64 nPid);

    /// Starts the version-check program: writes the resource (`nNummer`, `strTyp`) into a fresh
    /// helper subfolder unless `strHelferPfad` names the program, starts it and hands it the
    /// block once it connects. Null `strCmdLine`: "\"<program>\" <arguments>"; null `strVersion`:
    /// the program file's version "a,b,c,d" (empty without one). False after a message box when
    /// the end was not created, the resource is missing ("Holvenar nicht möglich"), a path does
    /// not fit the block, writing the program failed or it could not be started. Nothing is
    /// left behind on failure.
    bool StarteUpdate(const QString& strTestModule, const QString& strLoadModule, int nNummer,
        const QString& strCmdLine, const QString& strVersion, const QString& strTitel, const QString& strTyp,
        const QString& strHelferPfad);

    qint64 m_dwProcessIdChild = 0; ///< the helper this object started last
    QString m_strHelferPfad; ///< the helper file named by the last accepted code 2
    QByteArray m_commData; ///< the block sent last

signals:
    /// A frame was dealt with: its code and whether it was acted on. Also for dropped
    /// connections (code 0, false).
    void nachrichtBearbeitet(quint32 nCode, bool bAngenommen);
    /// A helper got its block.
    void blockGesendet(qint64 nPid);
    /// The helper file `strPfad` is gone (bOrdner: its folder too) or was given up on.
    void helferEntfernt(const QString& strPfad, bool bDateiGeloescht, bool bOrdnerEntfernt);

private:
    struct Kind
    {
        qint64 pid = 0;
        QByteArray block;
        QDeadlineTimer frist;
        bool bGesendet = false;
    };
    struct Verbindung
    {
        qint64 pid = 0;
        QByteArray puffer;
    };
    struct Loeschauftrag
    {
        QString pfad;
        int nVersuche = 0;
    };

    void neueVerbindungen();
    void lies(QLocalSocket* pSocket);
    void bearbeite(qint64 nPid, quint32 nCode, const QByteArray& daten);
    void nimmHelferpfad(const QByteArray& daten);
    void loescheWeiter();
    void meldung(const QString& strText) const;
    QString helferOrdner() const;
    QString updateServer() const;
    uid_t peerUid() const;

    Anschluss m_anschluss;
    QPointer<QWidget> m_pParentWnd;
    std::unique_ptr<QLocalServer> m_pServer;
    QList<Kind> m_kinder;
    QHash<QLocalSocket*, Verbindung> m_verbindungen;
    QList<Loeschauftrag> m_loeschauftraege;
    QTimer m_loeschTimer;
};
