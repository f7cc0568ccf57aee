/*
 * Runs CDlgProgress with small pieces of work and checks the text, bar value, result code and
 * cancel handling. Each test hands the dialog a lambda, sets public fields such as m_nAnzahl, then
 * calls laufen, which blocks in exec() while the lambda reports steps through Fortschritt. The
 * lambda copies what the dialog shows into locals, and the test compares them once exec() has
 * returned. Questions to the user go to m_ui, which supplies the answer and records what was
 * asked, so no test waits for a person.
 */
#include "ui/work/DlgProgress.h"

#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <climits>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void tasteAn(QWidget* w, int code)
{
    // Press and release are both delivered synchronously, so the widget has handled the whole
    // keystroke when this function returns.
    for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, code, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

void klickAuf(QWidget* w)
{
    // The point must lie inside the widget: a QPushButton counts a click only if the release also
    // lands on it.
    const QPointF at(2, 2);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // buttons() holds the state after the event, hence the left button for the press and none
        // for the release.
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

// Eats every paint event of the object it is installed on.
class PaintEater : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true ends delivery, so the watched object never sees the event; everything
        // else passes through.
        return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
    }
};

class DlgProgressTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // Sends the dialog's questions to m_ui. GoogleTest builds a new fixture for each test, so
        // recorded questions don't carry over from one test to the next.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_ui; });
    }

    // Runs `arbeit` in a progress dialog over `anzahl` steps; a dialog that never starts
    // its work ends after five seconds with -1.
    int laufen(CDlgProgress& dlg)
    {
        // Lives on the stack, so it is destroyed when exec() returns in time and can't call
        // done(-1) on a finished dialog.
        QTimer notbremse;
        notbremse.setSingleShot(true);
        QObject::connect(&notbremse, &QTimer::timeout, &dlg, [&] { dlg.done(-1); });
        notbremse.start(5000);
        return dlg.exec();
    }

    static QString text(const CDlgProgress& dlg)
    {
        // Controls are found by object name, "ctl_" plus the resource id; the child must exist
        // under that name and type, as the result is dereferenced at once.
        return dlg.findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_PROGRESS_TEXT))->text();
    }
    static int balken(const CDlgProgress& dlg)
    {
        return dlg.findChild<QProgressBar*>(u"ctl_%1"_s.arg(Res::IDC_PROGRESS_BAR))->value();
    }

    RecordingFeedback m_ui;
};

TEST_F(DlgProgressTest, BarAndTextForAStep)
{
    struct Fall
    {
        int anzahl;
        int schritt;
        QString text;
        int balken;
    };
    // The percentage is cut, not rounded, and padded to three places: 3 * 100 / 7 is 42.86 and
    // shows as " 42%". INT_MAX - 1 of INT_MAX therefore stays at 99.
    const Fall faelle[] {
        { 7, 3, u" 42%   3 von 7"_s, 42 },
        { 7, 0, u"  0%   0 von 7"_s, 0 },
        { 7, 7, u"100%   7 von 7"_s, 100 },
        // Above the total shows the total, below zero shows zero.
        { 7, 9, u"100%   7 von 7"_s, 100 },
        { 7, -4, u"  0%   0 von 7"_s, 0 },
        // No total: bar and text stay as they are.
        { 0, 3, QString(), 0 },
        { -5, 3, QString(), 0 },
        // Step x 100 leaves 32 bits here.
        { 30000000, 25000000, u" 83%   25000000 von 30000000"_s, 83 },
        { INT_MAX, INT_MAX - 1, u" 99%   2147483646 von 2147483647"_s, 99 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString() + " / " + std::to_string(f.anzahl));
        QString gezeigt;
        // Starts at a value the bar is never expected to have. In the rows without a total the
        // expected text is empty anyway, so only this shows that the work ran.
        int stand = -1;
        // The lambda captures dlg while it is still being constructed; that works because it runs
        // only later, inside exec().
        CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
            EXPECT_FALSE(p.Schritt(f.schritt));
            gezeigt = text(dlg);
            stand = balken(dlg);
        });
        dlg.m_nAnzahl = f.anzahl;
        EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
        EXPECT_EQ(gezeigt, f.text);
        EXPECT_EQ(stand, f.balken);
    }
}

