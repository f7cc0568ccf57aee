#pragma once
// The two value blocks of a picture import: what the import command chose (IMPORTOPTION,
// shared with the main window's database commands)
// and how pictures are resized on their way into the store (KONVERTDATEN, from the
// conversion dialog). Plain values, copied freely.

#include "ui/anschluss/DatenbankAnschluss.h"

#include <QtCore/QString>

/// The target extension of import save-as type `nSpeichernAls` of IMPORTOPTION ("BMP" ...
/// "JPG"); empty for 0 (keep the source type) and unknown types.
QString ImportExtension(int nSpeichernAls);

/// How SaveBildKonvertiert resizes and saves a picture; -1 marks a field not used.
struct KONVERTDATEN
{
    int InterpolMode = 0; ///< interpolation mode 0-7 (the combo entry's item data)
    int Quality = -1; ///< JPEG quality; -1 = the encoder's standard
    int Prozent = -1; ///< scale in percent
    int Breite = -1; ///< target box width
    int Hoehe = -1; ///< target box height
    int Property = 0; ///< nonzero: the source's property items go into the new file
};
