// The Esc polls over key presses driven into real offscreen windows while the shared pump
// runs, as the platform delivers them (through each window's QWindow).

#include "shell/services/KorvinaxRueckmeldung.h"

#include "ui/work/LongOperationPump.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Checks how CKorvinaxRueckmeldung's polls answer key presses, posted closes and pending paints.
// The fixture shows a main and a progress window and hands both the main window and a pump to the
// feedback object. Tests then press keys and poll from inside a run of the pump, because presses
// made outside one are not kept. A found Esc leaves two traces, the waiting press and a remembered
// flag, so tests reset the flag between polls to tell them apart. Later tests watch when a poll
// dispatches posted events and when a close is held back.
class EscPollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Allocated on the heap because some tests set WA_DeleteOnClose, which makes Qt delete the
        // window itself.
        m_main = new QWidget;
        m_main->setWindowTitle(QStringLiteral("main"));
        m_main->show();
        m_progress.setWindowTitle(QStringLiteral("progress"));
        m_progress.show();
        // The presses go through windowHandle(), which is there only once a window has been
        // created natively, so both must be up before a test begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_progress));
        m_r.SetHauptfenster(m_main);
        m_r.SetPumpe(&m_pump);
    }
    void TearDown() override
    {
        m_r.SetPumpe(nullptr);
        // A test may already have closed and destroyed the window; the QPointer is then null and
        // the delete does nothing.
        delete m_main.data();
    }

    static void press(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

    /// Runs `work` as a long operation with the progress window taking input.
    void run(const std::function<void()>& work) { m_pump.run(work); }

    // Turns null when the widget is destroyed, which lets tests ask whether the window survived.
    QPointer<QWidget> m_main;
    QWidget m_progress;
    // Takes the address of m_progress, so it must be declared after that widget; it is then also
    // destroyed before it.
    LongOperationPump m_pump { &m_progress };
    CKorvinaxRueckmeldung m_r;
};

TEST_F(EscPollTest, PeekLeavesTheEscForIsAbbruchFenster)
{
    run([&] {
        press(&m_progress, Qt::Key_Escape);
        EXPECT_TRUE(m_r.IsAbbruchPeek(&m_progress));
        // Clears the remembered abort, so that the next true result can only come from the press
        // still waiting.
        m_r.ResetAbbruch();
        EXPECT_TRUE(m_r.IsAbbruchPeek(&m_progress)) << "a peek must not take the press";
        m_r.ResetAbbruch();
        EXPECT_TRUE(m_r.IsAbbruchFenster(&m_progress)) << "the press is still waiting";
        m_r.ResetAbbruch();
        EXPECT_FALSE(m_r.IsAbbruchFenster(&m_progress)) << "IsAbbruchFenster took it";
    });
}

// A poll uses up one press of its own window, whichever key it was. With A and then Esc waiting,
// the first poll takes A and says false, the second takes Esc and says true, the third finds
// nothing.
TEST_F(EscPollTest, EachPollLooksAtOnePressOfItsOwnWindow)
{
    struct Case
    {
        const char* name;
        QList<std::pair<bool, Qt::Key>> presses; // true: the main window, false: the progress window
        // Ends with a false in every case, which shows that the presses are used up and not
        // reported again.
        QList<bool> fensterResults; // IsAbbruchFenster(progress) after each other, flag reset between
    };
    const QList<Case> cases = {
        { "esc", { { false, Qt::Key_Escape } }, { true, false } },
        { "other key first", { { false, Qt::Key_A }, { false, Qt::Key_Escape } }, { false, true, false } },
        { "esc aimed at another window", { { true, Qt::Key_Escape } }, { false, false } },
        { "space is no abort", { { false, Qt::Key_Space } }, { false, false } },
        { "two escs", { { false, Qt::Key_Escape }, { true, Qt::Key_B }, { false, Qt::Key_Escape } },
            { true, true, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&] {
            // The presses are all waiting before the first poll, so the results depend on their
            // order and on the window they went to.
            for (const auto& [onMain, key] : c.presses)
                press(onMain ? m_main.data() : &m_progress, key);
            for (const bool expected : c.fensterResults) {
                m_r.ResetAbbruch();
                EXPECT_EQ(m_r.IsAbbruchFenster(&m_progress), expected);
            }
        });
    }
}

