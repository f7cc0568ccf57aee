/*
 * Fills the error list dialog with string lists and button flags and checks what the user then
 * sees. The dialog keeps only a pointer to the caller's list, so each test that passes one
 * declares it before the dialog and thereby lets it outlive the dialog. The fields are set first,
 * then InitDialog turns them into rows, caption and button state. Tests that look at visibility,
 * width or scroll range also call show, because those settle only once the window is on screen.
 */
#include "ui/dialogs/DlgAnzeige.h"

#include "resources/StringTable.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Numbers the lines from 1, so row index i holds "Fehler i+1" and a test can tell which source
// line a row came from.
QStringList zeilen(int anzahl)
{
    QStringList l;
    for (int i = 0; i < anzahl; ++i)
        l.append(u"Fehler %1"_s.arg(i + 1));
    return l;
}

// One list length and the rows it should give. Up to 1000 lines are shown as they are; beyond
// that, one closing message is added, so 1001 and 2500 lines both end at 1001 rows.
struct ZeilenFall
{
    int anzahl;
    int erwartet; // lines in the list box
    bool zuViele; // the last one is the "Zu viele Fehler" line
};

TEST(DlgAnzeigeTest, ShowsAtMostTheFirstThousandLines)
{
    const ZeilenFall faelle[] = {
        { 0, 0, false },
        { 1, 1, false },
        { 1000, 1000, false },
        { 1001, 1001, true },
        { 2500, 1001, true },
    };
    for (const ZeilenFall& f : faelle) {
        SCOPED_TRACE(f.anzahl);
        const QStringList liste = zeilen(f.anzahl);
        CDlgAnzeige dlg;
        // The field takes an address, not a copy; the list must stay alive and unchanged while the
        // dialog uses it.
        dlg.m_pFehlerListe = &liste;
        dlg.InitDialog();
        QListWidget* box = dlg.Liste();
        // Fatal on purpose: item() returns null for a row outside the list, and the checks below
        // dereference its result.
        ASSERT_EQ(box->count(), f.erwartet);
        if (f.erwartet == 0) {
            EXPECT_EQ(box->currentRow(), -1);
            // An empty list has no first or last item to read, so the remaining checks would
            // dereference null.
            continue;
        }
        EXPECT_EQ(box->currentRow(), 0);
        EXPECT_EQ(box->item(0)->text(), u"Fehler 1"_s);
        const QString letzte = box->item(f.erwartet - 1)->text();
        if (f.zuViele) {
            EXPECT_EQ(letzte, StringTable::load(Res::IDS_ZU_VIELE_FEHLER));
            // Index 999 is the thousandth line. With 1001 rows the message sits at index 1000, so
            // it follows that line and does not replace it.
            EXPECT_EQ(box->item(999)->text(), u"Fehler 1000"_s);
        } else
            EXPECT_EQ(letzte, u"Fehler %1"_s.arg(f.anzahl));
    }
}

TEST(DlgAnzeigeTest, LineFeedsBecomeBlanksAndLongLinesScroll)
{
    // The first entry holds a line feed that must not split it into two rows; the second is a
    // single unbroken word of 400 characters to force horizontal scrolling.
    const QStringList liste { u"erste Zeile\nzweite Zeile"_s, QString(400, u'x') };
    CDlgAnzeige dlg;
    dlg.m_pFehlerListe = &liste;
    dlg.InitDialog();
    dlg.show();
    ASSERT_EQ(dlg.Liste()->count(), 2);
    EXPECT_EQ(dlg.Liste()->item(0)->text(), u"erste Zeile zweite Zeile"_s);
    EXPECT_GT(dlg.Liste()->horizontalScrollBar()->maximum(), 0);
}

TEST(DlgAnzeigeTest, TheDialogGrowsSoThatAFileAndItsReasonAreSeenWithinTheScreen)
{
    // An import line names the file and the reason behind it: the dialog widens for it, never
    // beyond the screen, and a line wider than the screen still scrolls.
    const QString strGrund
        = u"Bild /home/anna/Bilder/IMG_2017.JPG kann nicht gespeichert werden: Datei ist leer."_s;
    // The flag breiter means wider than kMinBreite, and rollt means the horizontal scroll bar has
    // a range. The middle row is the telling one: the dialog must grow far enough that the whole
    // message fits without scrolling.
    const struct
    {
        const char* name;
        QString zeile;
        bool breiter;
        bool rollt;
    } faelle[] = {
        { "short line", u"Fehler 1"_s, false, false },
        { "file and reason", strGrund, true, false },
        { "wider than the screen", QString(2000, u'x'), true, true },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QStringList liste { f.zeile };
        CDlgAnzeige dlg;
        dlg.m_pFehlerListe = &liste;
        dlg.InitDialog();
        dlg.show();
        const int nSchirm = dlg.screen()->availableGeometry().width();
        EXPECT_EQ(dlg.width() > CDlgAnzeige::kMinBreite, f.breiter) << dlg.width();
        // The width limit is nine tenths of the available screen width, in integer arithmetic: 800
        // pixels give 720. On a screen so narrow that this falls below kMinBreite, the minimum
        // width wins.
        EXPECT_LE(dlg.width(), std::max(CDlgAnzeige::kMinBreite, nSchirm * 9 / 10));
        EXPECT_EQ(dlg.Liste()->horizontalScrollBar()->maximum() > 0, f.rollt);
        // The tooltip carries the full line, so even text that has to be scrolled can be read in
        // one piece.
        EXPECT_EQ(dlg.Liste()->item(0)->toolTip(), f.zeile);
    }
}

