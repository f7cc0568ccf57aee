#pragma once
// The two value blocks of a picture import: what the import command chose (IMPORTOPTION)
// and how pictures are resized on their way into the store (KONVERTDATEN, from the
// conversion dialog). Plain values, copied freely.

#include <QtCore/QString>

/// The import command's choices, read by CBildImport.
struct IMPORTOPTION
{
    /// 0 keep the source type, 1 BMP, 2 GIF, 3 PNG, 4 TIF, 5 JPG.
    int nSpeichernAls = 0;
    /// Decimal texts; empty = no bound.
    QString strMinPixel;
    QString strMaxPixel;

    /// The target extension of a save-as type ("BMP" ... "JPG"); empty for 0 and unknown types.
    static QString Extension(int nSpeichernAls);
};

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
