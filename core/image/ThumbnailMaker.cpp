#include "core/image/ThumbnailMaker.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QThread>
#include <algorithm>

CThumbnailMaker::CThumbnailMaker(int threads, QObject* parent)
    : QObject(parent)
{
    connect(this, &CThumbnailMaker::resultWaiting, this, &CThumbnailMaker::deliver, Qt::QueuedConnection);
    const int count = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    m_workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this](std::stop_token stop) { work(std::move(stop)); });
}

CThumbnailMaker::~CThumbnailMaker()
{
    cancel();
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    // Each worker finishes the picture it decodes; what it posts before it ends is
    // removed with this object's posted events by ~QObject.
    for (std::jthread& worker : m_workers)
        worker.join();
}

void CThumbnailMaker::queue(qint64 id, const FileThumbnail::Input& input)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job { id, input, m_generation.load(std::memory_order_relaxed) });
    }
    ++m_pending;
    m_wake.notify_one();
}

void CThumbnailMaker::cancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_outbox.clear();
        m_generation.fetch_add(1, std::memory_order_relaxed);
    }
    m_pending = 0;
}

void CThumbnailMaker::work(std::stop_token stop)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }))
                return; // stop requested
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy.fetch_add(1, std::memory_order_relaxed);
        }
        const auto frei = qScopeGuard([this] { m_busy.fetch_sub(1, std::memory_order_release); });
        // cancel() cleared the queue, but a job taken just before may be of an older
        // generation by now.
        if (job.generation != m_generation.load(std::memory_order_relaxed))
            continue;
        FileThumbnail::Result result = FileThumbnail::Make(job.input);
        {
            const std::lock_guard lock(m_mutex);
            if (stop.stop_requested() || job.generation != m_generation.load(std::memory_order_relaxed))
                continue; // nobody waits for it any more
            m_outbox.push_back(Made { job.id, std::move(result) });
        }
        emit resultWaiting(QPrivateSignal());
    }
}

void CThumbnailMaker::deliver()
{
    for (;;) {
        Made made;
        {
            const std::lock_guard lock(m_mutex);
            if (m_outbox.empty())
                return; // an earlier call took it, or cancel() dropped it
            made = std::move(m_outbox.front());
            m_outbox.pop_front();
        }
        // One at a time: a receiver may cancel, queue more or run an event loop.
        const quint64 generation = m_generation.load(std::memory_order_relaxed);
        --m_pending;
        emit thumbnailMade(made.id, made.result);
        if (generation != m_generation.load(std::memory_order_relaxed))
            return; // cancelled by a receiver: nothing more of this batch
        if (m_pending == 0) {
            emit allMade();
            return;
        }
    }
}
