#pragma once
// CUpdate: the update from an update folder at start-up ([UPDATE] Path of the program INI).
//
// At a start without command-line text the application compares its own program file (and,
// once it has one, its help file) with the files of the same names in the update folder. A
// newer help file is copied at once (beside the installed one, then renamed). A newer program
// file cannot replace the running one: the updater "Wendrasil" (a resource of the program) and
// its job "Wendrasil.ini" are written into the user's private helper folder (HelferOrdner), the
// updater is started with the job's path as its only argument, and the caller ends the program
// at once. The updater waits for this process to end, copies each pair of the job, starts the
// program again and leaves both files behind; the next start finds both, deletes them and skips
// the check once, so the fresh program does not update itself in a loop.
//
// Job file: lines "key=value" each ending in CR CR LF (what a text-mode stream made of "\r\n";
// the reader drops a CR left at the end of a line), no section line, keys in this order:
// UpdateVon0/UpdateNach0 (program), UpdateVon<n>/UpdateNach<n> (help file whose copy failed),
// Anzahl, CmdLine, Prog, ProcessID. Values are stored text (Windows-1252, else marked UTF-8).
//
// A target the user cannot replace (the file or its folder without write permission or
// without the owner's write bit) gets no pair: the updater could never copy it and the program
// would restart into the same update on every second start.
//
// Lives on the stack of the start, main thread only; every failure ends in a normal start.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QFile;

class CUpdate
{
public:
    /// What the update needs of the program and the system; empty members take the running
    /// program's own.
    struct Anschluss
    {
        /// The bytes of a helper resource (number, type); empty when it is missing. Default:
        /// the Qt resource ":/helfer/<type>/<number>".
        std::function<QByteArray(int nNummer, const QString& strTyp)> ressource;
        /// The running program's file. Default: QCoreApplication::applicationFilePath().
        QString strProgramm;
        /// The installed help file; empty: only the program file is compared.
        QString strHilfe;
        /// The running process. Default: QCoreApplication::applicationPid().
        qint64 nProzessId = 0;
        /// The private helper folder. Default: HelferOrdner::Standardpfad().
        QString strHelferOrdner;
        /// Starts a program detached with an argument vector. Default: QProcess::startDetached.
        std::function<bool(const QString& strProgramm, const QStringList& argumente)> starte;
        /// Shows a message box with an error text. Default: the program's feedback service.
        std::function<void(const QString& strText)> meldung;
    };

    /// File names inside the helper folder.
    static constexpr char kJobName[] = "Wendrasil.ini";
    static constexpr char kProgName[] = "Wendrasil";

    CUpdate();
    explicit CUpdate(Anschluss anschluss);
    virtual ~CUpdate();
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;

    /// Compares with `strOrdner` and starts the updater when anything must be replaced by it.
    /// True: the updater runs and the caller ends the program at once. False in every other
    /// case (nothing newer, only the help file was copied, the check was skipped after an
    /// update, the resource is missing, a file could not be written or the start failed);
    /// then no helper file is left behind except the pair step 3 deletes on the next start.
    /// Only a missing resource is told to the user ("Holvenar nicht möglich": this build
    /// carries no updater, so a newer program in the folder can never be installed); every
    /// other failure ends in a normal start without a word.
    bool Run(int nNummer, const QString& strTyp, const QString& strOrdner);

    /// The bytes of the helper program built in as the Qt resource ":/helfer/<type>/<number>";
    /// empty when it is missing (the default resource source of both hand-overs).
    static QByteArray HelferRessource(int nNummer, const QString& strTyp);

    /// Writes the job's entries into the open job file; true when at least one pair was
    /// written. Copies a newer help file on the way.
    bool SchreibeAuftrag();

    /// True when `strQuelle` exists and counts as newer than `strZiel`: the target is missing;
    /// or both carry a version and the source's is higher (most significant half first, unsigned);
    /// or either has no version and both times can be read and the target's modification time
    /// is earlier than the source's.
    static bool IstNeuer(const QString& strQuelle, const QString& strZiel);

    /// True when the user can replace `strZiel`: file and folder writable, both with the
    /// owner's write bit (root ignores permissions, the mode bits still say what is meant).
    static bool IstErsetzbar(const QString& strZiel);

    /// Writes "key=value" and the line end to the job file; the section is not used. False on a
    /// file error.
    bool SchreibeEintrag(const QString& strSektion, const QString& strKey, const QString& strWert);

    /// The bytes of one job line.
    static QByteArray Zeile(const QString& strKey, const QString& strWert);

    /// Writes the resource to m_strProgDatei (created exclusively, mode 0700). False for a
    /// missing or empty resource or a file error.
    bool SchreibeProgramm(int nNummer, const QString& strTyp);

    /// Starts the updater with the job's path as its only argument.
    bool StarteUpdater();

    QString m_strTempDir; ///< the private helper folder with a trailing "/"
    QString m_strUpdateDir; ///< the update folder with a trailing "/"
    QString m_strJobDatei; ///< m_strTempDir + "Wendrasil.ini"
    QString m_strProgDatei; ///< m_strTempDir + "Wendrasil"

private:
    QString programm() const;
    qint64 prozessId() const;

    Anschluss m_anschluss;
    QFile* m_pFile = nullptr; ///< the job file while Run writes it
};
