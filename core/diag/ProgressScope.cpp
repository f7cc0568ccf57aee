/*
 * Paces a loop's progress reports with a coarse clock. The constructor binds the CRueckmeldung
 * installed at that moment for the scope's whole life, starts the bar and then the first interval.
 * Each step() either returns early or reports and begins a new interval, and end() closes the bar
 * once.
 */
#include "core/diag/ProgressScope.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/services/ProcessSettings.h"

#include <climits>
#include <ctime>

namespace {

int begrenztAufInt(qint64 n)
{
    return int(qBound(qint64(0), n, qint64(INT_MAX)));
}

qint64 grobeMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

ProgressScope::ProgressScope(qint64 total, const QString& label, Options options)
    : m_rueck(Rueckmeldung())
    , m_options(options)
    , m_total(qMax<qint64>(total, 0))
{
    if (m_options.intervalMs < 0)
        m_options.intervalMs = Interval();
    if (m_options.showBar)
        m_rueck.FortschrittStart(begrenztAufInt(m_total), label);
    m_lastMs = grobeMs();
}

int ProgressScope::Interval()
{
    return qMax(0, ProcessSettings::current().progressInterval);
}

ProgressScope::~ProgressScope()
{
    end();
}

bool ProgressScope::step(qint64 done)
{
    m_updated = false;
    if (m_options.intervalMs > 0) {
        const qint64 jetzt = grobeMs();
        if (jetzt - m_lastMs < m_options.intervalMs)
            return true;
        m_lastMs = jetzt;
    }
    m_updated = true;
    // With done = 120 and a total of 100 the bar goes to 100, while the status text reads 120/100.
    m_position = qMin(done, m_total);
    if (m_options.showBar) {
        if (m_options.countInStatus)
            m_rueck.SetStatusText(QString::asprintf("%lld/%lld", qlonglong(done), qlonglong(m_total)));
        m_rueck.FortschrittPos(begrenztAufInt(m_position));
    }
    // Esc ends the update before the cursor is restored, but m_updated and the position already
    // reflect this step.
    if (m_options.pollEsc && m_rueck.IsAbbruch())
        return false;
    if (m_options.waitCursor)
        m_options.waitCursor->Restore();
    return true;
}

bool ProgressScope::due() const
{
    return m_options.intervalMs <= 0 || grobeMs() - m_lastMs >= m_options.intervalMs;
}

int ProgressScope::percent() const
{
    // The divisor is at least 1, so a total of 0 gives 0; 1 of 3 gives 33.
    return int(m_position * 100 / qMax<qint64>(m_total, 1));
}

void ProgressScope::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_options.showBar)
        m_rueck.FortschrittEnde();
}
