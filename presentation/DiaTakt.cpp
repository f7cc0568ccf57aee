/*
 * Implements IDiaTimer on the real clock: start, stop and state go to a precise QTimer, and its
 * timeouts go to `abgelaufen` if one is set.
 */
#include "presentation/DiaTakt.h"

#include <QtCore/QTimer>

namespace {

class CDiaTimerQt final : public IDiaTimer
{
public:
    CDiaTimerQt()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (abgelaufen)
                abgelaufen();
        });
    }
    void Starten(int nMs, bool bEinmal) override
    {
        m_timer.setSingleShot(bEinmal);
        // QTimer::start restarts a running timer with the new period, as Starten promises.
        m_timer.start(nMs);
    }
    void Stoppen() override { m_timer.stop(); }
    bool IsAktiv() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<IDiaTimer> DiaTaktQt()
{
    return std::make_unique<CDiaTimerQt>();
}
