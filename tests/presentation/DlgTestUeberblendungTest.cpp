// The transition test dialog offscreen: its controls and texts, the sizes it starts with and
// refuses, a run driven by its own event loop, Stopp, Abbrechen during a run, sorting by a
// click on a column title, and Enter.

#include "presentation/DlgTestUeberblendung.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "tests/presentation/UeberblendungFixture.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using D = CDlgTestUeberblendung;

// Scripts a user on the real widgets: each test builds its own dialog from Anschluss(), presses
// Start, Stopp or Abbrechen, and lets Qt's event loop carry the run forward. Progress is measured
// by Laeufe(), which adds up the run counters of the rows, so a test can wait for a number of runs
// instead of a span of time. The fake environment is told that a computation takes 2 ms, which
// makes the shown times predictable. Refusals land in m_feedback, which is installed before a
// dialog exists. Dialogs are locals of the test body and so are destroyed before the fixture's
// recorder and fake.
class DlgTestUeberblendungTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    // The callback captures the screen size by value, so it stays valid after this function has
    // returned. The rechenzeit of 2 set here is the time the list shows after a run.
    D::Anschluss Anschluss(QSize bildschirm = { 100, 100 })
    {
        D::Anschluss a;
        a.bildschirm = [bildschirm] { return bildschirm; };
        a.umgebung = m_fake.umgebung();
        m_fake.rechenzeit = 2;
        return a;
    }

    // Sums nLaeufe over the rows. A total above UEBERBLENDUNG_ANZAHL means that at least one row
    // has run twice; a small total such as 4 means that most rows still stand at 0.
    int Laeufe(const D& dlg) const
    {
        int summe = 0;
        for (const auto& z : dlg.Lauf().Zeilen())
            summe += z.nLaeufe;
        return summe;
    }

    RecordingFeedback m_feedback;
    ueb_test::FakeUmgebung m_fake;
};

TEST_F(DlgTestUeberblendungTest, ControlsAndTextsAreThoseOfTheDialog)
{
    // Both sides lie within 100 to 3000, so the size fields further down must show them unchanged.
    D dlg(nullptr, Anschluss({ 1280, 1024 }));
    EXPECT_EQ(dlg.objectName(), u"dlg_352"_s);
    EXPECT_EQ(dlg.windowTitle(), u"Testen der Überblendungen (für Diashow)"_s);
    // The lookup goes by object name; comparing it with the accessor pins both to the same widget.
    EXPECT_EQ(dlg.findChild<CMyStaticTitel*>(u"ctl_1310"_s), dlg.Titel());
    EXPECT_EQ(dlg.findChild<QLineEdit*>(u"ctl_1496"_s), dlg.BreiteFeld());
    EXPECT_EQ(dlg.findChild<QLineEdit*>(u"ctl_1497"_s), dlg.HoeheFeld());
    EXPECT_EQ(dlg.findChild<CNeuListCtrl*>(u"ctl_1075"_s), dlg.Liste());
    EXPECT_EQ(dlg.findChild<QPushButton*>(u"ctl_3129"_s), dlg.StartKnopf());
    EXPECT_EQ(dlg.findChild<QPushButton*>(u"ctl_3139"_s), dlg.StoppKnopf());
    EXPECT_EQ(dlg.findChild<QPushButton*>(u"ctl_2"_s), dlg.AbbrechenKnopf());

    EXPECT_EQ(dlg.Titel()->text(),
        u"Es werden zwei Bilder mit der unten angegebenen Größe gebildet und bei jedem Durchlauf 25-mal "
        u"überblendet.\nDie Zeitangabe ist der Durchschnittswert in Millisekunden."_s);
    CNeuListCtrl* liste = dlg.Liste();
    ASSERT_EQ(liste->GetColumnCount(), 3);
    EXPECT_EQ(liste->model()->headerData(0, Qt::Horizontal).toString(), u"Überblendung"_s);
    EXPECT_EQ(liste->model()->headerData(1, Qt::Horizontal).toString(), u"Zeit (ms)"_s);
    EXPECT_EQ(liste->model()->headerData(2, Qt::Horizontal).toString(), u"Durchlauf"_s);
    // The list is filled with one row per transition before anything has run, and the number in
    // brackets equals the row index.
    ASSERT_EQ(liste->GetItemCount(), CUeberblendung::UEBERBLENDUNG_ANZAHL);
    EXPECT_EQ(liste->GetItemText(0, 0), u"Weiche Blende (0)"_s);
    EXPECT_EQ(liste->GetItemText(126, 0), u"Zoomen mehrere Rechtecke verkleinern (126)"_s);
    // A row that has not run shows "0" in both number columns, not an empty cell.
    EXPECT_EQ(liste->GetItemText(5, 1), u"0"_s);
    EXPECT_EQ(liste->GetItemText(5, 2), u"0"_s);

    EXPECT_EQ(dlg.BreiteFeld()->text(), u"1280"_s);
    EXPECT_EQ(dlg.HoeheFeld()->text(), u"1024"_s);
    EXPECT_TRUE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.StoppKnopf()->isEnabled());
    EXPECT_TRUE(dlg.IsGestoppt());
    dlg.resize(640, 520);
    dlg.show();
    SaveScreenshot(dlg, u"dlg_test_ueberblendung"_s);
}

