#pragma once
// Thumbnails on every core: the GUI thread queues picture files, a pool of worker threads
// decodes them at thumbnail size (FileThumbnail::Make, the function CBild::CreateThumbnail
// runs for a file, so the pixels are the same), and each finished thumbnail reaches the GUI
// thread by a queued signal, where thumbnailMade announces it. The picture view and the import
// use it.
//
// Who owns what: the maker lives on the thread that made it (the GUI thread), which must
// run an event loop for results to arrive; queue, cancel and the destructor are called
// there. A job holds only copied inputs (FileThumbnail::Input) and the caller's id; the
// workers never see widgets, picture records or the shown list. The caller finds its
// picture by the id when the result arrives and stores the thumbnail on the GUI thread;
// a batch goes into the database in one transaction through ThumbnailBatchWriter
// (core/db/ThumbnailBatchWriter.h).
//
// Settings are copied into each job on the GUI thread: FileThumbnail::Input carries the
// [Write] Intern switch and the size limit of the large-picture question; the workers read
// no settings.
//
// The large-picture question: the maker never asks. A caller that must ask (the import)
// sets Input::askAbovePixels from [Allgemein] WarnSize; a picture above it comes back as
// FileThumbnail::Reason::TooLarge with its probed size and nothing decoded. The caller
// asks the user then (one question per picture, on the GUI thread, string 341 like
// CBild::CreateThumbnail) and, when the thumbnail is wanted, queues the same input again
// with askAbovePixels 0. A caller that must not ask (the picture view while painting)
// passes 0 from the start.
//
// Cancelling: cancel() drops the queued jobs and the finished results not yet delivered
// and turns the generation over; a worker still decoding a job of an older generation
// throws its result away. So after cancel() returns, nothing queued before it is delivered,
// even where the queued call that would deliver it is already waiting in the GUI thread's
// event queue. The destructor cancels and joins every worker: no thread outlives the maker
// (a decode under way is finished first, at most one picture per thread). The workers, the
// outbox and the generation are the core's WorkQueue (core/util/WorkQueue.h).

#include "core/image/FileThumbnail.h"

#include "core/util/WorkQueue.h"

#include <QtCore/QObject>

class CThumbnailMaker : public QObject
{
    Q_OBJECT

public:
    /// Starts `threads` workers; 0 or less: as many as this process may use cores
    /// (QThread::idealThreadCount, at least 1).
    explicit CThumbnailMaker(int threads = 0, QObject* parent = nullptr);
    /// Cancels and joins every worker.
    ~CThumbnailMaker() override;
    CThumbnailMaker(const CThumbnailMaker&) = delete;
    CThumbnailMaker& operator=(const CThumbnailMaker&) = delete;

    /// Queues the thumbnail of `input` for the caller's `id` (a picture key or any number
    /// the caller finds its picture by). Jobs start in the order they are queued; results
    /// arrive in the order they finish.
    void queue(qint64 id, const FileThumbnail::Input& input);
    /// Drops every queued job and every result not yet delivered; running decodes finish
    /// and are thrown away. Jobs queued afterwards are delivered as usual.
    void cancel();

    /// Worker threads.
    int threadCount() const { return m_queue.threadCount(); }
    /// The maker's workers that have not ended yet, readable after the maker is gone (see
    /// WorkQueueBase::workersAlive).
    std::shared_ptr<const std::atomic<int>> workersAlive() const { return m_queue.workersAlive(); }
    /// Jobs queued and not yet delivered (or cancelled).
    int pendingCount() const { return m_queue.pendingCount(); }
    /// Workers holding a job right now (decoding it or about to post its result); any
    /// thread. A caller that must know no decode is under way waits for 0.
    int busyCount() const { return m_queue.busyCount(); }

signals:
    /// A thumbnail of a queued job, on the maker's thread: `result.thumbnail` is set when
    /// `result.reason` is Made.
    void thumbnailMade(qint64 id, const FileThumbnail::Result& result);
    /// Every queued job has been delivered (emitted after the last thumbnailMade).
    void allMade();

private:
    struct Made
    {
        qint64 id = 0;
        FileThumbnail::Result result;
    };

    // Last member: its workers are joined before anything else of the maker goes.
    WorkQueue<Made> m_queue;
};
