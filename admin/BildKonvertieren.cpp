/*
 * Scales a picture's bitmap into a local copy, saves that copy to a file and updates the picture's
 * recorded size last, so each early exit leaves that size unchanged.
 */
#include "admin/BildKonvertieren.h"

#include "admin/ImportOption.h"
#include "core/diag/Debug.h"
#include "core/image/BildGroesse.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QRect>

QSize KonvertierteGroesse(const QSize& groesse, const KONVERTDATEN& konvert)
{
    return KonvertierteGroesse(groesse, konvert.Prozent, konvert.Breite, konvert.Hoehe);
}

bool SaveBildKonvertiert(
    CBild& bild, const QString& strZiel, const KONVERTDATEN& konvert, const QString& strQuelle)
{
    const GdiBitmap* pQuelle = bild.GetBitmap();
    if (!pQuelle || pQuelle->image.isNull())
        return false;
    const QSize neu = KonvertierteGroesse(pQuelle->image.size(), konvert);
    // One bad side is enough: a computed 0 x 480 stops here, before any scaling or file access.
    if (neu.width() <= 0 || neu.height() <= 0)
        return false;
    GdiBitmap kopie;
    kopie.image = CUtilBitmap::CopyBitmapRect(
        pQuelle->image, pQuelle->image.rect(), QRect(QPoint(0, 0), neu), false, konvert.InterpolMode);
    if (kopie.image.isNull()) {
        DEBUG_MELDUNG("SaveBildKonvertiert (%s): scaling failed", qUtf8Printable(strQuelle));
        return false;
    }
    // Only the image of `kopie` was filled, so the source bitmap goes along to supply the
    // properties.
    const bool bOk = CUtilSpeichern::SaveImageWithProperties(
        strZiel, kopie, pQuelle, konvert.Property != 0, konvert.Quality);
    // A failed save must not leave the record with dimensions no file has.
    if (bOk)
        bild.SetBildSize(neu.width(), neu.height());
    return bOk;
}
