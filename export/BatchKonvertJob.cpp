/*
 * Turns one order into one finished picture file and reports any failure in the result.
 * BatchBildMachen leads: it reads the stored size, lets BatchZielGroesse settle the target,
 * decodes (reduced where the decoder can, else whole), then scales, sharpens, captions, copies
 * properties and saves, in that order. The Bk helpers try the reduced decode and word the reason
 * for an unreadable picture.
 */
#include "export/BatchKonvertJob.h"

#include "core/image/BildGroesse.h"
#include "core/image/BildLesbarkeit.h"
#include "core/image/GaussFilter.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "platform/exif/PropertyItems.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Why the loader gave no picture for `strPfad`.
QString BkLeseGrund(const QString& strPfad)
{
    // From the plainest cause to the vaguest: no such file, a picture of known size whose decode
    // is refused, then whatever words the readability check adds in brackets.
    if (!QFileInfo(strPfad).isFile())
        return StringTable::load(9651);
    const CUtilBitmap::DecodePlan plan = CUtilBitmap::PlanDecode(strPfad);
    if (plan.way == CUtilBitmap::DecodePlan::Way::Refused && plan.pictureSize.isValid())
        return StringTable::format(9653, { plan.pictureSize.width(), plan.pictureSize.height() });
    const QString strWorte = BildLesbarkeit::Pruefen(strPfad).trimmed();
    return strWorte.isEmpty() ? StringTable::load(9652) : StringTable::load(9652) + u" ("_s + strWorte + u')';
}

/// The picture decoded at `ziel` when the decoder shrinks while it reads (JPEG, TIFF); else null.
QImage BkReduziertLaden(const QString& strPfad, const QSize& ziel)
{
    const CUtilBitmap::DecodePlan::Way weg = CUtilBitmap::PlanDecode(strPfad, ziel).way;
    if (weg != CUtilBitmap::DecodePlan::Way::ReaderScaled && weg != CUtilBitmap::DecodePlan::Way::TiffRows)
        return QImage();
    return CUtilBitmap::LoadScaledImage(strPfad, ziel);
}

} // namespace

bool BatchZielGroesse(const QSize& quelle, const BatchGroessenRegel& regel, QSize& ziel)
{
    // Emptied first, so that a false return leaves an empty target; BatchBildMachen relies on this
    // after its second call, whose result it does not look at.
    ziel = QSize();
    QSize groesse = KonvertierteGroesse(quelle, regel.nProzent, regel.nBreite, regel.nHoehe);
    if (regel.nSizeMode == 3 && !CalcDvdSize(groesse))
        return false;
    // Tiles fill the whole box whatever the source's proportions: a 100 x 100 source in an 800 x
    // 600 box gives 800 x 600.
    if (regel.nSizeMode == 1 && regel.bGekachelt)
        groesse = QSize(regel.nBreite, regel.nHoehe);
    if (groesse.width() <= 0 || groesse.height() <= 0)
        return false;
    ziel = groesse;
    return true;
}

qint64 BatchMaxPixel()
{
    return CUtilBitmap::kFullPixelBudget;
}

QString BatchStatusText(CBildEncoder::Status status)
{
    return QString::fromLatin1(CBildEncoder::StatusName(status));
}

QString BatchNummerName(const QString& strPrefix, int nStellen, int nNummer, const QString& strExtension)
{
    // Pads with zeros but cuts nothing: with nStellen 3, 7 becomes 007 and 1234 stays 1234.
    const QString strZahl = QString::asprintf("%0*d", nStellen, nNummer);
    return strPrefix + strZahl + strExtension;
}