TEST_F(DlgTestUeberblendungTest, TheCallersFrameCountReachesTheTitleAndEveryRun)
{
    D dlg(nullptr, Anschluss({ 1280, 1024 }));
    EXPECT_EQ(dlg.GetFrames(), 25);
    dlg.SetFrames(40);
    EXPECT_EQ(dlg.GetFrames(), 40);
    // The run object must hold the same count as the dialog; otherwise the title would promise a
    // number of frames that the run does not compute.
    EXPECT_EQ(dlg.Lauf().Frames(), 40);
    EXPECT_TRUE(dlg.Titel()->text().contains(u"bei jedem Durchlauf 40-mal"_s))
        << qPrintable(dlg.Titel()->text());
    // No transition has fewer than one frame.
    dlg.SetFrames(0);
    EXPECT_EQ(dlg.GetFrames(), 1);
}

// Width and height are clamped separately, without keeping the aspect ratio: 3840 x 2160 becomes
// 3000 x 2160, and 50 x 5000 becomes 100 x 3000.
TEST_F(DlgTestUeberblendungTest, SizesStartAtTheScreenClampedIntoTheRange)
{
    struct Fall
    {
        QSize bildschirm;
        const char16_t* breite;
        const char16_t* hoehe;
    };
    const Fall faelle[] = {
        { { 1920, 1080 }, u"1920", u"1080" },
        { { 3840, 2160 }, u"3000", u"2160" }, // a screen wider than the range still starts
        { { 50, 5000 }, u"100", u"3000" }, { { 0, 0 }, u"100", u"100" }, // no screen
    };
    for (const Fall& f : faelle) {
        D dlg(nullptr, Anschluss(f.bildschirm));
        EXPECT_EQ(dlg.BreiteFeld()->text(), QString::fromUtf16(f.breite));
        EXPECT_EQ(dlg.HoeheFeld()->text(), QString::fromUtf16(f.hoehe));
    }
}

// The cases sit right at the limits: 99 and 3001 are refused on either side, while 100 x 3000
// starts, so both limits are inclusive. Text that is no number, or is empty, gets the same message
// as a number out of range.
TEST_F(DlgTestUeberblendungTest, SizesOutsideTheRangeAreRefused)
{
    struct Fall
    {
        const char16_t* breite;
        const char16_t* hoehe;
        bool startet;
    };
    const Fall faelle[] = {
        { u"99", u"600", false },
        { u"3001", u"600", false },
        { u"600", u"99", false },
        { u"600", u"3001", false },
        { u"abc", u"600", false },
        { u"", u"600", false },
        { u"100", u"3000", true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(
            QString::fromUtf16(f.breite).toStdString() + " x " + QString::fromUtf16(f.hoehe).toStdString());
        // The recorder belongs to the fixture and outlives each pass of the loop. Without clearing
        // it, the second refused case would find two messages and fail the count of one.
        m_feedback.shown.clear();
        D dlg(nullptr, Anschluss());
        dlg.BreiteFeld()->setText(QString::fromUtf16(f.breite));
        dlg.HoeheFeld()->setText(QString::fromUtf16(f.hoehe));
        QTest::mouseClick(dlg.StartKnopf(), Qt::LeftButton);
        EXPECT_EQ(!dlg.IsGestoppt(), f.startet);
        EXPECT_EQ(dlg.StoppKnopf()->isEnabled(), f.startet);
        // The size fields are locked for as long as a run is going, since its pictures are made in
        // the size that was entered.
        EXPECT_EQ(dlg.BreiteFeld()->isEnabled(), !f.startet);
        if (f.startet) {
            EXPECT_TRUE(m_feedback.shown.isEmpty());
            EXPECT_EQ(dlg.GetBreite(), 100u);
            EXPECT_EQ(dlg.GetHoehe(), 3000u);
            // Ends the run before the dialog goes out of scope at the end of this pass.
            dlg.OnStopp();
        } else {
            // Guards the access to shown[0] below; on failure it leaves the whole test, not just
            // this case.
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(
                m_feedback.shown[0].second, u"Bitte geben Sie eine ganze Zahl zwischen 100 und 3000 ein."_s);
        }
    }
}

TEST_F(DlgTestUeberblendungTest, RunGoesOnBetweenEventsUntilStopp)
{
    D dlg(nullptr, Anschluss());
    dlg.show();
    QTest::mouseClick(dlg.StartKnopf(), Qt::LeftButton);
    ASSERT_FALSE(dlg.IsGestoppt());
    EXPECT_FALSE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.HoeheFeld()->isEnabled());
    // The run computes between events: a whole pass and some more.
    QTRY_VERIFY_WITH_TIMEOUT(Laeufe(dlg) > CUeberblendung::UEBERBLENDUNG_ANZAHL, 60000);
    // Row 0 has run by now, and an average over equal times of 2 ms stays 2 however many runs went
    // into it.
    EXPECT_EQ(dlg.Liste()->GetItemText(0, 1), u"2"_s); // the fake clock's 2 ms a computation
    QTest::mouseClick(dlg.StoppKnopf(), Qt::LeftButton);
    EXPECT_TRUE(dlg.IsGestoppt());
    EXPECT_TRUE(dlg.StartKnopf()->isEnabled());
    EXPECT_FALSE(dlg.StoppKnopf()->isEnabled());
    EXPECT_TRUE(dlg.BreiteFeld()->isEnabled());
    const int laeufe = Laeufe(dlg);
    // Waiting turns the event loop, so a step still queued after Stopp would get its chance to run
    // and raise the count.
    QTest::qWait(50);
    EXPECT_EQ(Laeufe(dlg), laeufe);
    EXPECT_TRUE(dlg.isVisible());
    SaveScreenshot(dlg, u"dlg_test_ueberblendung_gestoppt"_s);
}

