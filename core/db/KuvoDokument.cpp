/*
 * Passes the picture record's requests on to the database access object or to the shown list, both
 * held by reference. Most calls are plain forwards; the logic of its own lies in deleting files.
 * There DeleteAudioFile finds the sound file, derives a permitted root from its location and hands
 * both to DeleteFile, which checks the root before anything is removed.
 */
#include "core/db/KuvoDokument.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilAudio.h"
#include "core/util/UtilPfad.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <algorithm>

namespace {

// True when `path` lies below `root` (both resolved; the file itself need not exist).
bool liegtUnter(const QString& path, const QString& root)
{
    const QString strRoot = QFileInfo(root).canonicalFilePath();
    // Only the parent folder is resolved, so the file may be missing but its folder must exist:
    // canonicalFilePath gives an empty string for a missing path, and the answer is then false.
    const QString strOrdner = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (strRoot.isEmpty() || strOrdner.isEmpty())
        return false;
    // The separator keeps sibling folders apart: with root "/db/1", the folder "/db/10" shares the
    // prefix but not "/db/1/".
    return strOrdner == strRoot || strOrdner.startsWith(CUtilPfad::AddSeparator(strRoot));
}

// The database folder of a store file: "<folder>/NNNN/MMMM.ext" where <folder> holds a
// database file. Empty for any other file.
QString datenbankOrdnerVon(const QString& path)
{
    const QFileInfo ordner(QFileInfo(path).absolutePath());
    const QString strName = ordner.fileName();
    // At least four digits are required, so "0012" and "12345" pass while "12" or "2024a" gives an
    // empty result.
    if (strName.size() < 4
        || !std::all_of(strName.begin(), strName.end(), [](QChar c) { return c.isDigit(); }))
        return QString();
    const QString strDatenbank = ordner.absolutePath();
    // A numeric folder name alone proves nothing, since a user's own folder may be called "2024";
    // a database file of either kind must lie one level up.
    if (CUtilPfad::FileExists(CKuvo::MakeDatenbankFileName(strDatenbank, true)) != 1
        && CUtilPfad::FileExists(CKuvo::MakeDatenbankFileName(strDatenbank, false)) != 1)
        return QString();
    return strDatenbank;
}

} // namespace

CKuvoDokument::CKuvoDokument(CKuvo& kuvo, CBildArray& bildArray)
    : m_Kuvo(kuvo)
    , m_BildArray(bildArray)
{
}

bool CKuvoDokument::DeleteBild(qint64 key, const QString& dbKey)
{
    return m_Kuvo.DeleteBild(key, dbKey);
}

bool CKuvoDokument::RemoveBild(CBild* pBild)
{
    return m_BildArray.RemoveBild(pBild);
}

QString CKuvoDokument::GetBildPath(const QString& dbKey, qint64 key, const QString& extension) const
{
    return m_Kuvo.GetBildPath(dbKey, key, extension);
}

QString CKuvoDokument::GetDBPath(const QString& dbKey) const
{
    if (dbKey.isEmpty())
        return m_Kuvo.IsOpen() ? m_Kuvo.GetVerzeichnis() : QString();
    return CKuvo::GetDBPath(dbKey);
}

bool CKuvoDokument::IsDatenbankWritable() const
{
    return m_Kuvo.IsOpen() && !m_Kuvo.IsReadOnly();
}

bool CKuvoDokument::DeleteFile(const QString& path, bool toRecycleBin, const QString& allowedRootFolder)
{
    if (path.isEmpty())
        return false;
    // Only 0 counts as gone; any other result goes on to the root check and the deletion.
    if (CUtilPfad::FileExists(path) == 0)
        return true; // nothing there: gone already
    if (!allowedRootFolder.isEmpty() && !liegtUnter(path, allowedRootFolder))
        return false;
    return CUtilPfad::DeleteFileAndDirectory(path, toRecycleBin, allowedRootFolder);
}

bool CKuvoDokument::DeleteAudioFile(const QString& picturePath, bool toRecycleBin)
{
    // Unlike DeleteFile, an empty path is a success here: no picture means no audio file to
    // remove.
    if (picturePath.isEmpty())
        return true;
    const QString strAudio = CUtilAudio::GetAudioFile(QFileInfo(picturePath).absoluteFilePath());
    if (strAudio.isEmpty())
        return true;
    // For "/db/0001/0002.wav" the root is "/db" if a database file lies there. Otherwise the root
    // is empty, which skips the containment check in DeleteFile.
    return DeleteFile(strAudio, toRecycleBin, datenbankOrdnerVon(strAudio));
}

IBildDokument::ThumbnailStatus CKuvoDokument::ReadThumbnail(const CBild& bild, QImage& thumbnail)
{
    return m_Kuvo.ReadThumbnailOhneWechsel(bild, thumbnail);
}

bool CKuvoDokument::WriteThumbnail(const CBild& bild, const QImage& thumbnail)
{
    return m_Kuvo.WriteThumbnail(bild, thumbnail);
}

void CKuvoDokument::LimitThumbnails(CBild* pBild)
{
    m_BildArray.LimitThumbnails(pBild);
}

void CKuvoDokument::ThumbnailFreigegeben(CBild* pBild)
{
    m_BildArray.ThumbnailFreigegeben(pBild);
}

bool CKuvoDokument::KeepsCopies() const
{
    return m_Kuvo.IsOpen() && !m_Kuvo.IsLink();
}

void CKuvoDokument::UpdateAllViews(int hint)
{
    if (IBildArrayDokument* pDokument = m_BildArray.GetDokument())
        pDokument->UpdateAllViews(hint);
}

qint64 CKuvoDokument::AddBild(CBild& bild)
{
    return m_Kuvo.AddBild(bild);
}

QString CKuvoDokument::MakeBildPath(qint64 key, const QString& extension)
{
    return m_Kuvo.MakeBildPath(key, extension);
}

void CKuvoDokument::AppendBild(std::unique_ptr<CBild> bild)
{
    if (!bild)
        return;
    // After release() the unique_ptr no longer frees the picture. The size is read after Add, so
    // the count shown includes it.
    m_BildArray.Add(bild.release());
    Rueckmeldung().ShowFoundCount(m_BildArray.GetSize());
}
