// ProgressScope: the pace of updates, the Esc poll only at an update and only when asked,
// the bar ended exactly once on every way out, and the caller-reported mode.

#include "core/diag/ProgressScope.h"

#include "core/diag/Rueckmeldung.h"
#include "tests/support/CoreServicesFixture.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {

// Records every progress call as a line.
class Aufzeichner : public CRueckmeldung
{
public:
    void FortschrittStart(int n, const QString& text) override
    {
        zeilen.append(QStringLiteral("start %1 %2").arg(n).arg(text));
    }
    void FortschrittPos(int n) override { zeilen.append(QStringLiteral("pos %1").arg(n)); }
    void FortschrittEnde() override { zeilen.append(QStringLiteral("ende")); }
    void SetStatusText(const QString& text) override { zeilen.append(u"status "_qs + text); }
    bool IsAbbruch() override
    {
        // The question is logged as well as answered, so the tests see whether Esc was polled and
        // where the poll falls between the position lines.
        zeilen.append(QStringLiteral("esc?"));
        return abbruch;
    }
    QStringList zeilen;
    bool abbruch = false;
};

class ProgressScopeTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // ProgressScope gets no feedback object from its caller; the recorder is reached through
        // the services, so it has to be installed before a test creates a scope.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_rueck; });
    }
    Aufzeichner m_rueck;
};

ProgressScope::Options jedesMal()
{
    ProgressScope::Options o;
    // With an interval of 0 an update is due at every step, which makes the recorded lines
    // independent of timing.
    o.intervalMs = 0;
    return o;
}

TEST_F(ProgressScopeTest, EveryStepUpdatesAtIntervalZeroAndTheBarEndsOnce)
{
    {
        ProgressScope p(3, u"Suche"_qs, jedesMal());
        for (int i = 1; i <= 4; ++i) { // one step too many: the bar stays at its end
            EXPECT_TRUE(p.step(i));
            EXPECT_TRUE(p.updated());
        }
        // The extra step is capped at the total: step 4 of 3 counts as 3 of 3, hence 100 and a
        // second "pos 3" line rather than "pos 4".
        EXPECT_EQ(p.percent(), 100);
    }
    EXPECT_EQ(m_rueck.zeilen,
        (QStringList {
            u"start 3 Suche"_qs, u"pos 1"_qs, u"pos 2"_qs, u"pos 3"_qs, u"pos 3"_qs, u"ende"_qs }));
}

TEST_F(ProgressScopeTest, NothingBetweenUpdatesWithinTheInterval)
{
    ProgressScope::Options o;
    // An hour in milliseconds, so no update falls due while the loop runs.
    o.intervalMs = 60 * 60 * 1000;
    o.pollEsc = true;
    // Makes a stray poll visible: a step that asked would get true, return false and fail the
    // assertion in the loop.
    m_rueck.abbruch = true;
    {
        ProgressScope p(1000, u"x"_qs, o);
        for (int i = 1; i <= 1000; ++i)
            ASSERT_TRUE(p.step(i)); // Esc is not even asked before the first update is due
        EXPECT_FALSE(p.updated());
        // The percentage follows the last update and not the last step: 1000 of 1000 steps are
        // done, yet it is still 0.
        EXPECT_EQ(p.percent(), 0);
    }
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"start 1000 x"_qs, u"ende"_qs }));

    // A short interval: the first update comes only after it has passed.
    m_rueck.zeilen.clear();
    o.intervalMs = 30;
    o.pollEsc = false;
    ProgressScope p(10, u"y"_qs, o);
    EXPECT_TRUE(p.step(1));
    EXPECT_FALSE(p.updated());
    // Sleeps 10 ms longer than the interval, so step 2 is due and reports 2 of 10, which is 20
    // percent. Step 1 was skipped and is not reported later.
    QThread::msleep(40);
    EXPECT_TRUE(p.step(2));
    EXPECT_TRUE(p.updated());
    EXPECT_EQ(p.percent(), 20);
    // No "ende" is expected yet, because this scope is still alive when the lines are compared.
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"start 10 y"_qs, u"pos 2"_qs }));
}