// Once set, the Esc and space flags outlast other keys and emptied queues; they go back to false
// by ResetAbbruch and ResetLeertaste.
TEST_F(EscPollTest, PollsNeverClearTheFlags)
{
    run([&] {
        m_r.ResetAbbruch();
        m_r.ResetLeertaste();
        press(&m_progress, Qt::Key_Escape);
        EXPECT_TRUE(m_r.IsAbbruchFenster(&m_progress));
        press(&m_progress, Qt::Key_A);
        // True although A is the newest press, because the Esc found before is remembered.
        EXPECT_TRUE(m_r.IsAbbruchFenster(&m_progress));
        EXPECT_TRUE(m_r.IsAbbruchPeek(&m_progress));
        EXPECT_TRUE(m_r.IsAbbruch());
        m_r.RemoveKeyMessages(&m_progress);
        // Dropping the waiting presses leaves the remembered abort as it was.
        EXPECT_TRUE(m_r.abbruch());

        press(&m_progress, Qt::Key_Space);
        bool esc = false;
        bool space = false;
        EXPECT_TRUE(m_r.IsEscOderLeertaste(&m_progress, &esc, &space));
        m_r.RemoveKeyMessages(&m_progress);
        EXPECT_TRUE(m_r.IsEscOderLeertaste(&m_progress, &esc, &space));
        // Esc is reported next to the space although only the space was pressed just now: the flag
        // from the start of the test still counts.
        EXPECT_TRUE(esc);
        EXPECT_TRUE(space);
    });
}

TEST_F(EscPollTest, EscOderLeertasteLooksWithoutTaking)
{
    struct Case
    {
        Qt::Key key;
        bool esc;
        bool space;
    };
    for (const Case& c : QList<Case> { { Qt::Key_Escape, true, false }, { Qt::Key_Space, false, true },
             { Qt::Key_Return, false, false } }) {
        SCOPED_TRACE(c.key);
        run([&] {
            m_r.ResetAbbruch();
            m_r.ResetLeertaste();
            press(&m_progress, c.key);
            // Both start as the opposite of what is expected, so a call that left them unwritten
            // would fail. For Return both start true and must come back false.
            bool esc = !c.esc;
            bool space = !c.space;
            EXPECT_EQ(m_r.IsEscOderLeertaste(&m_progress, &esc, &space), c.esc || c.space);
            EXPECT_EQ(esc, c.esc);
            EXPECT_EQ(space, c.space);
            // Either result pointer may be null; the return value stays the same.
            EXPECT_EQ(m_r.IsEscOderLeertaste(&m_progress, nullptr, nullptr), c.esc || c.space);
            // The look before has set the flag for Esc. Without this reset the next poll could be
            // true even if the press had been taken.
            m_r.ResetAbbruch();
            EXPECT_EQ(m_r.IsAbbruchFenster(&m_progress), c.esc) << "the press was left waiting";
        });
    }
}

TEST_F(EscPollTest, RemoveKeyMessagesDropsOneWindowsPresses)
{
    run([&] {
        press(&m_progress, Qt::Key_Escape);
        press(m_main, Qt::Key_Escape);
        // Returns 0 although an Esc was waiting, so the result is not a count of dropped presses.
        EXPECT_EQ(m_r.RemoveKeyMessages(&m_progress), 0);
        EXPECT_FALSE(m_r.IsAbbruchFenster(&m_progress));
        // A dropped Esc does not count as an abort: it goes without setting the flag.
        EXPECT_FALSE(m_r.abbruch());
        EXPECT_TRUE(m_r.IsAbbruch()) << "the main window's press is still there";

        // Resets the abort just found, so that the final check depends on the new press alone.
        m_r.ResetAbbruch();
        press(m_main, Qt::Key_Escape);
        m_r.RemoveKeyMessages(nullptr); // the main window
        EXPECT_FALSE(m_r.IsAbbruch());
    });
}

TEST_F(EscPollTest, IsAbbruchReadsTheMainWindow)
{
    run([&] {
        press(&m_progress, Qt::Key_Escape);
        EXPECT_FALSE(m_r.IsAbbruch());
        press(m_main, Qt::Key_Escape);
        EXPECT_TRUE(m_r.IsAbbruch());
    });
}

TEST_F(EscPollTest, ACloseServedByIsAbbruchIsHeldUntilTheLoopEnds)
{
    // The main window stands for the document's window: closing it frees what the loop
    // works on.
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    bool aliveThroughout = true;
    run([&] {
        // Queued, so the close runs when events are next dispatched, which here happens inside the
        // poll.
        QMetaObject::invokeMethod(m_main.data(), &QWidget::close, Qt::QueuedConnection);
        for (int i = 0; i < 3; ++i) {
            // Polled three times, since the close must stay held over several rounds and not just
            // the first.
            const bool abbruch = m_r.IsAbbruch();
            aliveThroughout = aliveThroughout && m_main && m_main->isVisible();
            // WA_DeleteOnClose deletes through deleteLater. Sending the deferred deletes by hand
            // makes a close that slipped through show up at once as a null m_main.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveThroughout = aliveThroughout && m_main;
            EXPECT_TRUE(abbruch) << "a held close asks the loop to stop";
        }
    });
    EXPECT_TRUE(aliveThroughout);
    // The close has hidden the window, but its deferred deletion has not been processed yet, so it
    // still exists and TearDown deletes it.
    ASSERT_TRUE(m_main);
    EXPECT_FALSE(m_main->isVisible()) << "the close is carried out after the loop";
}

