/*
 * Exercises the calendar dialog that opens next to a date field: text in and out, placement and
 * picking a day. The fixture replaces the monitor source with two fixed screens, so positions do
 * not depend on the machine running the tests. A caller sets m_strDatum and, for placement, m_rect
 * before InitDialog; afterwards m_strDatum holds the valid date text that the title and the
 * calendar show. Clicking a day writes the new text and closes the dialog as accepted.
 */
#include "ui/dialogs/DlgKalender.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A main screen with a panel of 40 pixels at the top and a second one to its right.
const MONITORDATEN kKalHaupt { u"eDP-1"_s, { 0, 0, 1920, 1080 }, { 0, 40, 1920, 1040 }, true };
// Starts where the main screen ends, at x 1920, and reaches to x 3200. Its work area stops at y
// 1000, 24 pixels above the screen's lower edge.
const MONITORDATEN kKalZweiter { u"HDMI-1"_s, { 1920, 0, 1280, 1024 }, { 1920, 0, 1280, 1000 }, false };

class DlgKalenderTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([](CoreServices& s) {
            s.ui.monitorSource = [] { return QList<MONITORDATEN> { kKalHaupt, kKalZweiter }; };
        });
    }
};

TEST_F(DlgKalenderTest, DateTextInAndOut)
{
    // Today is the fallback for each text that is not a real date in the ten-character form
    // dd.MM.yyyy.
    const QString heute = CDlgKalender::FormatDatum(QDate::currentDate());
    const struct
    {
        QString ein;
        QString aus;
    } faelle[] = {
        { u"05.03.2008"_s, u"05.03.2008"_s },
        { u"29.02.2008"_s, u"29.02.2008"_s },
        { u"31.02.2008"_s, heute }, // no such day
        { u"5.3.2008"_s, heute }, // not ten characters
        { u"05.03.08"_s, heute },
        { u"ab.cd.efgh"_s, heute },
        { QString(), heute },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ein.toStdString());
        CDlgKalender dlg;
        dlg.m_strDatum = f.ein;
        dlg.InitDialog();
        // InitDialog writes the fallback back into the field, so the field, the title and the
        // selected day cannot disagree, even when the input was unusable.
        EXPECT_EQ(dlg.m_strDatum, f.aus);
        EXPECT_EQ(dlg.windowTitle(), f.aus);
        EXPECT_EQ(CDlgKalender::FormatDatum(dlg.Kalender()->selectedDate()), f.aus);
    }
}

TEST_F(DlgKalenderTest, PlacementKeepsTheDialogInsideTheFieldsWorkArea)
{
    // Platzierung takes the screens as an argument, so these cases run without a dialog. It starts
    // at the field's left edge and directly below it, then corrects for the work area of the
    // field's screen.
    const QList<MONITORDATEN> screens { kKalHaupt, kKalZweiter };
    // With this size the table can be worked out by hand. A field at y 860 with height 20 gives
    // 880, and 880 + 200 = 1080 just reaches the bottom. A field at y 1000 would need 1220, so the
    // dialog goes above it at 1000 - 200 = 800. A field at x 1800 would need 2100, so x is pulled
    // back to 1920 - 300 = 1620.
    const QSize groesse(300, 200);
    const struct
    {
        const char* name;
        QRect feld;
        QPoint erwartet;
    } faelle[] = {
        { "below the field", { 100, 300, 120, 20 }, { 100, 320 } },
        { "exactly reaching the bottom", { 100, 860, 120, 20 }, { 100, 880 } },
        { "above the field near the bottom", { 100, 1000, 120, 20 }, { 100, 800 } },
        { "near the right edge", { 1800, 300, 100, 20 }, { 1620, 320 } },
        { "near the right edge and the bottom", { 1850, 1030, 60, 20 }, { 1620, 830 } },
        { "left of the work area", { -50, 300, 100, 20 }, { 0, 320 } },
        { "second screen near its right edge", { 3100, 100, 80, 20 }, { 2900, 120 } },
        { "second screen near its bottom", { 2000, 950, 80, 20 }, { 2000, 750 } },
        { "near the top under the panel", { 100, 0, 100, 10 }, { 100, 40 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = CDlgKalender::Platzierung(f.feld, groesse, screens);
        EXPECT_EQ(p, f.erwartet);
    }
    // Without any screen the dialog goes below the field.
    EXPECT_EQ(CDlgKalender::Platzierung({ 10, 10, 50, 20 }, groesse, {}), QPoint(10, 30));
}

TEST_F(DlgKalenderTest, DialogOpensAboveAFieldNearTheBottom)
{
    CDlgKalender dlg;
    dlg.m_strDatum = u"05.03.2008"_s;
    // The field's rectangle is in screen coordinates and lies so low and so far right that both
    // corrections are needed at once.
    dlg.m_rect = QRect(1850, 1050, 60, 20);
    dlg.InitDialog();
    const QRect r = dlg.geometry();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. The field begins at
    // row 1050, so the dialog may reach row 1049 without covering it.
    EXPECT_LE(r.bottom(), 1050 - 1);
    EXPECT_LE(r.right(), kKalHaupt.rcWork.right());
    EXPECT_TRUE(kKalHaupt.rcWork.contains(r));
}

TEST_F(DlgKalenderTest, ClickOnADayEndsWithOkAndTheNewText)
{
    CDlgKalender dlg;
    dlg.m_strDatum = u"05.03.2008"_s;
    dlg.InitDialog();
    dlg.show();
    auto* view = dlg.Kalender()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // The 18th shows only once in a month's grid.
    QModelIndex tag;
    // The break below leaves only the column loop; the isValid test in this condition is what ends
    // the row loop once the day is found.
    for (int r = 0; r < view->model()->rowCount() && !tag.isValid(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex i = view->model()->index(r, c);
            if (view->model()->data(i).toString() == u"18"_s) {
                tag = i;
                break;
            }
        }
    ASSERT_TRUE(tag.isValid());
    // visualRect is in viewport coordinates, and the events go to the viewport for that reason.
    // The dialog has to be shown first so that the cells have been laid out.
    const QPoint p = view->visualRect(tag).center();
    const QPoint g = view->viewport()->mapToGlobal(p);
    QMouseEvent druck(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &druck);
    // The last button argument is the state after the event: still held on the press, none on the
    // release. sendEvent delivers synchronously, so the events may live on the stack and the
    // result can be checked right away.
    QMouseEvent los(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &los);

    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dlg.isVisible());
    // Only the day comes from the click; month and year are those of the page opened by the
    // initial text.
    EXPECT_EQ(dlg.m_strDatum, u"18.03.2008"_s);
}

TEST_F(DlgKalenderTest, Screenshot)
{
    CDlgKalender dlg;
    // A fixed date keeps the month on the picture independent of the day the test runs.
    dlg.m_strDatum = u"05.03.2008"_s;
    dlg.InitDialog();
    dlg.show();
    EXPECT_TRUE(SaveScreenshot(dlg, u"DlgKalender"_s));
}

} // namespace