// Field settings together with the button state they lead to. The value of aktiv counts only where
// sichtbar is true, so in the "no list" and "without repair" rows it is not compared.
struct KnopfFall
{
    const char* name;
    bool mitListe;
    bool gesperrt;
    bool ohneReparieren;
    bool sichtbar;
    bool aktiv;
};

TEST(DlgAnzeigeTest, RepairButtonFollowsTheFields)
{
    const KnopfFall faelle[] = {
        { "no list", false, false, false, false, false },
        { "list locked", true, true, false, true, false },
        { "list unlocked", true, false, false, true, true },
        { "without repair", true, false, true, false, true },
    };
    const QStringList liste { u"Fehler"_s };
    for (const KnopfFall& f : faelle) {
        SCOPED_TRACE(f.name);
        CDlgAnzeige dlg;
        // When skipped, the pointer keeps its initial value, which is how the dialog learns that
        // there is no list; the button is then hidden whatever the lock says.
        if (f.mitListe)
            dlg.m_pFehlerListe = &liste;
        dlg.m_bReparierenGesperrt = f.gesperrt;
        dlg.m_bOhneReparieren = f.ohneReparieren;
        dlg.InitDialog();
        dlg.show();
        // isVisible is true only when the parents are shown too, so this check depends on the show
        // call above.
        EXPECT_EQ(dlg.ReparierenButton()->isVisible(), f.sichtbar);
        if (f.sichtbar) {
            EXPECT_EQ(dlg.ReparierenButton()->isEnabled(), f.aktiv);
        }
        EXPECT_EQ(dlg.ReparierenButton()->objectName(), u"ctl_1076"_s);
    }
}

// Leaves m_bReparierenGesperrt untouched: a caller who wants the repair button to work must clear
// the lock before InitDialog.
TEST(DlgAnzeigeTest, RepairIsLockedByDefault)
{
    const QStringList liste { u"Fehler"_s };
    CDlgAnzeige dlg;
    dlg.m_pFehlerListe = &liste;
    dlg.InitDialog();
    dlg.show();
    EXPECT_TRUE(dlg.ReparierenButton()->isVisible());
    EXPECT_FALSE(dlg.ReparierenButton()->isEnabled());
}

// A null title falls back to "Protokoll", any other one is taken over as it is. No list is set
// here, so InitDialog also has to cope without one.
TEST(DlgAnzeigeTest, CaptionComesFromTheTitleOrIsProtokoll)
{
    const struct
    {
        QString titel;
        QString erwartet;
    } faelle[] = { { QString(), u"Protokoll"_s }, { u"Import"_s, u"Import"_s } };
    for (const auto& f : faelle) {
        CDlgAnzeige dlg;
        dlg.m_strTitel = f.titel;
        dlg.InitDialog();
        EXPECT_EQ(dlg.windowTitle(), f.erwartet);
    }
}

TEST(DlgAnzeigeTest, RepairButtonEndsWith1076AndCloseRejects)
{
    const QStringList liste { u"Fehler"_s };
    {
        CDlgAnzeige dlg;
        dlg.m_pFehlerListe = &liste;
        // A disabled button ignores click(), so with the default lock the dialog would stay open
        // and the result would never become 1076.
        dlg.m_bReparierenGesperrt = false;
        dlg.InitDialog();
        dlg.show();
        dlg.ReparierenButton()->click();
        // The button's own number is the dialog result. It differs from both Accepted (1) and
        // Rejected (0), which lets a caller tell repair from an ordinary close.
        EXPECT_EQ(dlg.result(), 1076);
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CDlgAnzeige dlg;
        dlg.InitDialog();
        dlg.show();
        dlg.reject();
        EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    }
}

TEST(DlgAnzeigeTest, Screenshot)
{
    // Twelve numbered lines plus one long message with a path show short and wide rows in the same
    // picture.
    QStringList liste = zeilen(12);
    liste.append(u"Die Datei \"/home/anna/Bilder/Urlaub 2008/IMG_0042.JPG\" kann nicht gelesen werden."_s);
    CDlgAnzeige dlg;
    dlg.m_pFehlerListe = &liste;
    dlg.m_bReparierenGesperrt = false;
    dlg.InitDialog();
    dlg.show();
    EXPECT_TRUE(SaveScreenshot(dlg, u"DlgAnzeige"_s));
}

} // namespace
