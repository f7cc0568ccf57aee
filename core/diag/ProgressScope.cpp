#include "core/diag/ProgressScope.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/services/ProcessSettings.h"

#include <climits>

namespace {

int begrenztAufInt(qint64 n)
{
    return int(qBound(qint64(0), n, qint64(INT_MAX)));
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
    m_clock.start();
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
    if (m_clock.elapsed() < m_options.intervalMs)
        return true;
    m_clock.restart();
    m_updated = true;
    m_position = qMin(done, m_total);
    if (m_options.showBar) {
        if (m_options.countInStatus)
            m_rueck.SetStatusText(QString::asprintf("%lld/%lld", qlonglong(done), qlonglong(m_total)));
        m_rueck.FortschrittPos(begrenztAufInt(m_position));
    }
    if (m_options.pollEsc && m_rueck.IsAbbruch())
        return false;
    if (m_options.waitCursor)
        m_options.waitCursor->Restore();
    return true;
}

int ProgressScope::percent() const
{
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
