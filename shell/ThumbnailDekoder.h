#pragma once
// CThumbnailDekoder: decodes the thumbnails of pictures that have no stored one (pictures
// shown from disk) off the GUI thread, for the picture view's grid. Each job runs the pure
// FileThumbnail::Make on its copied input in the decoder's own thread pool and reports by
// the queued signal `fertig`; the caller recognises its jobs by the number it gave (the
// picture's address, a name only, never dereferenced off the GUI thread) and the generation number it
// gave, and drops results of an older generation.
//
// Lifetime: owned by the view. Abbrechen drops the queued jobs and tells running ones to
// skip their decode; the destructor does the same and waits for the running ones, so no
// job outlives the object whose signal it emits.

#include "core/image/FileThumbnail.h"

#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <atomic>
#include <memory>

class CThumbnailDekoder : public QObject
{
    Q_OBJECT

public:
    explicit CThumbnailDekoder(QObject* parent = nullptr);
    ~CThumbnailDekoder() override;

    /// Queues the decode of `input` for the picture named `nKennung` of generation `nGeneration`.
    /// The signal comes also when nothing could be decoded (then with a null image). GUI
    /// thread.
    void Starte(quint64 nGeneration, quintptr nKennung, FileThumbnail::Input input);
    /// Drops the queued jobs; running ones finish without decoding and report null
    /// images. GUI thread.
    void Abbrechen();
    /// Waits until no job runs (tests).
    void Warte();

signals:
    /// A job is done; `bild` is null when nothing was decoded. Emitted on a pool thread,
    /// delivered queued to receivers on the GUI thread.
    void fertig(quint64 nGeneration, quintptr nKennung, const QImage& bild);

private:
    /// Shared with the jobs, so a job never reads a flag that died with the decoder.
    std::shared_ptr<std::atomic<quint64>> m_pAbbruchBis;
    /// The highest generation handed to Starte (GUI thread only).
    quint64 m_nHoechste = 0;
    // Destroyed first: its destructor waits for the running jobs.
    QThreadPool m_pool;
};
