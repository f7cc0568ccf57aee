#include "core/util/WorkQueue.h"

#include "core/diag/Log.h"

#include <QtCore/QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/eventfd.h>
#include <unistd.h>

int WorkQueueBase::Workers(int threads)
{
    return threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
}

WorkQueueBase::Weckfd::Weckfd()
    : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd < 0)
        qFatal("WorkQueue: no eventfd (%s)", strerror(errno));
}

WorkQueueBase::Weckfd::~Weckfd()
{
    if (fd >= 0)
        ::close(fd);
}

WorkQueueBase::WorkQueueBase(int threads, std::function<void()> allDelivered)
    : m_wecker(std::in_place, m_weckfd.fd, QSocketNotifier::Read)
    , m_allDelivered(std::move(allDelivered))
{
    QObject::connect(&*m_wecker, &QSocketNotifier::activated, [this] {
        eventfd_t count = 0;
        ::eventfd_read(m_weckfd.fd, &count); // EAGAIN when an earlier read took it
        deliver();
    });
    startWorkers(threads);
}

WorkQueueBase::WorkQueueBase(int threads)
    : m_deliver(false)
{
    startWorkers(threads);
}

void WorkQueueBase::startWorkers(int threads)
{
    const int count = Workers(threads);
    m_ended = std::make_unique<std::atomic<bool>[]>(size_t(count));
    m_workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        m_alive->fetch_add(1, std::memory_order_relaxed);
        m_workers.emplace_back([this, alive = m_alive, ended = &m_ended[size_t(i)]](std::stop_token stop) {
            work(std::move(stop));
            // The last things the worker does; `ended` lives until the worker is joined,
            // `alive` outlives the queue.
            ended->store(true, std::memory_order_release);
            alive->fetch_sub(1, std::memory_order_release);
        });
    }
}

WorkQueueBase::~WorkQueueBase()
{
    stopWorkers();
}

void WorkQueueBase::stopWorkers()
{
    cancel();
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    // Each worker finishes (or stops) the job it holds; a wake-up it sends before it ends
    // finds the outbox empty, and none is read once the notifier is off.
    for (std::jthread& worker : m_workers)
        if (worker.joinable())
            worker.join();
    if (m_wecker)
        m_wecker->setEnabled(false);
}

void WorkQueueBase::requestStop()
{
    for (std::jthread& worker : m_workers)
        worker.request_stop();
}

int WorkQueueBase::joinEnded()
{
    int running = 0;
    for (size_t i = 0; i < m_workers.size(); ++i) {
        if (!m_workers[i].joinable())
            continue;
        if (m_ended[i].load(std::memory_order_acquire))
            m_workers[i].join(); // it has left its loop: only the thread's exit remains
        else
            ++running;
    }
    return running;
}

void WorkQueueBase::queueTask(Task task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(
            Entry { std::move(task), m_generation.load(std::memory_order_relaxed), m_cancel.get_token() });
    }
    if (m_deliver)
        ++m_pending;
    m_wake.notify_one();
}

void WorkQueueBase::cancel()
{
    std::stop_source alt;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_outbox.clear();
        m_generation.fetch_add(1, std::memory_order_release);
        alt = std::exchange(m_cancel, std::stop_source());
    }
    // Outside the lock: a job's stop callbacks may take locks of their own.
    alt.request_stop();
    m_pending = 0;
}

void WorkQueueBase::work(std::stop_token workerStop)
{
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, workerStop, [this] { return !m_jobs.empty(); }))
                return; // stop requested
            entry = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy.fetch_add(1, std::memory_order_relaxed);
        }
        struct Frei
        {
            std::atomic<int>& busy;
            ~Frei() { busy.fetch_sub(1, std::memory_order_release); }
        } frei { m_busy };
        // cancel() cleared the queue, but a job taken just before may be of an older
        // generation by now.
        if (entry.generation != m_generation.load(std::memory_order_acquire))
            continue;
        std::function<void()> abgabe;
        try {
            abgabe = entry.task(entry.stop);
        } catch (const std::exception& e) {
            qCWarning(coreLog, "a worker's job failed: %s", e.what());
        } catch (...) {
            qCWarning(coreLog, "a worker's job failed");
        }
        if (!m_deliver)
            continue; // nothing goes back to the owner
        if (!abgabe)
            abgabe = [] {}; // counts as delivered
        bool post = false;
        {
            const std::lock_guard lock(m_mutex);
            if (workerStop.stop_requested()
                || entry.generation != m_generation.load(std::memory_order_relaxed))
                continue; // nobody waits for it any more
            m_outbox.push_back(std::move(abgabe));
            post = !std::exchange(m_posted, true);
        }
        if (post)
            ::eventfd_write(m_weckfd.fd, 1);
    }
}

void WorkQueueBase::deliver()
{
    for (;;) {
        std::function<void()> abgabe;
        {
            const std::lock_guard lock(m_mutex);
            m_posted = false;
            if (m_outbox.empty())
                return; // an earlier call took it, or cancel() dropped it
            abgabe = std::move(m_outbox.front());
            m_outbox.pop_front();
        }
        // One at a time: a receiver may cancel, queue more or serve events.
        const quint64 generation = m_generation.load(std::memory_order_relaxed);
        --m_pending;
        abgabe();
        if (generation != m_generation.load(std::memory_order_relaxed))
            return; // cancelled by the receiver: nothing more of this generation
        if (m_pending == 0) {
            if (m_allDelivered)
                m_allDelivered();
            return;
        }
    }
}
