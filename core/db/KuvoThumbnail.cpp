// Stored thumbnails: the blob of a picture's Thumbnail row, read into a QImage and written
// from one. The blob forms (raw or JPEG) and their checks are ThumbnailBlob's
// (core/ThumbnailBlob.h); here the database side: which database, which row, insert or
// replace, and what a blob that cannot be read means for the caller.
//
// Reading is on the path of drawing the thumbnail grid, so it shows nothing: a damaged
// blob is reported to the caller, which decides whether it may tell the user, and builds
// the thumbnail again.

#include "core/record/Bild.h"
#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/ini/SettingsKeys.h"
#include "core/image/ThumbnailBlob.h"
#include "core/image/UtilBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/jet/JetDatenbank.h"

#include <QtGui/QImage>

namespace {

int thumbnailQuality()
{
    return CIniFile::GetProgramInt(SettingsKeys::Write::ThumbnailQuality);
}

// A raw blob whose header is whole but whose stride does not fit its width: the Windows
// program showed the error bitmap for it rather than building the thumbnail again.
bool hatFalscheZeilenlaenge(const QByteArray& blob)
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

    QByteArray blob;
    bool bGefunden = false;
    if (m_bSQLite) {
        CRecSetThumbnailSQLite* pRecSet = m_pSQLite ? m_pSQLite->GetRecSetThumbnail() : nullptr;
        bGefunden = pRecSet && pRecSet->Read(nKey, blob);
    } else if (m_pJet) {
        bGefunden = m_pJet->ReadThumbnail(nKey, blob);
    }
    if (!bGefunden) {
        DEBUG_MELDUNG("Der Pkey %lld nicht in der Thumbnail-Tabelle gefunden !", qlonglong(nKey));
        return Status::Fehlt;
    }

    if (hatFalscheZeilenlaenge(blob)) {
        thumbnail = MakeErrorBitmap();
        return Status::Gelesen;
    }
    ThumbnailBlob::Result why = ThumbnailBlob::Result::Ok;
    if (!ThumbnailBlob::Decode(blob, thumbnail, &why)) {
        DEBUG_MELDUNG("Miniaturbild von Pkey=%lld nicht lesbar (%s, %lld Bytes)", qlonglong(nKey), grund(why),
            qlonglong(blob.size()));
        return Status::Beschaedigt;
    }
    return Status::Gelesen;
}

bool CKuvo::SchreibeThumbnail(const CBild& bild, const QImage& thumbnail, CRecSetThumbnailSQLite& recSet,
    bool bInsert, ThumbnailForm nForm)
{
    QString strFehler;
    QByteArray blob;
    switch (nForm) {
    case ThumbnailForm::NachTyp:
        blob = ThumbnailBlob::Encode(thumbnail, bild.GetExtention(), thumbnailQuality(), &strFehler);
        break;
    case ThumbnailForm::Raw:
        blob = ThumbnailBlob::EncodeRaw(thumbnail, &strFehler);
        break;
    case ThumbnailForm::Jpeg:
        blob = ThumbnailBlob::EncodeJpeg(thumbnail, thumbnailQuality(), &strFehler);
        break;
    }
    if (blob.isEmpty()) {
        DEBUG_MELDUNG("Miniaturbild von \"%s\" nicht kodiert: %s",
            qUtf8Printable(bild.GetText(CBild::TEXT_HERKUNFT)), qUtf8Printable(strFehler));
        return false;
    }
    return recSet.Write(bInsert, bild.m_nKey, blob);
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
    if (!m_bSQLite || thumbnail.isNull())
        return false;
    CRecSetThumbnailSQLite* pRecSet = m_pSQLite->GetRecSetThumbnail();
    if (!pRecSet)
        return false;
    return SchreibeThumbnail(
        bild, thumbnail, *pRecSet, !pRecSet->Exists(bild.m_nKey), ThumbnailForm::NachTyp);
}

bool CKuvo::WriteThumbnail(const CBild& bild)
{
    if (bild.m_nKey == 0 || (IsOpen() && !IsOpenName(bild.TextView(CBild::TEXT_DBKEY))))
        return true;
    const QImage* pThumbnail = bild.GetThumbnail();
    return pThumbnail && WriteThumbnail(bild, *pThumbnail);
}

bool CKuvo::WriteThumbnailRaw(const CBild& bild, bool bInsert)
{
    const QImage* pThumbnail = bild.GetThumbnail();
    CRecSetThumbnailSQLite* pRecSet = m_bSQLite && m_pSQLite ? m_pSQLite->GetRecSetThumbnail() : nullptr;
    return pThumbnail && pRecSet
        && SchreibeThumbnail(bild, *pThumbnail, *pRecSet, bInsert, ThumbnailForm::Raw);
}

bool CKuvo::WriteThumbnailJpeg(const CBild& bild, bool bInsert)
{
    const QImage* pThumbnail = bild.GetThumbnail();
    CRecSetThumbnailSQLite* pRecSet = m_bSQLite && m_pSQLite ? m_pSQLite->GetRecSetThumbnail() : nullptr;
    return pThumbnail && pRecSet
        && SchreibeThumbnail(bild, *pThumbnail, *pRecSet, bInsert, ThumbnailForm::Jpeg);
}

bool CKuvo::ExistsThumbnail(qint64 nKey)
{
    if (!IsOpen())
        return false;
    if (m_bSQLite)
        return m_pSQLite->ExistsThumbnail(nKey);
    return m_pJet->ExistsThumbnail(nKey);
}