TEST_F(DlgProgressTest, FertigShowsTheFullBarAndLaterStepsChangeNothing)
{
    QString gezeigt;
    // Step 2 after Fertig() would be 50% if it still counted; the text has to stay at 4 of 4.
    CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
        p.Schritt(1);
        p.Fertig();
        p.Schritt(2);
        gezeigt = text(dlg);
    });
    dlg.m_nAnzahl = 4;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    EXPECT_EQ(gezeigt, u"100%   4 von 4"_s);
}

TEST_F(DlgProgressTest, FastStepsAreNotAllShownWithAnInterval)
{
    QStringList gezeigt;
    CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
        for (int n = 1; n <= 2000; ++n) {
            p.Schritt(n);
            // Records a text only when it differs from the last one, so the list's size is the
            // number of distinct updates seen. Fewer than 2000 entries means some steps left the
            // label alone.
            if (gezeigt.isEmpty() || gezeigt.last() != text(dlg))
                gezeigt.append(text(dlg));
        }
    });
    dlg.m_nAnzahl = 2000;
    dlg.m_nIntervall = 10;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    ASSERT_FALSE(gezeigt.isEmpty());
    EXPECT_EQ(gezeigt.first(), u"  0%   1 von 2000"_s);
    EXPECT_LT(gezeigt.size(), 2000);
}

TEST_F(DlgProgressTest, CancelAsksAndJaStopsAtTheNextStep)
{
    enum Weg { Esc, Knopf, Schliessen };
    struct Fall
    {
        const char* name;
        Weg weg;
        int antwort;
        bool stoppt;
    };
    const Fall faelle[] {
        { "Esc, Ja", Esc, CRueckmeldung::IDYES, true },
        { "Esc, Nein", Esc, CRueckmeldung::IDNO, false },
        { "button, Ja", Knopf, CRueckmeldung::IDYES, true },
        { "button, Nein", Knopf, CRueckmeldung::IDNO, false },
        { "close box, Ja", Schliessen, CRueckmeldung::IDYES, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_ui.answer = f.antwort;
        // m_ui is shared by all rows, so old questions must go or the count of one below would
        // fail from the second row on.
        m_ui.shown.clear();
        int gestopptBei = -1;
        CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
            for (int n = 1; n <= 100; ++n) {
                if (p.Schritt(n)) {
                    gestopptBei = n;
                    return;
                }
                // The input arrives after step 40 has returned, so a Ja is first seen by step 41.
                // That must hold even though the interval may keep step 41 from being displayed.
                // After a Nein the loop runs through all 100 steps and gestopptBei stays -1.
                if (n == 40) {
                    if (f.weg == Esc)
                        tasteAn(&dlg, Qt::Key_Escape);
                    else if (f.weg == Knopf)
                        klickAuf(dlg.findChild<QPushButton*>(u"ctl_2"_s));
                    else
                        dlg.close();
                }
            }
        });
        dlg.m_nAnzahl = 100;
        dlg.m_nIntervall = 10;
        const int ergebnis = laufen(dlg);
        // ASSERT rather than EXPECT, because the next lines index the first entry.
        ASSERT_EQ(m_ui.shown.size(), 1);
        EXPECT_EQ(m_ui.shown[0].first, CRueckmeldung::ART_JA_NEIN);
        EXPECT_EQ(m_ui.shown[0].second, StringTable::load(Res::IDS_AKTION_ABBRECHEN));
        EXPECT_EQ(gestopptBei, f.stoppt ? 41 : -1);
        EXPECT_EQ(ergebnis, f.stoppt ? CRueckmeldung::IDCANCEL : CRueckmeldung::IDOK);
    }
}