TEST_F(DlgTestUeberblendungTest, AbbrechenWhileRunningClosesAfterTheCurrentRun)
{
    D dlg(nullptr, Anschluss());
    dlg.show();
    // Connected before the first click, so that a rejection at any later point is counted.
    QSignalSpy abgelehnt(&dlg, &QDialog::rejected);
    QTest::mouseClick(dlg.StartKnopf(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Laeufe(dlg) >= 3, 30000);
    QTest::mouseClick(dlg.AbbrechenKnopf(), Qt::LeftButton);
    // The click is delivered synchronously, so this count is taken before the event loop turns
    // again. The comparison at the end then proves that no further run slipped in before the
    // close.
    const int laeufe = Laeufe(dlg);
    EXPECT_TRUE(dlg.IsGestoppt());
    // The close is posted: it arrives once the dialog's loop turns again.
    EXPECT_EQ(abgelehnt.count(), 0);
    QTRY_COMPARE(abgelehnt.count(), 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(Laeufe(dlg), laeufe);
}

TEST_F(DlgTestUeberblendungTest, AbbrechenWhileIdleClosesAtOnceAndEnterDoesNothing)
{
    D dlg(nullptr, Anschluss());
    dlg.show();
    QSignalSpy abgelehnt(&dlg, &QDialog::rejected);
    QSignalSpy angenommen(&dlg, &QDialog::accepted);
    // Focus on the Start button is the delicate case, because a QDialog normally lets Return press
    // a button.
    dlg.StartKnopf()->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    // A line edit passes Enter on to its dialog, so this checks the second way the key can arrive.
    QTest::keyClick(dlg.BreiteFeld(), Qt::Key_Enter);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(angenommen.count(), 0);
    QTest::mouseClick(dlg.AbbrechenKnopf(), Qt::LeftButton);
    // With no run going the rejection has already happened when the click returns; no waiting is
    // needed, unlike during a run.
    EXPECT_EQ(abgelehnt.count(), 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DlgTestUeberblendungTest, ClickOnAColumnTitleSortsAndTurns)
{
    D dlg(nullptr, Anschluss());
    dlg.resize(640, 520);
    dlg.show();
    QTest::mouseClick(dlg.StartKnopf(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Laeufe(dlg) >= 4, 30000);
    dlg.OnStopp();
    const int laeufe = Laeufe(dlg);
    // The checks below need rows that ran exactly once next to rows that never ran, so the run
    // must have been stopped within its first pass.
    ASSERT_LT(laeufe, CUeberblendung::UEBERBLENDUNG_ANZAHL);
    QHeaderView* kopf = dlg.Liste()->horizontalHeader();
    // Clicks the middle of the column title, away from its edges, where a press would drag the
    // column width. A section starting at 300 and 100 wide is hit at 350. The event goes to the
    // viewport, since that is the widget of a header view that receives the mouse.
    auto klick = [&](int spalte) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
            QPoint(
                kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2));
    };
    // Runs, first click: the rows that ran come first.
    klick(2);
    CNeuListCtrl* liste = dlg.Liste();
    // With 4 runs, rows 0 to 3 must show "1" and row 4, checked after the loop, "0".
    for (int i = 0; i < laeufe; ++i)
        EXPECT_EQ(liste->GetItemText(i, 2), u"1"_s) << i;
    EXPECT_EQ(liste->GetItemText(laeufe, 2), u"0"_s);
    // Second click: they go last.
    klick(2);
    EXPECT_EQ(liste->GetItemText(0, 2), u"0"_s);
    EXPECT_EQ(liste->GetItemText(CUeberblendung::UEBERBLENDUNG_ANZAHL - 1, 2), u"1"_s);
    // Names: descending on the first click.
    klick(0);
    // Only the order of the first two rows is compared, ignoring case; equal names would pass too.
    EXPECT_GE(liste->GetItemText(0, 0).compare(liste->GetItemText(1, 0), Qt::CaseInsensitive), 0);
    SaveScreenshot(dlg, u"dlg_test_ueberblendung_sortiert"_s);
}

} // namespace
