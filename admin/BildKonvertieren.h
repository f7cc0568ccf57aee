#pragma once
// Resizing a loaded picture on its way into the store: the import with conversion and the
// clipboard import with the conversion dialog's choices. GUI thread (it works on a CBild).

#include <QtCore/QSize>
#include <QtCore/QString>

class CBild;
struct KONVERTDATEN;

/// The size a picture of `groesse` gets under `konvert`: the shared rule of
/// core/image/BildGroesse.h with its Prozent, Breite and Hoehe.
QSize KonvertierteGroesse(const QSize& groesse, const KONVERTDATEN& konvert);

/// Scales the picture `bild` holds (it must hold its bitmap) to KonvertierteGroesse with
/// the interpolation mode, and saves it to `strZiel` with the quality; with Property the
/// source's items go into the new file. On success the picture's size becomes the new
/// size. False when there is no bitmap, the scaling fails or the save fails (then an
/// error-list line, and no file at `strZiel`). `strQuelle` names the source in traces.
bool SaveBildKonvertiert(
    CBild& bild, const QString& strZiel, const KONVERTDATEN& konvert, const QString& strQuelle);
