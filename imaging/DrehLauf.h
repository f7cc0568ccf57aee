#pragma once
// CDrehLauf: the run of "Mehrere Bilder drehen" (imaging/DlgBBDrehen.h) apart from its widgets, so
// the dialog, its tests and the benchmark run the same code.
//
// The candidates are the first `nAnzahl` pictures of the shown list (the count taken when the
// dialog started), the marked ones only when asked. Workers of the ordered pipeline
// (ui/work/OrderedPipeline.h) decide for each candidate whether it joins the run (its file loads and
// is no metafile; others are skipped silently), turn it by the turn-and-flip type, fit the source's
// metadata to the copy, make its thumbnail and, for a database that keeps copies, encode it into a
// file of its own in the database folder (a name of ImportReste::paarVorlage, so a killed run's file
// is cleared at the next open). The GUI thread takes the results in list order and stores each
// through CBild::AddBitmapAsNewBild, with the message boxes of the database layer held and turned
// into lines of the error list; a database that only links files gets the turned picture itself
// and the save dialog of that function. New pictures join the end of the list and never the run.
//
// Each candidate's extension: the target row's, or with "Format wie Originaldatei" the picture's
// own when the encoders write it, else "jpg" (ZielExtension).
//
// Memory: at most twice the workers' number of candidates are out at a time; a finished result of a
// database that keeps copies holds only its thumbnail, so the pictures held at once are those the
// workers turn.
//
// GUI thread; the worker function Machen runs on any thread and touches no record and no setting.

#include "core/record/Bild.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>
#include <optional>
#include <stop_token>

class CBildArray;
class LongOperationPump;

class CDrehLauf
{
public:
    /// What the run is asked to do.
    struct Einstellung
    {
        int nTyp = 0; ///< turn-and-flip type 0..7 (CBildsizeRechnung::RotateFlipTyp)
        int nFormat = 5; ///< 0 BMP, 1 GIF, 2 JPEG, 3 PNG, 4 TIFF, 5 like each source
        bool bNurMarkiert = false; ///< only the marked pictures (FLAG_SELECTED)
    };

    /// What one worker needs of a candidate, copied on the GUI thread.
    struct Auftrag
    {
        QString strQuelle; ///< the picture's file
        QString strExtension; ///< the new file's extension, without the dot
        bool bKopien = true; ///< the database keeps copies: encode into strDatei
        QString strDatei; ///< the file to encode into (a name of ImportReste::paarVorlage)
        QString strOrdner; ///< the database folder (its write protection is looked at first)
        int nTyp = 0;
        int nQualitaet = 99; ///< [Write] BitmapQuality
        bool bThumbnailItems = false; ///< [Allgemein] MitThumbnailProperties
        bool bIntern = false; ///< the thumbnail from the embedded EXIF one ([Write] Intern)
    };
    /// What a worker made of a candidate.
    struct Ergebnis
    {
        bool bGeeignet = false; ///< the file loaded and is no metafile
        CBild::NeueBildDatei datei; ///< the encoded file with size and thumbnail
        std::optional<GdiBitmap> bitmap; ///< the turned picture, when the database only links
        QString strFehler; ///< why the file could not be written (empty: written)
    };

    /// Decodes, turns, fits the metadata, makes the thumbnail and writes the file of one
    /// candidate. Any thread. A stop before the encoding gives an unsuitable result.
    static Ergebnis Machen(const Auftrag& auftrag, std::stop_token stop = {});

    /// The extension (without the dot) a picture with extension `strQuelle` is stored with for
    /// target row `nFormat`: the row's own for 0..4; for any other row the picture's own when
    /// the encoders write it (bmp, gif, jpg, jpeg, png, tif, tiff in any case), else "jpg".
    static QString ZielExtension(int nFormat, const QString& strQuelle);

    /// Reported after each stored (or failed) picture with the number done; true stops the run.
    using Schritt = std::function<bool(int nFertig)>;

    /// What a run did.
    struct Bilanz
    {
        int nGespeichert = 0; ///< new pictures in the database
        int nFehler = 0; ///< pictures that took part but could not be stored (error list)
        bool bAbgebrochen = false;
    };

    /// Runs over the first `nAnzahl` pictures of `liste` inside a run of `pumpe` (which it starts
    /// itself), reporting through `schritt`. Failures go to the application's error list, which
    /// the caller empties before and shows after.
    static Bilanz Ausfuehren(CBildArray& liste, qsizetype nAnzahl, const Einstellung& einstellung,
        LongOperationPump& pumpe, const Schritt& schritt);
};
