#pragma once
// CBildVorschau: makes the previews of the picture open dialog on worker threads.
//
// Start copies each path and the box size into a job of the object's own work queue
// (core/util/WorkQueue.h, two workers); the results come back on the GUI thread, where they
// are handed over by the signal Vorschau in list order, tagged with the generation of their
// start. Stop (and every new Start) cancels the queue and returns at once: queued pictures
// are dropped, the decoder under way is asked to stop through its stop token, and nothing of
// the stopped run is delivered. A new folder's pictures start on the second worker while the
// first still ends a stopped picture. The destructor joins the workers (a decoder that
// honours its stop token ends at once); nothing is delivered afterwards.
//
// The object lives on the GUI thread; the decoder runs on a worker and must be thread-safe
// (a pure function of its arguments).

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>

#include "core/util/WorkQueue.h"

class CBildVorschau : public QObject
{
    Q_OBJECT

public:
    /// One made preview: the picture fitted into the box (null when the file could not be
    /// read) and the picture's own pixel size (empty then).
    struct Bild
    {
        QImage vorschau;
        QSize bildGroesse;
    };
    /// Makes the preview of `path` fitting into `box`. Runs on a worker; `stop` is requested
    /// when the run is stopped (its result is dropped then, so it may end early).
    using Decoder = std::function<Bild(const QString& path, const QSize& box, std::stop_token stop)>;

    explicit CBildVorschau(QObject* parent = nullptr);
    ~CBildVorschau() override;

    /// The default decoder: reads the picture's size from its header, and decodes it
    /// reduced while reading (JPEG DCT scaling) straight to its size fitted into `box`
    /// (never enlarged); the full picture is never decoded for a small box.
    static Bild MakePreview(const QString& path, const QSize& box);
    /// `size` fitted into `box` keeping its aspect ratio, only when larger.
    static QSize ScaleToFit(const QSize& size, const QSize& box);

    /// Replaces the decoder for later starts (tests: a slow or failing one).
    void SetDecoder(Decoder decoder);

    /// Stops the running run and starts one over a copy of `paths`. Returns the new
    /// generation, which every result of this run carries.
    quint64 Start(const QStringList& paths, const QSize& box);
    /// Drops the run's queued pictures and asks the decoder under way to stop; returns at
    /// once. Nothing of the run is delivered afterwards.
    void Stop();
    /// The generation of the last start (0 before the first).
    quint64 Generation() const { return m_nGeneration; }

    /// The workers not yet ended; stays readable after the object is gone (tests).
    std::shared_ptr<const std::atomic<int>> ArbeiterZaehler() const { return m_queue.workersAlive(); }

signals:
    /// Picture `index` of run `generation` is made. Queued: arrives on the GUI thread.
    void Vorschau(quint64 generation, int index, const QImage& vorschau, const QSize& bildGroesse);
    /// Run `generation` made all its pictures (not sent for a stopped run).
    void Fertig(quint64 generation);

private:
    /// One picture's result on its way to the GUI thread.
    struct Ergebnis
    {
        quint64 generation = 0;
        int index = 0;
        Bild bild;
    };
    /// Hands the results on in list order; the last one ends the run.
    void Annehmen(Ergebnis& ergebnis);

    Decoder m_decoder;
    quint64 m_nGeneration = 0;
    /// The current run: its count, the index handed on next, results that came early.
    int m_nAnzahl = 0;
    int m_nNaechster = 0;
    std::map<int, Bild> m_frueh;
    /// Last: its workers are joined before the members its receiver uses go.
    WorkQueue<Ergebnis> m_queue;
};
