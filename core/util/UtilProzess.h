#pragma once
// The process helpers: CStartProg starts another program or opens a document with the program
// the desktop associates with it; CMyPsapi lists the files loaded into this process (the about
// box).
//
// No shell is ever involved. A program starts from a program path and an argument vector
// (QProcess, detached: it runs on after we exit and is never waited for). A command line given
// as one text is split into words with QProcess::splitCommand: blanks separate words, double
// quotes group them, and three quotes in a row give one literal quote. Nothing else is special:
// "$HOME", "*", ";", "|" and ">" reach the program as the plain characters they are.
//
// CStartProg's members are static and reentrant; callers write CStartProg::Start.

#include <QtCore/QString>
#include <QtCore/QStringList>

class CStartProg
{
public:
    virtual ~CStartProg() = default;

    /// Parameter block of Start. Fill what the call needs; the rest keeps its defaults.
    struct STARTPROGDATEN
    {
        /// 0: start a program; 1: open a document (or URL) with the desktop's program for it.
        quint8 mode = 0;
        /// Program mode: the command line, split into program and arguments (see above); used
        /// only when `program` is empty. Document mode: the file (relative to `folder`, else to
        /// the current folder) or a URL with a scheme ("https://...", "mailto:...").
        QString command;
        /// Program mode: the program, a path or a name looked up in PATH. A relative path is taken
        /// from the current folder, not from `folder`.
        QString program;
        /// Program mode: the program's arguments, each passed on unchanged as one argument.
        QStringList arguments;
        /// Working folder of the new program; empty: the current one.
        QString folder;
        /// Program mode: the whole environment ("NAME=value" each); empty: ours.
        QStringList environment;
        /// Document mode: the verb; empty means "open", the only verb the desktop offers.
        QString verb;
        /// Document mode: parameters for the opening program. The desktop's opener takes none;
        /// they are ignored.
        QString parameters;
        /// Out: 0 = started; otherwise the error (see Start and StartShell).
        int result = 0;
        /// Out, program mode: the process id of the started program.
        qint64 processId = 0;
    };

    /// Shell-style error values of document mode (all at most 32, as callers expect).
    static constexpr int SE_ERR_FNF = 2; ///< the document does not exist
    static constexpr int SE_ERR_PNF = 3; ///< the working folder does not exist
    static constexpr int SE_ERR_NOASSOC = 31; ///< no program for this document or this verb

    /// Starts a program (mode 0) or opens a document (mode 1, see StartShell). Program mode
    /// returns 0 when the program started, else an errno value, also stored in `daten.result`:
    /// ENOENT no program given or not found, EACCES not executable, ENOTDIR the working folder is
    /// not a folder, ENOEXEC the system could not run it. Never opens a dialog.
    static int Start(STARTPROGDATEN& daten);

    /// Document mode: asks the desktop to open `daten.command`. Returns 0 when the desktop took it,
    /// else SE_ERR_FNF, SE_ERR_PNF or SE_ERR_NOASSOC (also for a verb other than "open"), also
    /// stored in `daten.result`. In program mode it does nothing and returns 0.
    static int StartShell(STARTPROGDATEN& daten);
};

/// The files loaded into this process.
class CMyPsapi
{
public:
    virtual ~CMyPsapi() = default;

    /// Appends to m_Modules the full file names of the program and of every shared library
    /// loaded into this process (at most 4096 in all), the program first, each once. Names the
    /// loader does not give as absolute paths (the kernel's vDSO) are left out. Returns true;
    /// the list may stay empty.
    bool ReadModules();
    /// Empties the list.
    void Free() { m_Modules.clear(); }

    /// Full file names of the modules read so far.
    QStringList m_Modules;
};
