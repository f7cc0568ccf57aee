#include "imaging/VektorKonvertierung.h"

#include "core/image/UtilBitmap.h"
#include "platform/wmf/WmfBild.h"

namespace VektorKonvertierung {

QSize ZielGroesse(QSize natuerlich, QSize wahl, bool bOriginal)
{
    if (natuerlich.width() < 1 || natuerlich.height() < 1 || wahl.width() < 1 || wahl.height() < 1)
        return {};
    if (bOriginal && wahl.width() >= natuerlich.width() && wahl.height() >= natuerlich.height())
        wahl = natuerlich;
    QSize ziel = natuerlich;
    ScaleToFit(ziel, wahl.width(), wahl.height());
    // A hair-thin picture keeps one pixel on its short side.
    return QSize(qMax(ziel.width(), 1), qMax(ziel.height(), 1));
}

QImage Konvertiere(const QByteArray& data, QSize natuerlich, QSize wahl, bool bOriginal, Argb hintergrund)
{
    const QSize ziel = ZielGroesse(natuerlich, wahl, bOriginal);
    if (!ziel.isValid())
        return {};
    // The child cuts a size beyond its longest edge down; the fitting below enlarges that.
    const QImage gezeichnet = WmfBild::Render(data, ziel);
    if (gezeichnet.isNull())
        return {};
    return CUtilBitmap::KonvertToBitmap(gezeichnet, ziel, hintergrund);
}

} // namespace VektorKonvertierung
