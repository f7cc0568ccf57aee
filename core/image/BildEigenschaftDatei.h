#pragma once
// The picture-property file ".krd": a picture's metadata items exported to a file of
// their own and imported into another picture (main-frame commands "Exportieren
// Bildeigenschaften ..." and "Importieren Bildeigenschaften ...").
//
// Layout, all integers little-endian:
//
//   offset size  field
//    0     10    magic "KZ_PROP01" with its terminating NUL
//   10      4    item count n
//   14      4    block size s = 16 x n + the sum of all value lengths
//   18      s    block: n item heads, then the value area holding the values back to
//                back in item order
//
//   item head (16 bytes): tag (4), value length (4), type (2), padding (2, written as 0,
//   ignored on reading), offset of the value from the start of the value area (4).
//
// Files written by the Windows program read unchanged. A file is accepted only when
// every count, length and offset fits: the block fills the file exactly, the heads fit
// into the block, every value lies inside the value area and the lengths add up to it.
// Anything else is refused with string 313 and changes nothing. The reader takes the
// header first and reads the block only when the file is exactly as long as the header
// announces, so a huge or endless file behind the name costs no more than its header.
//
// Main thread only (dialogs, message boxes, the program INI).

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <optional>

class CBildEigenschaftDatei
{
public:
    CBildEigenschaftDatei() = delete;

    /// Results of WriteBildPropertyFile.
    enum SchreibErgebnis {
        SCHREIBEN_OK = 0, ///< written (or a write error was shown)
        SCHREIBEN_NICHTS = 1, ///< the picture has no items; no file, no dialog
        SCHREIBEN_ABBRUCH = 2, ///< the dialog was cancelled
    };
    /// Results of ReadBildPropertyFile.
    enum LeseErgebnis {
        LESEN_DATEIFEHLER = -1, ///< the file could not be read (string 276 shown)
        LESEN_OK = 0, ///< every item was set
        LESEN_KEINE_DATEI = 1, ///< not a property file, or a damaged one (string 313 shown)
        LESEN_ABBRUCH = 2, ///< the dialog was cancelled
        LESEN_SETZEN_FEHLER = 3, ///< read, but not every item could be set on the picture
    };

    /// The file dialog behind an empty path: `speichern` chooses the save or the open
    /// dialog, `startPfad` is the last file used, `filter` the dialog filter. Returns
    /// the chosen path, empty when cancelled. Installed by the user interface as
    /// UiServices::propertyFileDialog; without one an empty path counts as cancelled.
    using DateiDialog
        = std::function<QString(bool speichern, const QString& startPfad, const QString& filter)>;

    /// The filter of the file dialogs.
    static QString Filter();

    /// Exports the items of `bitmap` to `path` (empty: the save dialog asks, starting at
    /// [Property] File; the chosen path comes back). Remembers the path in [Property]
    /// File. The file is replaced in one step; a write error shows string 276. Each item is
    /// written in the form of its tag (PropertyItems::fitToTag): items cut to it or left out
    /// are named in one message (9632, or 9420 when none was cut).
    static int WriteBildPropertyFile(QString& path, const GdiBitmap* bitmap);
    /// Imports the items of the file at `path` (empty: the open dialog asks) into
    /// `bitmap` (CUtil::SetPropertyItems, which drops the embedded thumbnail data).
    /// Remembers the path in [Property] File. A file that is no property file or is
    /// damaged shows string 313 and leaves `bitmap` untouched.
    static int ReadBildPropertyFile(QString& path, GdiBitmap* bitmap);

    /// The file bytes for `items`.
    static QByteArray Pack(const PropertyItemList& items);
    /// The items of a file's bytes; nullopt when the magic differs or any count, length
    /// or offset does not fit.
    static std::optional<PropertyItemList> Unpack(const QByteArray& bytes);
};
