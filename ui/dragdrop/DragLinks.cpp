#include "ui/dragdrop/DragLinks.h"

#include "ui/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CDragLinks::CDragLinks(const QStringList& basen)
{
    QStringList pfade = basen;
    if (pfade.isEmpty()) {
        pfade.append(QDir::tempPath());
        const QString strCache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!strCache.isEmpty())
            pfade.append(strCache);
    }
    for (const QString& strPfad : pfade)
        m_basen.push_back(Basis { strPfad, nullptr, QString() });
}

CDragLinks::~CDragLinks() = default; // each QTemporaryDir removes its folder with the links

QStringList CDragLinks::Ordner() const
{
    QStringList ordner;
    for (const Basis& basis : m_basen) {
        if (basis.pOrdner && basis.pOrdner->isValid())
            ordner.append(basis.pOrdner->path());
    }
    return ordner;
}

bool CDragLinks::IstDateiname(const QString& strName)
{
    return !strName.isEmpty() && strName != u"." && strName != u".." && !strName.contains(u'/')
        && !strName.contains(QChar(0));
}

QString CDragLinks::ZugOrdner(Basis& basis)
{
    if (!basis.strZug.isEmpty())
        return basis.strZug;
    if (!basis.pOrdner) {
        if (!QDir().mkpath(basis.strPfad))
            return {};
        basis.pOrdner
            = std::make_unique<QTemporaryDir>(basis.strPfad + QStringLiteral("/korvinax-ziehen-XXXXXX"));
        if (!basis.pOrdner->isValid())
            qCWarning(uiLog) << "no private folder for the drag names in" << basis.strPfad;
    }
    if (!basis.pOrdner->isValid())
        return {};
    // A subfolder per drag: the names of one drag are distinct, those of two drags need not be.
    const QString strZug = basis.pOrdner->path() + u'/' + QString::number(m_nZug);
    if (QDir().mkdir(strZug))
        basis.strZug = strZug;
    return basis.strZug;
}

QStringList CDragLinks::Anbieten(const QStringList& pfade, const QStringList& namen)
{
    QStringList angeboten = pfade;
    ++m_nZug;
    for (Basis& basis : m_basen)
        basis.strZug.clear();

    for (qsizetype i = 0; i < pfade.size() && i < namen.size(); ++i) {
        const QString& strName = namen[i];
        if (!IstDateiname(strName) || pfade[i].isEmpty())
            continue;
        // No stat first: linkat refuses folders and missing files by itself, and a drag of
        // thousands of pictures should not pay for two system calls per file.
        const QByteArray ziel = QFile::encodeName(pfade[i]);
        for (Basis& basis : m_basen) {
            const QString strZug = ZugOrdner(basis);
            if (strZug.isEmpty())
                continue;
            const QString strLink = strZug + u'/' + strName;
            // Follows a symbolic link to the file itself.
            if (::linkat(AT_FDCWD, ziel.constData(), AT_FDCWD, QFile::encodeName(strLink).constData(),
                    AT_SYMLINK_FOLLOW)
                == 0) {
                angeboten[i] = strLink;
                break;
            }
            // Only another file system is worth the next base; a refused link or a name
            // taken twice would fail there too.
            if (errno != EXDEV)
                break;
        }
    }
    return angeboten;
}
