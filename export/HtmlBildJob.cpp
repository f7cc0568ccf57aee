#include "export/HtmlBildJob.h"

#include "core/image/BildLesbarkeit.h"
#include "core/image/GaussFilter.h"
#include "core/image/UtilBitmap.h"
#include "core/util/UtilPfad.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A reason: the German `strLead`, then what the library or the system said, in parentheses.
QString HtmlGrund(const QString& strLead, const QString& strWorte)
{
    const QString strSauber = strWorte.trimmed();
    return strSauber.isEmpty() ? strLead : strLead + u" ("_s + strSauber + u')';
}

/// Why the loader gave no picture for `strPfad`: the file is missing, the picture is beyond
/// the loader's budget, or the decoder names the damage.
QString HtmlLeseGrund(const QString& strPfad)
{
    if (!QFileInfo(strPfad).isFile())
        return StringTable::load(9651);
    const CUtilBitmap::DecodePlan plan = CUtilBitmap::PlanDecode(strPfad);
    if (plan.way == CUtilBitmap::DecodePlan::Way::Refused && plan.pictureSize.isValid())
        return StringTable::format(9653, { plan.pictureSize.width(), plan.pictureSize.height() });
    return HtmlGrund(StringTable::load(9652), BildLesbarkeit::Pruefen(strPfad));
}

/// `bild` fitted into `box` (aspect kept, at least 1 × 1), saved as JPEG at `nQualitaet`
/// (-1: the encoder's default). The size written comes back in `groesse`. Empty on success,
/// else the reason.
QString HtmlJpegSchreiben(
    const QImage& bild, QSize box, int nQualitaet, const QString& strPfad, QSize& groesse)
{
    QSize ziel = bild.size();
    ScaleToFit(ziel, qMax(1, box.width()), qMax(1, box.height()));
    ziel = ziel.expandedTo(QSize(1, 1));
    const QImage skaliert
        = ziel == bild.size() ? bild : bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString strLead = StringTable::format(9654, { strPfad });
    QSaveFile datei(strPfad);
    if (!datei.open(QIODevice::WriteOnly))
        return HtmlGrund(strLead, datei.errorString());
    QImageWriter writer(&datei, "jpg");
    writer.setQuality(nQualitaet);
    if (!writer.write(skaliert.convertToFormat(QImage::Format_RGB32)))
        return HtmlGrund(strLead, writer.errorString());
    if (!datei.commit())
        return HtmlGrund(strLead, datei.errorString());
    groesse = ziel;
    return QString();
}

/// The picture decoded by the program's loader: at `ziel` when `bSkaliert` and the decoder
/// shrinks while it reads (JPEG, TIFF), else whole. Null when it cannot be read.
QImage HtmlBildLaden(const QString& strPfad, const QSize& ziel, bool bSkaliert)
{
    if (bSkaliert) {
        const CUtilBitmap::DecodePlan::Way weg = CUtilBitmap::PlanDecode(strPfad, ziel).way;
        if (weg == CUtilBitmap::DecodePlan::Way::ReaderScaled
            || weg == CUtilBitmap::DecodePlan::Way::TiffRows) {
            QImage bild = CUtilBitmap::LoadScaledImage(strPfad, ziel);
            if (!bild.isNull())
                return bild;
        }
    }
    const std::unique_ptr<GdiBitmap> pBitmap = CUtilBitmap::LoadBitmapFile(strPfad);
    return pBitmap ? pBitmap->image : QImage();
}

} // namespace

float HtmlScharfzeichnenFaktor(int nStufe)
{
    switch (nStufe) {
    case 1:
        return 0.5f;
    case 2:
        return 1.0f;
    case 3:
        return 1.5f;
    default:
        return 0.0f;
    }
}

void HtmlBildDateienLoeschen(const HtmlBildAuftrag& auftrag)
{
    QFile::remove(auftrag.strZiel + auftrag.strMini);
    QFile::remove(auftrag.strZiel + auftrag.strBild);
    if (!auftrag.strKopie.isEmpty())
        QFile::remove(auftrag.strZiel + auftrag.strKopie);
}

QString HtmlBildFehlerZeile(const QString& strQuelle, const QString& strFehler)
{
    return strFehler.isEmpty() ? strQuelle : StringTable::format(9650, { strQuelle, strFehler });
}

HtmlBildErgebnis HtmlBildMachen(const HtmlBildAuftrag& auftrag)
{
    const auto scheitern = [&auftrag](QString strFehler) {
        HtmlBildDateienLoeschen(auftrag);
        HtmlBildErgebnis fehler;
        fehler.strFehler = std::move(strFehler);
        return fehler;
    };
    const float fScharf = HtmlScharfzeichnenFaktor(auftrag.nScharfzeichnen);
    // The size as the loader sees it: the stored pixels, not turned by an Orientation tag.
    QSize quelle;
    if (!CUtilBitmap::GetBildSize(auftrag.strQuelle, quelle) || quelle.isEmpty())
        return scheitern(HtmlLeseGrund(auftrag.strQuelle));
    QSize bildBox = auftrag.bildBox;
    if (auftrag.bOriginalgroesse && (bildBox.width() <= 0 || bildBox.height() <= 0))
        bildBox = quelle;
    QSize ziel = quelle;
    ScaleToFit(ziel, qMax(1, bildBox.width()), qMax(1, bildBox.height()));
    // Sharpening works on the whole picture; otherwise the decoder shrinks to the JPEG's size.
    const bool bSkaliert = fScharf <= 0.0f && ziel.isValid() && ziel.width() < quelle.width()
        && ziel.height() < quelle.height();
    const QImage roh = HtmlBildLaden(auftrag.strQuelle, ziel, bSkaliert);
    if (roh.isNull())
        return scheitern(HtmlLeseGrund(auftrag.strQuelle));
    // The thumbnail comes from the unsharpened picture.
    QImage bild = roh;
    if (fScharf > 0.0f) {
        QGaussFilter filter;
        QImage scharf = filter.UnsharpMask(bild, fScharf, fScharf);
        if (!scharf.isNull())
            bild = std::move(scharf);
    }
    HtmlBildErgebnis ergebnis;
    QString strFehler = HtmlJpegSchreiben(
        roh, auftrag.miniBox, auftrag.nMiniQualitaet, auftrag.strZiel + auftrag.strMini, ergebnis.mini);
    if (strFehler.isEmpty())
        strFehler = HtmlJpegSchreiben(
            bild, bildBox, auftrag.nBildQualitaet, auftrag.strZiel + auftrag.strBild, ergebnis.bild);
    if (strFehler.isEmpty() && !auftrag.strKopie.isEmpty()) {
        const QString strKopie = auftrag.strZiel + auftrag.strKopie;
        if (const int nErrno = CUtilPfad::CopyFileReplace(auftrag.strQuelle, strKopie); nErrno != 0)
            strFehler = HtmlGrund(StringTable::format(9655, { strKopie }), qt_error_string(nErrno));
        else
            ergebnis.nKopieBytes = QFileInfo(strKopie).size();
    }
    if (!strFehler.isEmpty())
        return scheitern(std::move(strFehler));
    ergebnis.bOk = true;
    return ergebnis;
}
