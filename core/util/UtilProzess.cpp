/*
 * Starts programs detached from this process, hands documents and URLs to the desktop, and
 * collects the files the dynamic loader has mapped. Start clears the result fields of the caller's
 * block, then either passes the block to StartShell or settles program and folder itself before
 * QProcess is involved, so that each kind of failure keeps its own code. Failures in both go
 * through ergebnis, which stores the code in the block and returns it. ReadModules works
 * separately: the loader calls sammleModul for each object, and the collected names are appended
 * to m_Modules at the end.
 */
#include "core/util/UtilProzess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <cerrno>
#include <link.h>

namespace {

constexpr int kMaxModule = 4096;

struct ModulSammlung
{
    QStringList gefunden;
    bool programmGesehen = false;
};

int sammleModul(dl_phdr_info* info, size_t, void* data)
{
    auto* s = static_cast<ModulSammlung*>(data);
    // A non-zero answer makes dl_iterate_phdr stop, so reaching the limit ends the walk.
    if (s->gefunden.size() >= kMaxModule)
        return 1;
    QString name;
    if (!info->dlpi_name || !*info->dlpi_name) {
        // The loader names the program itself with an empty text; /proc knows its file.
        if (s->programmGesehen)
            return 0;
        s->programmGesehen = true;
        name = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    } else {
        name = QFile::decodeName(info->dlpi_name);
    }
    if (!name.isEmpty() && QDir::isAbsolutePath(name) && !s->gefunden.contains(name))
        s->gefunden.append(name);
    return 0;
}

// A URL with a scheme of at least two letters; "C:\..." and plain paths are files.
bool istUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !QDir::isAbsolutePath(text);
}

int ergebnis(CStartProg::STARTPROGDATEN& daten, int fehler)
{
    daten.result = fehler;
    return fehler;
}

} // namespace

int CStartProg::Start(STARTPROGDATEN& daten)
{
    daten.result = 0;
    daten.processId = 0;
    if (daten.mode == 1)
        return StartShell(daten);

    QString program = daten.program;
    QStringList arguments = daten.arguments;
    if (program.isEmpty()) {
        arguments = QProcess::splitCommand(daten.command);
        if (arguments.isEmpty())
            return ergebnis(daten, ENOENT);
        program = arguments.takeFirst();
    }
    if (program.isEmpty())
        return ergebnis(daten, ENOENT);

    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        if (!info.exists() || info.isDir())
            return ergebnis(daten, ENOENT);
        if (!info.isExecutable())
            return ergebnis(daten, EACCES);
        // The path is made absolute while the current folder still applies; a relative one such as
        // "./tool" could otherwise be resolved against the new program's working folder.
        program = info.absoluteFilePath();
    } else {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return ergebnis(daten, ENOENT);
        program = found;
    }
    // startDetached reports only success or failure, so a missing folder is caught here to get its
    // own code instead of ENOEXEC.
    if (!daten.folder.isEmpty() && !QFileInfo(daten.folder).isDir())
        return ergebnis(daten, ENOTDIR);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!daten.folder.isEmpty())
        process.setWorkingDirectory(daten.folder);
    if (!daten.environment.isEmpty())
        process.setEnvironment(daten.environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return ergebnis(daten, ENOEXEC);
    daten.processId = pid;
    return 0;
}

int CStartProg::StartShell(STARTPROGDATEN& daten)
{
    // Matters only for direct callers, as Start comes here with mode 1 alone.
    if (daten.mode != 1)
        return 0;
    daten.result = 0;
    if (!daten.verb.isEmpty() && daten.verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return ergebnis(daten, SE_ERR_NOASSOC);
    if (!daten.folder.isEmpty() && !QFileInfo(daten.folder).isDir())
        return ergebnis(daten, SE_ERR_PNF);

    QUrl url;
    if (istUrl(daten.command)) {
        url = QUrl(daten.command);
    } else {
        // An empty name would resolve to the base folder, which exists, and the desktop would be
        // asked to open that.
        if (daten.command.isEmpty())
            return ergebnis(daten, SE_ERR_FNF);
        // An absolute command ignores the base; "b.txt" with folder "/a" becomes "/a/b.txt".
        const QDir basis(daten.folder.isEmpty() ? QDir::currentPath() : daten.folder);
        const QFileInfo datei(basis.absoluteFilePath(daten.command));
        if (!datei.exists())
            return ergebnis(daten, SE_ERR_FNF);
        url = QUrl::fromLocalFile(datei.absoluteFilePath());
    }
    if (!QDesktopServices::openUrl(url))
        return ergebnis(daten, SE_ERR_NOASSOC);
    return 0;
}

bool CMyPsapi::ReadModules()
{
    ModulSammlung sammlung;
    dl_iterate_phdr(sammleModul, &sammlung);
    // Duplicates are filtered within one walk only, so a second call without Free in between
    // appends the modules again.
    m_Modules += sammlung.gefunden;
    return true;
}
