#pragma once
// CBildVorschau: makes the previews of the picture open dialog on a worker thread.
//
// Start copies the path list and the box size into a task on the previews' own thread
// pool; the task calls the decoder for each path in list order and hands every result
// over by the queued signal Vorschau, tagged with the generation of its start. Stop (and
// every new Start) sets the run's atomic flag, which the task checks before each picture,
// and returns at once: nobody ever waits for the worker. The task owns copies only, so it
// may outlive this object and the dialog; after this object is gone nothing more is
// delivered (the link the task emits through is cut under a short lock).
//
// The object lives on the GUI thread; the decoder runs on the worker thread and must be
// thread-safe (a pure function of its arguments).

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <atomic>
#include <functional>
#include <memory>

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
    /// Makes the preview of `path` fitting into `box`. Runs on the worker thread.
    using Decoder = std::function<Bild(const QString& path, const QSize& box)>;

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

    /// Stops a running task and starts one over a copy of `paths`. Returns the new
    /// generation, which every result of this run carries.
    quint64 Start(const QStringList& paths, const QSize& box);
    /// Asks the running task to end before its next picture; returns at once.
    void Stop();
    /// The generation of the last start (0 before the first).
    quint64 Generation() const { return m_nGeneration; }

    /// Tasks still running on the previews' pool, those given up on included (tests).
    static int LaufendeTasks();

signals:
    /// Picture `index` of run `generation` is made. Queued: arrives on the GUI thread.
    void Vorschau(quint64 generation, int index, const QImage& vorschau, const QSize& bildGroesse);
    /// Run `generation` made all its pictures (not sent for a stopped run).
    void Fertig(quint64 generation);

private:
    struct Verbindung;

    std::shared_ptr<Verbindung> m_verbindung;
    std::shared_ptr<std::atomic<bool>> m_stop;
    Decoder m_decoder;
    quint64 m_nGeneration = 0;
};
