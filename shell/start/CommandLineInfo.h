#pragma once
// The start-up command line as the application reads it: the shell command (a new, empty
// document or the named file), the name of that file, and the walk over the arguments that
// hands each one to ParseParam. The program's own switches live in the derived
// CMyCommandLineInfo (shell/start/MyCommandLineInfo.h); this base only knows the standard rule
// that the first plain argument names the file to open.
//
// Which argument is a switch: the Windows program took every argument starting with "/" or
// "-" as one. On Linux "/" starts absolute paths, so an argument starting with "/" is a
// switch only when the derived class recognises the name that follows (isSlashSwitch);
// "/home/a/Haus1.jpg" stays a path. "-" always marks a switch.
//
// Threads: GUI thread, once at start-up. The object is a plain value owned by the application.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

class CCommandLineInfo
{
public:
    /// What the application does with its document at start-up.
    enum ShellCommand {
        FileNew, ///< a new, empty document (the current database)
        FileOpen, ///< the file m_strFileName is opened
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;
    CCommandLineInfo(const CCommandLineInfo&) = default;
    CCommandLineInfo& operator=(const CCommandLineInfo&) = default;

    ShellCommand m_nShellCommand = FileNew;
    /// The file to open; empty when none was named.
    QString m_strFileName;

    /// Walks `arguments` (without the program's own name) in order and calls ParseParam once
    /// for each: a leading "-", or a leading "/" that isSlashSwitch accepts, is removed and
    /// the argument passed as a flag; the last call has `bLast` set. No arguments: no call.
    void ParseCommandLine(const QStringList& arguments);

    /// One argument, switch marker already removed. The standard handling: the first
    /// non-flag argument becomes m_strFileName; flags mean nothing here. After the last
    /// argument a named file turns the shell command into FileOpen (ParseLast).
    virtual void ParseParam(const QString& param, bool bFlag, bool bLast);

protected:
    /// Whether "/" followed by `afterSlash` is a switch. The base knows no switches: false.
    virtual bool isSlashSwitch(QStringView afterSlash) const;
    /// The standard handling of a non-flag argument: it names the file when none is named.
    void ParseParamNotFlag(const QString& param);
    /// The standard end of the walk: with `bLast` set, a named file while the shell command
    /// is still FileNew makes it FileOpen.
    void ParseLast(bool bLast);
};
