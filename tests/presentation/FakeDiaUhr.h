#pragma once
// A fake clock for the slide show's timers: time stands still until the test moves it with
// `Bis`, which fires every due timer in the order of its due time, so a show of minutes runs
// in no time and every change lands on its exact millisecond.

#include "presentation/DiaTakt.h"

#include <QtCore/QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

class FakeDiaUhr
{
public:
    FakeDiaUhr()
        : m_zustand(std::make_shared<Zustand>())
    {
    }

    /// The factory for the window's Anschluss.
    DiaTimerFabrik Fabrik() const
    {
        return [z = m_zustand]() -> std::unique_ptr<IDiaTimer> { return std::make_unique<Timer>(z); };
    }

    qint64 Jetzt() const { return m_zustand->nJetzt; }

    /// Moves the clock to `nZiel` ms, firing each timer when it is due (a periodic one again
    /// one period later); `nachJedem` runs after each firing.
    template<typename F> void Bis(qint64 nZiel, F nachJedem)
    {
        for (;;) {
            Timer* pNaechster = nullptr;
            for (Timer* t : m_zustand->timers) {
                if (t->m_nFaellig >= 0 && t->m_nFaellig <= nZiel
                    && (!pNaechster || t->m_nFaellig < pNaechster->m_nFaellig))
                    pNaechster = t;
            }
            if (!pNaechster)
                break;
            m_zustand->nJetzt = pNaechster->m_nFaellig;
            pNaechster->m_nFaellig = pNaechster->m_bEinmal ? -1 : m_zustand->nJetzt + pNaechster->m_nPeriode;
            if (pNaechster->abgelaufen)
                pNaechster->abgelaufen();
            nachJedem();
        }
        m_zustand->nJetzt = nZiel;
    }
    void Bis(qint64 nZiel)
    {
        Bis(nZiel, [] {});
    }

private:
    class Timer;
    struct Zustand
    {
        qint64 nJetzt = 0;
        std::vector<Timer*> timers;
    };

    class Timer final : public IDiaTimer
    {
    public:
        explicit Timer(std::shared_ptr<Zustand> z)
            : m_z(std::move(z))
        {
            m_z->timers.push_back(this);
        }
        ~Timer() override { std::erase(m_z->timers, this); }
        void Starten(int nMs, bool bEinmal) override
        {
            m_nPeriode = nMs;
            m_bEinmal = bEinmal;
            m_nFaellig = m_z->nJetzt + nMs;
        }
        void Stoppen() override { m_nFaellig = -1; }
        bool IsAktiv() const override { return m_nFaellig >= 0; }

        std::shared_ptr<Zustand> m_z;
        qint64 m_nFaellig = -1;
        int m_nPeriode = 0;
        bool m_bEinmal = false;
    };

    std::shared_ptr<Zustand> m_zustand;
};
