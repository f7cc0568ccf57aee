#include "ui/work/PfadAnfrage.h"

#include "ui/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <chrono>
#include <thread>

namespace {

// The program's instance; made and ended on the GUI thread.
PfadAnfrage* g_pDienst = nullptr;

// Runs while the QCoreApplication is destroyed: the end of the program's instance.
void DienstBeenden()
{
    PfadAnfrage* dienst = std::exchange(g_pDienst, nullptr);
    if (!dienst)
        return;
    if (dienst->beenden(PfadAnfrage::kAbschiedMs)) {
        delete dienst;
        return;
    }
    // A worker hangs in the kernel: joining it would hold the exit for as long as the mount
    // does not answer. The instance (and with it the queue and its joinable threads) is left
    // to the end of the process, which does not wait for them.
    qCWarning(
        uiLog, "a path question still hangs at the end of the program; its worker ends with the process");
}

} // namespace

PfadAnfrage::Kanal::Kanal()
    : m_offen(std::make_shared<std::atomic<bool>>(true))
{
}

PfadAnfrage::Kanal::~Kanal()
{
    schliessen();
}

void PfadAnfrage::Kanal::schliessen()
{
    m_offen->store(false, std::memory_order_relaxed);
}

void PfadAnfrage::Kanal::neu()
{
    schliessen();
    m_offen = std::make_shared<std::atomic<bool>>(true);
}

PfadAnfrage& PfadAnfrage::Dienst()
{
    Q_ASSERT(
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!g_pDienst) {
        g_pDienst = new PfadAnfrage(kWorker);
        qAddPostRoutine(&DienstBeenden);
    }
    return *g_pDienst;
}

PfadAnfrage::PfadAnfrage(int nWorker)
    : m_queue(std::make_unique<WorkQueue<Zustellung>>(nWorker,
        [](Zustellung& zustellung) {
            if (zustellung.abgeben)
                zustellung.abgeben();
        }))
    , m_alive(m_queue->workersAlive())
{
}

PfadAnfrage::~PfadAnfrage()
{
    if (!beenden(0))
        (void)m_queue.release(); // stuck in the kernel: left to the end of the process (see header)
}

bool PfadAnfrage::beenden(int nWarteMs)
{
    if (!m_queue)
        return true;
    if (!m_bBeendet) {
        m_bBeendet = true;
        m_queue->cancel();
        m_queue->requestStop();
    }
    // Idle workers end at once; one inside a question when it returns. Nothing is delivered
    // meanwhile (the generation turned over), so a plain wait is enough here.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWarteMs);
    while (m_alive->load(std::memory_order_acquire) > 0) {
        if (std::chrono::steady_clock::now() >= ende)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_queue.reset(); // joins workers that have ended already
    return true;
}