TEST_F(DlgProgressTest, EnterDoesNothing)
{
    bool durch = false;
    CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
        p.Schritt(1);
        tasteAn(&dlg, Qt::Key_Return);
        tasteAn(&dlg, Qt::Key_Enter);
        // The button gets the key directly as well, since a focused button could react to Return
        // by itself and raise the cancel question.
        tasteAn(dlg.findChild<QPushButton*>(u"ctl_2"_s), Qt::Key_Return);
        durch = !p.Schritt(2);
    });
    dlg.m_nAnzahl = 2;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    EXPECT_TRUE(durch);
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(DlgProgressTest, StartsAlsoWhenItIsNeverPainted)
{
    bool gelaufen = false;
    CDlgProgress dlg([&](CDlgProgress::Fortschritt&) { gelaufen = true; });
    PaintEater eater;
    // If the start of the work hung on a paint event, it would never come here, and laufen would
    // return -1 after its timeout.
    dlg.installEventFilter(&eater);
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    EXPECT_TRUE(gelaufen);
}

TEST_F(DlgProgressTest, OnlyTheDialogGetsInputWhileTheWorkRuns)
{
    // Declared before dlg, so it is destroyed after it. The other way round, the parent's
    // destructor would delete a child that lives on the stack.
    QWidget hauptfenster;
    auto* knopf = new QPushButton(u"Neu"_s, &hauptfenster);
    int geklickt = 0;
    QObject::connect(knopf, &QPushButton::clicked, [&] { ++geklickt; });
    hauptfenster.show();
    bool busy = false;
    CDlgProgress dlg(
        [&](CDlgProgress::Fortschritt& p) {
            // The click goes straight to a button of the main window during the work; geklickt
            // must still be 0 afterwards.
            klickAuf(knopf);
            busy = LongOperationPump::isBusy();
            p.Schritt(1);
        },
        &hauptfenster);
    dlg.m_nAnzahl = 1;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    EXPECT_EQ(geklickt, 0);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(LongOperationPump::isBusy());
}

TEST_F(DlgProgressTest, MainWindowCloseStopsTheWorkAndHappensAfterIt)
{
    QWidget hauptfenster;
    hauptfenster.show();
    bool offenInDerArbeit = false;
    int gestopptBei = -1;
    CDlgProgress dlg(
        [&](CDlgProgress::Fortschritt& p) {
            for (int n = 1; n <= 10; ++n) {
                if (p.Schritt(n)) {
                    gestopptBei = n;
                    // Leaves only the loop, so the visibility below is recorded after a stop too.
                    break;
                }
                // Closing after step 3 makes step 4 report the stop, without a question. The
                // window must still be visible while the work winds up and be gone once laufen has
                // returned.
                if (n == 3)
                    hauptfenster.close();
            }
            offenInDerArbeit = hauptfenster.isVisible();
        },
        &hauptfenster);
    dlg.m_nAnzahl = 10;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDCANCEL);
    EXPECT_EQ(gestopptBei, 4);
    EXPECT_TRUE(offenInDerArbeit);
    EXPECT_FALSE(hauptfenster.isVisible());
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(DlgProgressTest, Screenshot)
{
    CDlgProgress dlg([&](CDlgProgress::Fortschritt& p) {
        p.Schritt(3);
        // Taken inside the work, while the dialog is open and stands at 3 of 7.
        EXPECT_TRUE(SaveScreenshot(dlg, u"DlgProgress"_s));
    });
    dlg.m_nAnzahl = 7;
    EXPECT_EQ(laufen(dlg), CRueckmeldung::IDOK);
    EXPECT_EQ(dlg.windowTitle(), u"Fortschritt (Abbruch auch mit Taste Esc)"_s);
}

} // namespace
