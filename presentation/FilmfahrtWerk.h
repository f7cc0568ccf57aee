#pragma once
// CFilmfahrtWerk: the camera-ride film over one picture. `FrameListe` turns the start frame, the
// key frames in use and the end frame (rectangles in picture pixels with their hold and travel
// times) into the film's pictures, one rectangle each; `Erstellen` cuts every rectangle out of
// the picture, scales it to the film size and writes the film.
//
// Threads: the dialog's GUI thread copies everything first (the picture as a shared read-only
// QImage, the rectangles, the size, the interpolation, the compression choice) and calls
// `Erstellen`, which runs an OrderedPipeline inside the long-operation pump: the cuts run on the
// pool, one writer worker writes the pictures in list order. A rectangle equal to the one before
// costs no cut: the writer shows its previous picture again. Nothing here touches a widget or a
// picture record; the abort flag is read between pictures.

#include "presentation/FilmWerk.h"

#include "ui/RectTracker.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <atomic>
#include <functional>
#include <vector>

class LongOperationPump;

/// One frame of the ride: where it lies in the picture and how long it is held and travelled.
struct FahrtPunkt
{
    CRect rect; ///< picture pixels
    double fStandzeit = 1.0; ///< seconds the frame is held
    double fFilmzeit = 3.0; ///< seconds of the travel to the next frame (not used for the end)
};

/// What the work needs, copied on the GUI thread.
struct FilmfahrtAuftrag
{
    QImage bild; ///< the whole picture (shared, read only)
    std::vector<CRect> rects; ///< the film's pictures, in picture pixels
    int nBreite = 1024; ///< film size
    int nHoehe = 576;
    int nFps = 25; ///< pictures per second, for the list and the film alike
    int nInterpolation = 0; ///< the scaling (0..7, as the interpolation combo)
    QString strDatei;
};

/// How a film ended.
struct FilmfahrtErgebnis
{
    int nBilder = 0; ///< pictures written
    bool bOk = false; ///< every picture written, not cancelled
    bool bAbgebrochen = false;
    /// Set when a picture could not be cut: the text of the error box (the film keeps the
    /// pictures written before it).
    QString strSchnittFehler;
};

class CFilmfahrtWerk
{
public:
    /// The film's pictures: round(f x hold) copies of the first frame, then for every further
    /// frame round(f x travel) moving steps from the previous one (step i of n: every edge
    /// P + (R - P) x i / n, rounded) and round(f x hold) copies of it. Rounding is + 0.5 and
    /// truncation; a time of 0 gives nothing. `punkte` holds the start, the key frames in use in
    /// order, and the end.
    static std::vector<CRect> FrameListe(const std::vector<FahrtPunkt>& punkte, int nFps);

    /// `rect` normalised and pushed inside a picture of `groesse`: at least one pixel, never a
    /// pixel outside it.
    static CRect Begrenzen(const CRect& rect, QSize groesse);

    /// Writes the film of `auftrag` (GUI thread): every picture shown for one sample
    /// (display time 0), the last one flagged. `abbruch` (the dialog's flag; Esc sets it too)
    /// ends the film after the picture under way; `fortschritt` is told every picture written.
    static FilmfahrtErgebnis Erstellen(LongOperationPump& pumpe, const FilmfahrtAuftrag& auftrag,
        IFilmSchreiber& schreiber, std::atomic<bool>& abbruch,
        const std::function<void(int nFertig, int nGesamt)>& fortschritt);
};
