#pragma once
// Runs the calling thread (and the threads it starts) on one core while the scope lives: the
// process then counts one core (QThread::idealThreadCount reads the thread's CPU set), so a
// pass that splits its work by the number of cores runs as one band. The old set comes back
// at the end of the scope.

#include <QtCore/QThread>
#include <sched.h>

class OneCoreScope
{
public:
    OneCoreScope()
    {
        CPU_ZERO(&m_old);
        m_ok = sched_getaffinity(0, sizeof m_old, &m_old) == 0;
        if (!m_ok)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_old)) {
                CPU_SET(cpu, &one);
                break;
            }
        m_ok = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCoreScope()
    {
        if (m_ok)
            sched_setaffinity(0, sizeof m_old, &m_old);
    }
    OneCoreScope(const OneCoreScope&) = delete;
    OneCoreScope& operator=(const OneCoreScope&) = delete;

    /// True when the thread runs on one core now.
    bool active() const { return m_ok && QThread::idealThreadCount() == 1; }

private:
    cpu_set_t m_old;
    bool m_ok = false;
};
