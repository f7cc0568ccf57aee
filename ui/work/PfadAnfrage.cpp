#include "ui/work/PfadAnfrage.h"

#include "ui/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <chrono>
#include <thread>

namespace {

// The program's instance; made and ended on the GUI thread.
CPfadAnfrage* g_pDienst = nullptr;

void DienstAmEnde()
{
    CPfadAnfrage::DienstBeenden();
}

} // namespace

CPfadAnfrage::Kanal::Kanal()
    : m_offen(std::make_shared<std::atomic<bool>>(true))
{
}

CPfadAnfrage::Kanal::~Kanal()
{
    schliessen();
}

void CPfadAnfrage::Kanal::schliessen()
{
    m_offen->store(false, std::memory_order_relaxed);
}

void CPfadAnfrage::Kanal::neu()
{
    schliessen();
    m_offen = std::make_shared<std::atomic<bool>>(true);
}

CPfadAnfrage& CPfadAnfrage::Dienst()
{
    Q_ASSERT(
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!g_pDienst) {
        g_pDienst = new CPfadAnfrage(kWorker);
        qAddPostRoutine(&DienstAmEnde);
    }
    return *g_pDienst;
}

void CPfadAnfrage::DienstBeenden()
{
    CPfadAnfrage* dienst = std::exchange(g_pDienst, nullptr);
    if (!dienst)
        return;
    if (!dienst->beenden(kAbschiedMs)) {
        // Joining would hold the exit for as long as the mount does not answer: the queue is
        // kept apart by the destructor and its threads end with the process.
        qCWarning(uiLog, "a path question still hangs at the end; its worker ends with the process");
    }
    delete dienst;
}

std::vector<std::unique_ptr<CPfadAnfrage::Queue>>& CPfadAnfrage::Zurueckgelassen()
{
    // Never destroyed: destroying a queue joins its workers, which hang. Held by a static
    // pointer, so it stays reachable (and no leak checker counts it).
    static auto* queues = new std::vector<std::unique_ptr<Queue>>;
    return *queues;
}

void CPfadAnfrage::ZurueckgelasseneFreigeben()
{
    auto& queues = Zurueckgelassen();
    std::erase_if(queues, [](const std::unique_ptr<Queue>& queue) { return queue->joinEnded() == 0; });
}

CPfadAnfrage::CPfadAnfrage(int nWorker)
    : m_queue(std::make_unique<WorkQueue<Zustellung>>(nWorker,
        [](Zustellung& zustellung) {
            if (zustellung.abgeben)
                zustellung.abgeben();
        }))
    , m_alive(m_queue->workersAlive())
{
}

CPfadAnfrage::~CPfadAnfrage()
{
    if (!beenden(0))
        Zurueckgelassen().push_back(std::move(m_queue)); // stuck in the kernel (see the header)
}

bool CPfadAnfrage::beenden(int nWarteMs)
{
    if (!m_queue) {
        ZurueckgelasseneFreigeben();
        return true;
    }
    if (!m_bBeendet) {
        m_bBeendet = true;
        m_queue->cancel();
        m_queue->requestStop();
    }
    // Idle workers end at once (no question can be taken any more), one inside a question when
    // it returns; only the latter could hold a join. Nothing is delivered meanwhile (the
    // generation turned over), so a plain wait is enough here.
    using Uhr = std::chrono::steady_clock;
    const auto ende = Uhr::now() + std::chrono::milliseconds(nWarteMs);
    while (m_queue->busyCount() > 0 && Uhr::now() < ende)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (m_queue->busyCount() == 0) {
        m_queue.reset(); // joins workers that are ending or have ended
        ZurueckgelasseneFreigeben();
        return true;
    }
    // A worker is stuck: the idle ones leave their wait at once; they are joined, the stuck
    // one is not waited for.
    const auto idle = Uhr::now() + std::chrono::milliseconds(kIdleEndeMs);
    while (m_alive->load(std::memory_order_acquire) > m_queue->busyCount() && Uhr::now() < idle)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_queue->joinEnded() == 0) {
        m_queue.reset();
        ZurueckgelasseneFreigeben();
        return true;
    }
    return false;
}
