#include "core/db/ImportReste.h"

#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/util/UtilPfad.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".import-");

// The computer's name as it may stand in a file name.
QString rechner()
{
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            c = u'_';
    return name;
}

QString stamm(const QString& verzeichnis)
{
    return verzeichnis + kPrefix + QString::number(QCoreApplication::applicationPid()) + u'@' + rechner()
        + u'~';
}

// Whether the process `pid` of this computer may still be writing.
bool lebt(qint64 pid)
{
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool lstatExists(const QByteArray& pfad)
{
    struct stat st
    {
    };
    return ::lstat(pfad.constData(), &st) == 0;
}

} // namespace

QString ImportReste::kopieName(const QString& verzeichnis, int n)
{
    return stamm(verzeichnis) + QStringLiteral("kopie-%1.tmp").arg(n);
}

QString ImportReste::paarVorlage(const QString& verzeichnis, const QString& extension)
{
    return stamm(verzeichnis) + QStringLiteral("paar-XXXXXX.") + extension;
}

QString ImportReste::wartendName(const QString& verzeichnis, qint64 key, const QString& extension)
{
    return stamm(verzeichnis) + QStringLiteral("bild-%1.").arg(key) + extension;
}

int ImportReste::einsetzen(const QString& wartend, const QString& ziel)
{
    const QByteArray von = QFile::encodeName(wartend);
    const QByteArray nach = QFile::encodeName(ziel);
    if (::renameat2(AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the flag: a hard link fails on a taken name as well.
    if (::link(von.constData(), nach.constData()) == 0) {
        ::unlink(von.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Neither (FAT, some shares): look first; nothing else writes store names of new keys.
    if (lstatExists(nach))
        return EEXIST;
    if (std::rename(von.constData(), nach.constData()) != 0)
        return errno;
    return 0;
}

ImportReste::Ergebnis ImportReste::aufraeumen(CKuvo& kuvo)
{
    Ergebnis ergebnis;
    if (!kuvo.IsOpen() || kuvo.IsReadOnly() || kuvo.GetVerzeichnis().isEmpty())
        return ergebnis;
    const QString verzeichnis = CUtilPfad::AddSeparator(kuvo.GetVerzeichnis());
    static const QRegularExpression muster(QStringLiteral(
        R"(^\.import-(\d+)@([^~/]*)~(?:kopie-\d+\.tmp|paar-[A-Za-z0-9]+\.[A-Za-z0-9]{1,4}|bild-(\d+)\.([^./]{1,4}))$)"));
    const QString hier = rechner();
    const QStringList namen = QDir(verzeichnis)
                                  .entryList({ kPrefix + u'*' },
                                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : namen) {
        const QRegularExpressionMatch m = muster.match(name);
        if (!m.hasMatch() || m.captured(2) != hier || lebt(m.captured(1).toLongLong()))
            continue;
        const QString pfad = verzeichnis + name;
        const qint64 key = m.captured(3).toLongLong();
        if (key > 0 && kuvo.Seek(key)) {
            // Committed before the run was killed: the file is the record's. Where it cannot
            // go (its store name taken, no store folder) it stays, as the record's only copy.
            QString fehler;
            const QString ziel = kuvo.MakeBildPath(key, m.captured(4), &fehler);
            if (!ziel.isEmpty() && einsetzen(pfad, ziel) == 0) {
                DEBUG_MELDUNG("Import-Rest eingesetzt: %s", qUtf8Printable(ziel));
                ++ergebnis.eingesetzt;
            }
            continue;
        }
        if (QFile::remove(pfad)) {
            DEBUG_MELDUNG("Import-Rest entfernt: %s", qUtf8Printable(pfad));
            ++ergebnis.entfernt;
        }
    }
    return ergebnis;
}
