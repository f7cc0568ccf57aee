#pragma once
// GeordneteArbeit: pure jobs on a pool of worker threads whose results come back on the
// calling thread in the order the jobs were started. The picture searches read files and
// decode thumbnails on the workers while the database walk goes on; each result is taken on
// the GUI thread, where the picture records and the shown list live.
//
// At most two jobs per worker are in flight: starting one more first takes the oldest result
// (waiting for it when needed), so memory holds a few jobs, not the database. A job gets only
// what it captured by value and never touches records, widgets or the document.
//
// With 0 workers every job runs at once on the calling thread (a benchmark's single-threaded
// run, a machine with one core). The object lives on one thread; the destructor drops what is
// still queued and waits for the jobs under way.

#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <utility>

template<class Meta, class Ergebnis> class GeordneteArbeit
{
public:
    /// What the caller does with one result, on its own thread, in start order.
    using Fertig = std::function<void(Meta&&, Ergebnis&&)>;

    /// `nArbeiter` workers (0: none, every job runs inline); `fertig` takes the results.
    GeordneteArbeit(int nArbeiter, Fertig fertig)
        : m_fertig(std::move(fertig))
        , m_nArbeiter(nArbeiter)
    {
        if (m_nArbeiter > 0)
            m_pool.setMaxThreadCount(m_nArbeiter);
    }
    ~GeordneteArbeit()
    {
        m_pool.clear();
        m_pool.waitForDone();
    }
    GeordneteArbeit(const GeordneteArbeit&) = delete;
    GeordneteArbeit& operator=(const GeordneteArbeit&) = delete;

    /// Starts `job` (a callable returning Ergebnis) for `meta`; takes every result that is
    /// ready, and the oldest one when too many are in flight.
    template<class Job> void Starten(Meta meta, Job job)
    {
        if (m_nArbeiter <= 0) {
            Ergebnis ergebnis = job();
            m_fertig(std::move(meta), std::move(ergebnis));
            return;
        }
        auto pAufgabe = std::make_shared<std::packaged_task<Ergebnis()>>(std::move(job));
        std::future<Ergebnis> zukunft = pAufgabe->get_future();
        m_pool.start([pAufgabe] { (*pAufgabe)(); });
        m_offen.emplace_back(std::move(meta), std::move(zukunft));
        while (!m_offen.empty()
            && (m_offen.size() > std::size_t(2 * m_nArbeiter)
                || m_offen.front().second.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            Abholen();
    }
    /// Waits for every job started and takes its result.
    void AllesAbholen()
    {
        while (!m_offen.empty())
            Abholen();
    }
    /// Drops every job not yet taken: queued ones never run, results of running ones are
    /// thrown away.
    void Verwerfen()
    {
        m_pool.clear();
        m_pool.waitForDone();
        m_offen.clear();
    }
    bool IstLeer() const { return m_offen.empty(); }

private:
    void Abholen()
    {
        auto [meta, zukunft] = std::move(m_offen.front());
        m_offen.pop_front();
        Ergebnis ergebnis = zukunft.get();
        m_fertig(std::move(meta), std::move(ergebnis));
    }

    Fertig m_fertig;
    int m_nArbeiter;
    QThreadPool m_pool;
    std::deque<std::pair<Meta, std::future<Ergebnis>>> m_offen;
};

/// The worker count for a request: `nArbeiter` itself when it is 0 or more; -1 asks for one per
/// core, and none (inline) on a machine with one core.
inline int GeordneteArbeitZahl(int nArbeiter)
{
    if (nArbeiter >= 0)
        return nArbeiter;
    const int n = QThread::idealThreadCount();
    return n > 1 ? n : 0;
}
