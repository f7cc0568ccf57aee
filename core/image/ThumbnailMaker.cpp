#include "core/image/ThumbnailMaker.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <algorithm>

CThumbnailMaker::CThumbnailMaker(int threads, QObject* parent)
    : QObject(parent)
{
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
        m_generation.fetch_add(1, std::memory_order_acq_rel);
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
        }
        FileThumbnail::Result result = FileThumbnail::Make(job.input);
        // A result nobody waits for any more is not even posted.
        if (stop.stop_requested() || job.generation != m_generation.load(std::memory_order_acquire))
            continue;
        QMetaObject::invokeMethod(
            this,
            [this, generation = job.generation, id = job.id, result = std::move(result)] {
                deliver(generation, id, result);
            },
            Qt::QueuedConnection);
    }
}

void CThumbnailMaker::deliver(quint64 generation, qint64 id, const FileThumbnail::Result& result)
{
    // Cancelled after the worker posted it: cancel() ran on this thread before this call.
    if (generation != m_generation.load(std::memory_order_acquire))
        return;
    --m_pending;
    emit thumbnailMade(id, result);
    // A receiver may have cancelled or queued more meanwhile.
    if (generation == m_generation.load(std::memory_order_acquire) && m_pending == 0)
        emit allMade();
}
