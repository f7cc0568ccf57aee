#pragma once
// CUpdateJob: the updater's job. Reads the job file "Wendrasil.ini" the main program wrote (lines
// "key=value"), waits for the main program's process to end, copies or deletes each pair of files
// and starts the program again.
//
// Reading: one trailing CR is dropped and the line trimmed; empty lines, lines starting with ";"
// and lines without "=" or starting with "=" are skipped; key and value stand as they are (blanks
// beside the "=" stay), values are stored text (Windows-1252, else marked UTF-8). Keys are found
// without regard to case, the first wins.
//
// Refused with message 103 and the reason, before anything is copied: a job file that is not this
// user's or that group or others may write (anyone could otherwise choose what is copied and
// started), and a value longer than 1023 characters (the program would copy a cut path); in the
// latter case the program is started again when `Prog` is whole, so the user keeps a program.
//
// The wait: on the process's descriptor (pidfd), blocking the job thread. A process that ended, is
// a zombie, or runs another program than `Prog` (its number was reused) counts as gone. Copies go
// through the shared replacement (ProgrammErsetzen) or, for a new file, a synced file beside it
// renamed into place; a source and target that are the same file are skipped. The restart is
// `Prog` with `CmdLine` split into arguments, no shell.
//
// Runs on the job thread; what it shows goes through its Anzeige.

#include <QtCore/QStringList>
#include <functional>

class CUpdateJob
{
public:
    /// What the job shows and starts; empty members do nothing.
    struct Anzeige
    {
        std::function<void(const QString& strText)> aktion;
        std::function<void(const QString& strVon, const QString& strNach)> pfade;
        std::function<void(int nPosition, int nMaximum, const QString& strProzent)> fortschritt;
        /// A message box with OK; returns when it was closed.
        std::function<void(const QString& strText)> fehler;
        /// Hides the dialog before the restart.
        std::function<void()> verstecken;
        /// Starts a program detached; false when it could not be started.
        std::function<bool(const QString& strProgramm, const QStringList& argumente)> starte;
        /// How long the job waits for the main program to end.
        int nWarteMs = 5000;
    };

    /// Longest value taken.
    static constexpr int kMaxWert = 1023;

    explicit CUpdateJob(Anzeige anzeige);
    virtual ~CUpdateJob();

    bool ReadJobFile(const QString& strPfad);
    bool GetValue(const QString& strSektion, const QString& strKey, QString& strWert) const;
    /// The whole job for the command line `strCmdLine` (the job file's path, perhaps quoted).
    void Run(const QString& strCmdLine);
    bool CopyOrDelete(const QString& strVon, const QString& strNach);
    void ShowError(const QString& strText);

    /// True while process `nPid` runs `strProg` (or anything, when `strProg` is empty).
    static bool ProzessLaeuft(qint64 nPid, const QString& strProg);

    QStringList m_keys;
    QStringList m_values;

private:
    Anzeige m_anzeige;
    QString m_strProgTrotzdem; ///< `Prog` of a job refused for a value too long
};
