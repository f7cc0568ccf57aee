/*
 * Turns a position into the record owners display, and emits records on targets that still exist.
 */
#include "presentation/media/PlaySound.h"

PLAYSOUND_MELDUNG PLAYSOUND_MELDUNG::Position(int nMs)
{
    // 3725042 ms gives "01:02:05" and 42.
    PLAYSOUND_MELDUNG m;
    m.nPosition = nMs;
    m.strPosition
        = QString::asprintf("%02d:%02d:%02d", nMs / 3600000, (nMs % 3600000) / 60000, (nMs % 60000) / 1000);
    m.nMillisekunden = nMs % 1000;
    return m;
}

void CSoundZiel::Zustellen(
    const QPointer<CSoundZiel>& ziel, quint32 nMeldung, int nCode, const PLAYSOUND_MELDUNG& m)
{
    if (ziel)
        emit ziel->meldung(nMeldung, nCode, m);
}
