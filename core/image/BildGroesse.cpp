/*
 * Works out converted picture sizes in integer arithmetic: one function returns a new size, the
 * other rewrites its argument only on success.
 */
#include "core/image/BildGroesse.h"

#include "core/image/UtilBitmap.h"

#include <limits>

QSize KonvertierteGroesse(const QSize& groesse, int prozent, int breite, int hoehe)
{
    int neueBreite = groesse.width();
    int neueHoehe = groesse.height();
    if (prozent != -1) {
        // Widened to 64 bits before multiplying, so a large side cannot wrap; 333 at 50 percent
        // gives 166.
        neueBreite = int(qint64(neueBreite) * prozent / 100);
        neueHoehe = int(qint64(neueHoehe) * prozent / 100);
    } else if (breite != -1) {
        ScaleToFit(neueBreite, neueHoehe, breite, hoehe);
    }
    return QSize(neueBreite, neueHoehe);
}

bool CalcDvdSize(QSize& groesse)
{
    constexpr qint64 kHoehe = 1430;
    if (groesse.height() <= 0)
        return false;
    // 64-bit steps: a width of a few million pixels times 1430 must not wrap.
    const qint64 breite = qint64(groesse.width()) * kHoehe / groesse.height() * 540 / 590;
    // For 4000 x 3000 the steps give 1906, then 1744. A width beyond int is refused before groesse
    // is touched.
    if (breite > std::numeric_limits<int>::max())
        return false;
    groesse = QSize(int(breite), int(kHoehe));
    return true;
}