TEST_F(EscPollTest, PressesOutsideALongOperationAreNotKept)
{
    // Pressed before the operation starts, so the poll inside must not find it.
    press(&m_progress, Qt::Key_Escape);
    run([&] { EXPECT_FALSE(m_r.IsAbbruchFenster(&m_progress)); });

    // An Esc the last operation did not read is gone before the next one polls.
    run([&] { press(&m_progress, Qt::Key_Escape); });
    // Also lands between two operations; neither this A nor the unread Esc may reach the next one.
    press(&m_progress, Qt::Key_A);
    run([&] {
        m_r.ResetAbbruch();
        EXPECT_FALSE(m_r.IsAbbruchPeek(&m_progress));
    });
}

TEST_F(EscPollTest, WithoutAPumpHandedInThePollsServeTheRunningOne)
{
    // The program's long operations only start a pump; the polls find it themselves.
    m_r.SetPumpe(nullptr);
    // A second pump which the feedback object is not told about; its polls have to find it because
    // it is running.
    LongOperationPump pumpe;
    int gezeichnet = 0;
    struct Zaehler : QWidget
    {
        int* n;
        explicit Zaehler(int* zaehler)
            : n(zaehler)
        {
        }
        void paintEvent(QPaintEvent*) override { ++*n; }
    } fenster(&gezeichnet);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    // Works off the paints from showing the window, so they cannot be counted later.
    QCoreApplication::processEvents();
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    bool abbruch = false;
    bool offenWaehrend = false;
    int gezeichnetWaehrend = 0;
    pumpe.run([&] {
        gezeichnet = 0;
        // update() only posts a paint request; the counter rises only if the poll dispatches
        // events.
        fenster.update();
        QMetaObject::invokeMethod(m_main.data(), &QWidget::close, Qt::QueuedConnection);
        abbruch = m_r.IsAbbruch();
        // Copied right after the poll, because later event handling could add paints of its own.
        gezeichnetWaehrend = gezeichnet;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read inside the run, as the held close is carried out once the run ends.
        offenWaehrend = m_main && m_main->isVisible();
    });
    EXPECT_GT(gezeichnetWaehrend, 0) << "the poll served the paint";
    EXPECT_TRUE(abbruch) << "the close of the main window held by the running pump is an abort";
    EXPECT_TRUE(offenWaehrend);
    m_r.SetPumpe(&m_pump);
}

TEST_F(EscPollTest, ProgressReportsServeTheRunningPumpLikePolls)
{
    // Loops that poll no Esc (deleting pictures or a database's files) report progress only;
    // their window must still be painted, and only while a long operation runs.
    struct Zaehler : QWidget
    {
        int n = 0;
        void paintEvent(QPaintEvent*) override { ++n; }
    } fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    struct Fall
    {
        const char* name;
        std::function<void(CKorvinaxRueckmeldung&)> melden;
    };
    // No status display is attached in this fixture, so a paint during the report comes from
    // serving the pump and not from a progress bar.
    const Fall faelle[] {
        { "bar started",
            [](CKorvinaxRueckmeldung& r) { r.FortschrittStart(10, QStringLiteral("Lösche Dateien ...")); } },
        { "bar moved", [](CKorvinaxRueckmeldung& r) { r.FortschrittPos(3); } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QCoreApplication::processEvents();
        fenster.n = 0;
        fenster.update();
        f.melden(m_r);
        EXPECT_EQ(fenster.n, 0) << "outside a long operation a report serves nothing";
        // Works off the paint left over from the first half, so that it is not counted in the
        // second.
        QCoreApplication::processEvents();
        int waehrend = 0;
        run([&] {
            fenster.n = 0;
            fenster.update();
            f.melden(m_r);
            // Taken before the run ends, so paints served afterwards do not count.
            waehrend = fenster.n;
        });
        EXPECT_GT(waehrend, 0);
    }
}

TEST_F(EscPollTest, WithoutARunningOperationPollsServeNothing)
{
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    QMetaObject::invokeMethod(m_main.data(), &QWidget::close, Qt::QueuedConnection);
    EXPECT_FALSE(m_r.IsAbbruch());
    EXPECT_FALSE(m_r.IsAbbruchFenster(m_main));
    ASSERT_TRUE(m_main);
    EXPECT_TRUE(m_main->isVisible()) << "a poll outside a long operation dispatched the close";
    // Carries out the close, which only posts the deletion; processEvents leaves deferred deletes
    // alone, hence the extra call below.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_main);
}

} // namespace
