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
// even where the queued signal that would deliver it is already waiting in the GUI thread's
// event queue: results travel in the maker's outbox (under its mutex), the signal only
// says that there is something to look at. The destructor cancels and joins every
// worker: no thread outlives the maker (a decode under way is finished first, at most one
// picture per thread).

#include "core/image/FileThumbnail.h"

#include <QtCore/QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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
    int threadCount() const { return int(m_workers.size()); }
    /// Jobs queued and not yet delivered (or cancelled).
    int pendingCount() const { return m_pending; }
    /// Workers holding a job right now (decoding it or about to post its result); any
    /// thread. A caller that must know no decode is under way waits for 0.
    int busyCount() const { return m_busy.load(std::memory_order_acquire); }

signals:
    /// A thumbnail of a queued job, on the maker's thread: `result.thumbnail` is set when
    /// `result.reason` is Made.
    void thumbnailMade(qint64 id, const FileThumbnail::Result& result);
    /// Every queued job has been delivered (emitted after the last thumbnailMade).
    void allMade();
    /// From a worker: the outbox holds a result. Connected queued to deliver(), inside the
    /// maker only.
    void resultWaiting(QPrivateSignal);

private:
    struct Job
    {
        qint64 id = 0;
        FileThumbnail::Input input;
        quint64 generation = 0;
    };

    struct Made
    {
        qint64 id = 0;
        FileThumbnail::Result result;
    };

    void work(std::stop_token stop);
    /// On the maker's thread: emits what the outbox holds.
    void deliver();

    // The mutex guards the job queue, the outbox and every change of the generation.
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Job> m_jobs;
    /// Finished thumbnails on their way to the maker's thread. A worker puts a result here
    /// only while its job's generation is current, under the mutex, and cancel() empties it
    /// under the same mutex: it never holds a result of an older generation. The queued
    /// signal a worker emits only says "look into the outbox".
    std::deque<Made> m_outbox;
    /// Turned over by cancel() under the mutex; workers read it to skip jobs of an older
    /// generation before they decode.
    std::atomic<quint64> m_generation { 0 };
    /// Maker's thread only.
    int m_pending = 0;
    std::atomic<int> m_busy { 0 };
    // Last member: joined first when the maker dies (the destructor joins them anyway).
    std::vector<std::jthread> m_workers;
};