BatchErgebnis BatchBildMachen(const BatchAuftrag& auftrag)
{
    BatchErgebnis ergebnis;
    // Status Ok means here that no resizing step failed: strStatus stays empty and strFehler alone
    // tells the reason. Fields set earlier, such as bGelesen, survive in the returned copy.
    const auto scheitern = [&](CBildEncoder::Status status, QString strFehler) {
        QFile::remove(auftrag.strTemp);
        if (status != CBildEncoder::Status::Ok)
            ergebnis.strStatus = BatchStatusText(status);
        ergebnis.strFehler = std::move(strFehler);
        ergebnis.bOk = false;
        return ergebnis;
    };
    // The size as the loader sees it (the stored pixels) decides the target before any decode.
    QSize quelle;
    if (!CUtilBitmap::GetBildSize(auftrag.strQuelle, quelle) || quelle.isEmpty())
        return scheitern(CBildEncoder::Status::Ok, BkLeseGrund(auftrag.strQuelle));
    QSize ziel;
    // A false result does not end the job yet: the picture is loaded first, so an unreadable one
    // is reported as such and only a readable one reaches the InvalidParameter below.
    const bool bGroesse = BatchZielGroesse(quelle, auftrag.regel, ziel);
    float fRadius = 0.0f;
    float fTiefe = 0.0f;
    CUtilBitmap::GetScharfzeichnenFaktor(auftrag.nScharfzeichnen, fRadius, fTiefe);
    const bool bScharf = fRadius > 0.0f && fTiefe > 0.0f;

    // Shrinking without sharpening or tiles: the decoder reduces while it reads.
    GdiBitmap quellBild;
    // Both sides must really shrink: 4000 x 3000 to 1000 x 750 qualifies, to 4000 x 1500 does not.
    const bool bReduziert = bGroesse && !bScharf && !auftrag.regel.bGekachelt
        && auftrag.nInterpolation != InterpolationModeNearestNeighbor && ziel.width() < quelle.width()
        && ziel.height() < quelle.height();
    QImage roh;
    if (bReduziert) {
        roh = BkReduziertLaden(auftrag.strQuelle, ziel);
        if (!roh.isNull() && auftrag.bEigenschaften)
            quellBild.properties = PropertyItems::read(auftrag.strQuelle);
    }
    if (roh.isNull()) {
        std::unique_ptr<GdiBitmap> pVoll = CUtilBitmap::LoadBitmapFile(auftrag.strQuelle);
        if (!pVoll || pVoll->image.isNull())
            return scheitern(CBildEncoder::Status::Ok, BkLeseGrund(auftrag.strQuelle));
        quellBild = std::move(*pVoll);
        roh = quellBild.image;
        // The loaded size wins over the one probed before; the target is worked out again from it.
        if (roh.size() != quelle) {
            quelle = roh.size();
            BatchZielGroesse(quelle, auftrag.regel, ziel);
        }
    }
    ergebnis.bGelesen = true;
    if (ziel.isEmpty())
        return scheitern(CBildEncoder::Status::InvalidParameter, QString());
    // Widened before multiplying: 100000 x 100000 is 10^10 pixels, too many for a 32-bit int.
    if (qint64(ziel.width()) * ziel.height() > BatchMaxPixel())
        return scheitern(
            CBildEncoder::Status::OutOfMemory, StringTable::format(9741, { ziel.width(), ziel.height() }));

    GdiBitmap neu;
    if (roh.size() == ziel && !auftrag.regel.bGekachelt)
        neu.image = roh.convertToFormat(QImage::Format_ARGB32);
    else
        neu.image = CUtilBitmap::CopyBitmapRect(roh, QRect(QPoint(0, 0), roh.size()),
            QRect(QPoint(0, 0), ziel), auftrag.regel.bGekachelt, auftrag.nInterpolation);
    // Frees the pixels of a reduced decode; those of a full load are shared with quellBild and
    // stay until that is reset.
    roh = QImage();
    if (neu.image.isNull())
        return scheitern(CBildEncoder::Status::OutOfMemory, StringTable::load(138));
    if (bScharf) {
        QGaussFilter filter;
        // Blue, green and red; the alpha channel stays.
        QImage scharf = filter.UnsharpMask(neu.image, fRadius, fTiefe, nullptr, 7);
        if (!scharf.isNull())
            neu.image = std::move(scharf);
    }
    if (auftrag.pText) {
        CBatchText text;
        text.SetParameter(*auftrag.pText);
        QImage mitText = text.TextInBildKopieren(neu.image, auftrag.textDaten, ergebnis.strWarnung);
        // An unchanged cache key means the same pixels came back, so there is nothing to take
        // over.
        if (mitText.cacheKey() != neu.image.cacheKey())
            neu.image = mitText.convertToFormat(QImage::Format_ARGB32);
    }
    if (auftrag.bEigenschaften && !quellBild.properties.isEmpty()) {
        CUtilSpeichern::CopyPropertyItemsFitted(quellBild, neu, false);
        if (auftrag.bThumbnailItems)
            CUtilSpeichern::SetThumbnailItems(neu);
    }
    // The source goes before encoding, so that its pixels do not take up memory during the save.
    quellBild = GdiBitmap();
    CBildEncoder::Status status = CBildEncoder::Status::Ok;
    // The encoder's status goes into the text only, since strStatus is kept for the resizing step.
    if (!CUtilSpeichern::SaveImageQuiet(auftrag.strTemp, &neu, &status, auftrag.nQualitaet))
        return scheitern(
            CBildEncoder::Status::Ok, StringTable::format(608, { auftrag.strZiel, BatchStatusText(status) }));
    ergebnis.bOk = true;
    ergebnis.groesse = ziel;
    return ergebnis;
}
