// Stored thumbnails: the blob of a picture's Thumbnail row, read into a QImage and written
// from one. The blob forms (raw or JPEG) and their checks are ThumbnailBlob's
// (core/image/ThumbnailBlob.h); here the database side: which database, which row, insert or
// replace, and what a blob that cannot be read means for the caller.
//
// Reading is on the path of drawing the thumbnail grid, so it shows nothing: a damaged
// blob is reported to the caller, which decides whether it may tell the user, and builds
// the thumbnail again.

#include "core/db/Kuvo.h"
#include "core/db/SqlStatement.h"
#include "core/diag/Debug.h"
#include "core/image/ThumbnailBlob.h"
#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>

namespace {

// A raw blob whose header is whole but whose stride does not fit its width: the Windows
// program showed the error bitmap for it rather than building the thumbnail again.
bool hatFalscheZeilenlaenge(QByteArrayView blob)
{
    THUMB_HEADER header;
    return ThumbnailBlob::IsRawBlob(blob) && ThumbnailBlob::ReadHeader(blob, header)
        && quint64(header.nStride) != quint64(header.nWidth) * 4;
}

const char* grund(ThumbnailBlob::Result why)
{
    switch (why) {
    case ThumbnailBlob::Result::Ok:
        return "ok";
    case ThumbnailBlob::Result::Empty:
        return "leer";
    case ThumbnailBlob::Result::BadHeader:
        return "Kopf";
    case ThumbnailBlob::Result::BadData:
        return "Daten";
    case ThumbnailBlob::Result::NotAPicture:
        return "kein Bild";
    }
    return "?";
}

} // namespace

IBildDokument::ThumbnailStatus CKuvo::ReadThumbnail(const CBild& bild, QImage& thumbnail)
{
    using Status = IBildDokument::ThumbnailStatus;
    thumbnail = QImage();
    const qint64 nKey = bild.m_nKey;
    DEBUG_MELDUNG("n64Pkey=%lld", qlonglong(nKey));
    if (nKey == 0 || !EnsureOpen(bild.TextView(CBild::TEXT_DBKEY)))
        return Status::Fehlt;

    if (!m_engine)
        return Status::Fehlt;
    return LeseThumbnail(*m_engine, nKey, thumbnail);
}

IBildDokument::ThumbnailStatus CKuvo::LeseThumbnail(DatabaseEngine& engine, qint64 nKey, QImage& thumbnail)
{
    using Status = IBildDokument::ThumbnailStatus;
    // Decoded while the engine lends its row: no copy of the blob. The reader keeps what
    // it found in one place, so the callable stays small enough to need no allocation.
    struct Gelesen
    {
        QImage& thumbnail;
        Status status = Status::Beschaedigt;
        ThumbnailBlob::Result why = ThumbnailBlob::Result::Ok;
        qsizetype nBytes = 0;
    } gelesen { thumbnail };
    const bool bZeile = engine.readThumbnailView(nKey, [&gelesen](QByteArrayView blob) {
        gelesen.nBytes = blob.size();
        if (hatFalscheZeilenlaenge(blob)) {
            gelesen.thumbnail = MakeErrorBitmap();
            gelesen.status = Status::Gelesen;
        } else if (ThumbnailBlob::Decode(blob, gelesen.thumbnail, &gelesen.why)) {
            gelesen.status = Status::Gelesen;
        }
    });
    if (!bZeile) {
        DEBUG_MELDUNG("Der Pkey %lld nicht in der Thumbnail-Tabelle gefunden !", qlonglong(nKey));
        return Status::Fehlt;
    }
    if (gelesen.status == Status::Beschaedigt)
        DEBUG_MELDUNG("Miniaturbild von Pkey=%lld nicht lesbar (%s, %lld Bytes)", qlonglong(nKey),
            grund(gelesen.why), qlonglong(gelesen.nBytes));
    return gelesen.status;
}

bool CKuvo::WriteThumbnail(const CBild& bild, const QImage& thumbnail)
{
    if (bild.m_nKey == 0)
        return true;
    if (!IsOpen())
        return false;
    // A picture of another database keeps its row there; no switch for a thumbnail.
    if (!IsOpenName(bild.TextView(CBild::TEXT_DBKEY)))
        return true;
    // Not shown: a thumbnail is written on the side of painting and loading pictures. A
    // read-only database is never written; the picture keeps its rebuilt thumbnail in
    // memory only.
    if (!m_engine->canWrite() || m_bReadOnly || thumbnail.isNull())
        return false;
    // A file that refused one thumbnail refuses the next: the user was told once, the
    // grid builds the thumbnails from the pictures, and the file is not touched again.
    const QString strDatei = GetDatenbankFileName();
    if (ThumbnailsGesperrt().contains(strDatei)) {
        DEBUG_MELDUNG("Miniaturbild von Pkey=%lld nicht gespeichert: %s", qlonglong(bild.m_nKey),
            qUtf8Printable(strDatei));
        return false;
    }
    const DbError fehler = m_engine->writeThumbnail(
        bild, thumbnail, ThumbnailForm::ByType, !m_engine->existsThumbnail(bild.m_nKey));
    if (fehler.hasMessage()) {
        ThumbnailsGesperrt().append(strDatei);
        const QString strText = fehler.text();
        DEBUG_MELDUNG("%s", qUtf8Printable(strText));
        // A box opened inside a paint would paint again: it waits for the paint's end.
        if (CPaintScope::IsPainting())
            QTimer::singleShot(0, [strText] { showDatabaseMessage(strText); });
        else
            showDatabaseMessage(strText);
    }
    return !fehler.isError();
}

QStringList& CKuvo::ThumbnailsGesperrt()
{
    static QStringList dateien;
    return dateien;
}

bool CKuvo::WriteThumbnail(const CBild& bild)
{
    if (bild.m_nKey == 0 || (IsOpen() && !IsOpenName(bild.TextView(CBild::TEXT_DBKEY))))
        return true;
    const QImage* pThumbnail = bild.GetThumbnail();
    return pThumbnail && WriteThumbnail(bild, *pThumbnail);
}

bool CKuvo::SchreibeGehaltenesThumbnail(const CBild& bild, bool bInsert, ThumbnailForm nForm)
{
    const QImage* pThumbnail = bild.GetThumbnail();
    return pThumbnail && m_engine && m_engine->canWrite()
        && !m_engine->writeThumbnail(bild, *pThumbnail, nForm, bInsert).isError();
}

bool CKuvo::WriteThumbnailRaw(const CBild& bild, bool bInsert)
{
    return SchreibeGehaltenesThumbnail(bild, bInsert, ThumbnailForm::Raw);
}

bool CKuvo::WriteThumbnailJpeg(const CBild& bild, bool bInsert)
{
    return SchreibeGehaltenesThumbnail(bild, bInsert, ThumbnailForm::Jpeg);
}

bool CKuvo::ExistsThumbnail(qint64 nKey)
{
    return IsOpen() && m_engine->existsThumbnail(nKey);
}

bool CKuvo::ReadThumbnailBlob(qint64 nKey, QByteArray& blob)
{
    blob.clear();
    return IsOpen() && m_engine->readThumbnail(nKey, blob);
}
