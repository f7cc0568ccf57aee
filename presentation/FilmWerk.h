#pragma once
// CFilmWerk: makes a film of pictures that plays like the slide show. Each picture is fitted
// (or cropped) into the film frame over the full-screen background, gets its caption box, stays
// for the change time, and the slide show's transitions join the pictures; the music folders'
// WAV files become the sound track. A film that would grow past the size limit goes on in
// numbered parts beside it ("Film_00.avi", "Film_01.avi", ...), each ending with a whole picture.
//
// Threads: the dialog's GUI thread prepares everything (the settings, one `FilmBildEintrag` per
// picture with its caption text, the compression choice) and calls `Erstellen`, which runs an
// OrderedPipeline inside the long-operation pump: every picture's file is decoded and its frame
// rendered on the pool (the next picture is decoded while the current one is written), and one
// writer worker computes the transitions (an engine on the cancel flag) and writes the frames
// in list order, then the sound, then closes the film. Nothing here touches a picture record,
// the shown list or a widget; the GUI thread only takes the results and shows the progress.

#include "presentation/VollbildBild.h"

#include "platform/values/OleDateTime.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CWriteAvi;
struct AviOptionen;
class LongOperationPump;

/// What a film is written into: the film writer, or a test's fake. Used by one thread at a time.
class IFilmSchreiber
{
public:
    virtual ~IFilmSchreiber() = default;
    /// Pictures per second and the cut of the sound, before each film.
    virtual void Init(int nFps, bool bAudioKuerzen) = 0;
    /// Opens the film `strPfad` (closing an open one) with `bild` shown for `nZeitMs`.
    virtual bool CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs) = 0;
    /// Appends `bild` shown for `nZeitMs`; `bLetztes` ends the film's picture track.
    virtual bool AddBild(const QImage& bild, int nZeitMs, bool bLetztes) = 0;
    /// Ends the picture written last as `AddBild` with `bLetztes` would.
    virtual bool BeendeBild() = 0;
    /// Appends a WAV file to the sound track; `pbGekuerzt` tells whether it had to be cut.
    virtual bool AddAudio(const QString& strPfad, bool* pbGekuerzt) = 0;
    /// Finishes the open film.
    virtual void Close() = 0;
    /// Bytes of the video samples of the open film so far.
    virtual qint64 Bytes() const = 0;
};

/// One picture of the film as the GUI thread hands it over: what the worker needs, copied.
struct FilmBildEintrag
{
    QString strPfad; ///< the picture file
    QSize groesse; ///< its pixel size as the record knows it (may be empty)
    COleDateTime datum; ///< the picture's date (for the date transition)
    bool bDatum = false; ///< whether `datum` holds one
    QString strText; ///< the caption lines, joined by line feeds
};

/// The settings of one film, read on the GUI thread before the work starts.
struct FilmEinstellungen
{
    QString strDatei; ///< the film file (parts are named after it)
    int nBreite = 1024; ///< film frame size
    int nHoehe = 576;
    int nZeit = 5000; ///< change time in ms
    int nFps = 25;
    bool bAudioKuerzen = true;
    bool bZuschneiden = false; ///< crop the pictures to the frame's proportions
    int nOffsetX = 20; ///< caption box: shrinks the width on each side
    int nOffsetY = 20; ///< caption box: distance from the top (or the bottom)
    int nInterpolation = 0; ///< the scaling of the frames (0..7, as the interpolation combo)
    VollbildEinstellungen vollbild; ///< background, sharpening and caption look
    QList<int> ueberblendungen; ///< allowed transition ids (empty: none)
    int nUSpeed = 20; ///< frames per transition
    int nFrameZeit = 20; ///< ms each transition frame is shown
    bool bSound = false; ///< add the music (MitSound 1 and sound not switched off)
    QStringList audioDateien; ///< the music folders' files; only ".wav" ones are used
    quint32 nStartwert = 1; ///< seed of the draw of the transitions
    /// A film file is split before its video bytes would pass this (decimal 1.8 GB).
    qint64 nTeilGrenze = 1800000000;
};

/// How a film ended.
struct FilmErgebnis
{
    int nBilder = 0; ///< pictures written
    bool bOk = false; ///< every picture written and not cancelled
    bool bAbgebrochen = false;
    QStringList dateien; ///< the film files made, in order
};

class CFilmWerk
{
public:
    /// Where a picture of `bild` pixels lies in a frame of `film`: cropped, `quelle` is the
    /// centred part of the picture with the frame's proportions and `ziel` the whole frame;
    /// otherwise `quelle` is the whole picture and `ziel` the fitted picture centred in the frame.
    static void Platzierung(QSize bild, QSize film, bool bZuschneiden, QRect& quelle, QRect& ziel);

    /// The film frame of `bild` with the background, the placed (and sharpened) picture and the
    /// caption `strText`. Any thread.
    static QImage RenderBild(const QImage& bild, const QString& strText, const FilmEinstellungen& e);

    /// Makes the film of `bilder` as described above, on the work pipeline (GUI thread, inside or
    /// outside a pump run). `abbruch` (set by the dialog, Esc sets it too) ends it after the
    /// picture under way; `fortschritt` is told every picture written (done, total) and `text`
    /// the string number of the step now under way (0: none). The writer is used on the worker.
    static FilmErgebnis Erstellen(LongOperationPump& pumpe, const FilmEinstellungen& e,
        const std::vector<FilmBildEintrag>& bilder, IFilmSchreiber& schreiber, std::atomic<bool>& abbruch,
        const std::function<void(int nFertig, int nGesamt)>& fortschritt,
        const std::function<void(int nText)>& text);

    /// `writer` as a film writer of this work (it stays the caller's), writing with `optionen`
    /// (asked on the GUI thread before the work starts: the worker never opens a dialog).
    static std::unique_ptr<IFilmSchreiber> AviSchreiber(CWriteAvi& writer, const AviOptionen& optionen);

    /// The name of split part `nTeil` of `strDatei`: folder, name, "_", two digits, extension.
    static QString TeilName(const QString& strDatei, int nTeil);
};