TEST_F(ProgressScopeTest, EscIsPolledOnlyWhenAskedAndStopsTheLoop)
{
    struct Fall
    {
        bool pollEsc;
        bool abbruch;
        // Includes the step that returned false, so a stop at the first poll counts as 1.
        int schritte; // steps made before the loop ended
        QStringList zeilen;
    };
    // In the first case Esc is pressed but never asked for, so all three steps run. In the last
    // one the position is sent before the poll, so "pos 1" still appears although that same step
    // ends the loop.
    const Fall faelle[] = {
        { false, true, 3, { u"start 3 z"_qs, u"pos 1"_qs, u"pos 2"_qs, u"pos 3"_qs, u"ende"_qs } },
        { true, false, 3,
            { u"start 3 z"_qs, u"pos 1"_qs, u"esc?"_qs, u"pos 2"_qs, u"esc?"_qs, u"pos 3"_qs, u"esc?"_qs,
                u"ende"_qs } },
        { true, true, 1, { u"start 3 z"_qs, u"pos 1"_qs, u"esc?"_qs, u"ende"_qs } },
    };
    for (const Fall& fall : faelle) {
        m_rueck.zeilen.clear();
        m_rueck.abbruch = fall.abbruch;
        ProgressScope::Options o = jedesMal();
        o.pollEsc = fall.pollEsc;
        int schritte = 0;
        {
            // The scope sits in its own block so that its destructor has logged "ende" before the
            // lines are compared.
            ProgressScope p(3, u"z"_qs, o);
            for (int i = 1; i <= 3; ++i) {
                ++schritte;
                if (!p.step(i))
                    break;
            }
        }
        EXPECT_EQ(schritte, fall.schritte) << fall.pollEsc << fall.abbruch;
        EXPECT_EQ(m_rueck.zeilen, fall.zeilen) << fall.pollEsc << fall.abbruch;
    }
}

TEST_F(ProgressScopeTest, EndsOnEarlyReturnAndOnlyOnce)
{
    // Leaves the function from inside the loop without calling end, so only the destructor can
    // finish the bar. Searching for 2 gives positions 1 and 2, then "ende".
    const auto sucheErste = [](int gesucht) {
        ProgressScope p(10, u"s"_qs, jedesMal());
        for (int i = 1; i <= 10; ++i) {
            p.step(i);
            if (i == gesucht)
                return i;
        }
        return -1;
    };
    EXPECT_EQ(sucheErste(2), 2);
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"start 10 s"_qs, u"pos 1"_qs, u"pos 2"_qs, u"ende"_qs }));

    m_rueck.zeilen.clear();
    {
        ProgressScope p(1, u"t"_qs, jedesMal());
        // Two explicit calls and the destructor make three chances to end the bar; one "ende" may
        // come out.
        p.end();
        p.end();
    }
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"start 1 t"_qs, u"ende"_qs }));
}

TEST_F(ProgressScopeTest, CountInStatusAndCallerReportedMode)
{
    ProgressScope::Options o = jedesMal();
    o.countInStatus = true;
    {
        ProgressScope p(2, u"c"_qs, o);
        p.step(1);
    }
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"start 2 c"_qs, u"status 1/2"_qs, u"pos 1"_qs, u"ende"_qs }));

    // Without the bar the scope only keeps the pace; nothing reaches the status bar.
    m_rueck.zeilen.clear();
    // countInStatus is still set from above, so this also shows that a hidden bar suppresses the
    // count, not just the start, position and end calls. The Esc poll and the percentage, 1 of 2,
    // go on working.
    o.showBar = false;
    o.pollEsc = true;
    {
        ProgressScope p(2, u"d"_qs, o);
        EXPECT_TRUE(p.step(1));
        EXPECT_TRUE(p.updated());
        EXPECT_EQ(p.percent(), 50);
    }
    EXPECT_EQ(m_rueck.zeilen, (QStringList { u"esc?"_qs }));
}

} // namespace
