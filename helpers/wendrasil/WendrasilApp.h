#pragma once
// CWendrasilApp: the updater's application object. It keeps a copy of its command line (the job
// file's path, perhaps quoted) and runs the one dialog, which runs the job and ends with it.
//
// GUI thread only; one object per process.

#include <QtCore/QString>
#include <QtCore/QStringList>

class CWendrasilApp
{
public:
    /// `argumente`: the command line after the program's name.
    explicit CWendrasilApp(const QStringList& argumente);

    /// Runs the dialog; the program's exit code.
    int Run();

    QString m_csCmdLine;
};
