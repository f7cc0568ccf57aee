#include "export/HtmlBildJob.h"

#include "core/image/GaussFilter.h"
#include "core/image/UtilBitmap.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

namespace {

/// `bild` fitted into `box` (aspect kept, at least 1 × 1), saved as JPEG at `nQualitaet`
/// (-1: the encoder's default). The size written comes back in `groesse`.
bool HtmlJpegSchreiben(const QImage& bild, QSize box, int nQualitaet, const QString& strPfad, QSize& groesse)
{
    QSize ziel = bild.size();
    ScaleToFit(ziel, qMax(1, box.width()), qMax(1, box.height()));
    ziel = ziel.expandedTo(QSize(1, 1));
    const QImage skaliert
        = ziel == bild.size() ? bild : bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QSaveFile datei(strPfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&datei, "jpg");
    writer.setQuality(nQualitaet);
    if (!writer.write(skaliert.convertToFormat(QImage::Format_RGB32)) || !datei.commit())
        return false;
    groesse = ziel;
    return true;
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

HtmlBildErgebnis HtmlBildMachen(const HtmlBildAuftrag& auftrag)
{
    HtmlBildErgebnis ergebnis;
    const float fScharf = HtmlScharfzeichnenFaktor(auftrag.nScharfzeichnen);
    QImageReader reader(auftrag.strQuelle);
    reader.setAutoTransform(true);
    const QSize quelle = reader.size();
    if (!quelle.isValid())
        return ergebnis;
    // Sharpening works on the whole picture; otherwise the decoder shrinks to the JPEG's size.
    QSize bildBox = auftrag.bildBox;
    if (auftrag.bOriginalgroesse && (bildBox.width() <= 0 || bildBox.height() <= 0))
        bildBox = quelle;
    QSize ziel = quelle;
    ScaleToFit(ziel, qMax(1, bildBox.width()), qMax(1, bildBox.height()));
    if (fScharf <= 0.0f && ziel.width() < quelle.width() && ziel.height() < quelle.height() && ziel.isValid())
        reader.setScaledSize(ziel);
    const QImage roh = reader.read();
    if (roh.isNull())
        return ergebnis;
    // The thumbnail comes from the unsharpened picture.
    QImage bild = roh;
    if (fScharf > 0.0f) {
        QGaussFilter filter;
        QImage scharf = filter.UnsharpMask(bild, fScharf, fScharf);
        if (!scharf.isNull())
            bild = std::move(scharf);
    }
    bool bOk = HtmlJpegSchreiben(roh, auftrag.miniBox, auftrag.nMiniQualitaet,
                   auftrag.strZiel + auftrag.strMini, ergebnis.mini)
        && HtmlJpegSchreiben(
            bild, bildBox, auftrag.nBildQualitaet, auftrag.strZiel + auftrag.strBild, ergebnis.bild);
    if (bOk && !auftrag.strKopie.isEmpty()) {
        const QString strKopie = auftrag.strZiel + auftrag.strKopie;
        QFile::remove(strKopie);
        bOk = QFile::copy(auftrag.strQuelle, strKopie);
        if (bOk)
            ergebnis.nKopieBytes = QFileInfo(strKopie).size();
    }
    if (!bOk) {
        HtmlBildDateienLoeschen(auftrag);
        return HtmlBildErgebnis {};
    }
    ergebnis.bOk = true;
    return ergebnis;
}
