// The group date, the sort dialog and the sort-number management through the real main window,
// offscreen, over "Urlaub" with four pictures: "Sortieren ..." from the menu with two levels puts
// the grid in the new order; the "..." beside the text pane's sort number opens the sort-number
// management, whose "Start" renumbers the marked pictures; "Gruppendatum ..." from the menu
// shifts the marked pictures' dates, and the text pane shows the new ones.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "search/DlgGruppenDatum.h"
#include "search/DlgSortieren.h"
#include "search/DlgSortnrVerwaltung.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Fixture for three tests that each call starte() first, because it sets m_strOrdner and m_pFrame,
// on which the helpers depend, and beenden() last. A test then drives one dialog and checks the
// outcome in up to three places: the order of the document's list through schluessel(), the text
// pane through feld(), and the stored rows through spalte(), which reads the database file in a
// process of its own.
class GruppendatumSortierenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with four pictures from Rom, Athen, Rom, Athen, dated on 1 to 4 May 2010 at
    /// 10:00, with the sort numbers 40, 30, 20, 10; all shown, pictures 1 to 3 marked.
    void starte()
    {
        m_strOrdner = datenbank(u"urlaub"_s, u"Urlaub"_s, 4, [](int i, CBild& bild) {
            bild.SetText(i % 2 == 1 ? u"Rom"_s : u"Athen"_s, CBild::TEXT_HERKUNFT);
            bild.SetDatum(COleDateTime(2010, 5, i, 10, 0, 0));
            bild.m_nSort = 50 - 10 * i;
        });
        // The profile has to be written before starten(), since it names the database that
        // ReadBild() reads from further down.
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
            + eintrag(apptest::kKey2, u"Urlaub"_s, m_strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        // Keys are added in ascending order, so list index i holds key i + 1 until something sorts
        // the list. release() gives up the smart pointer's ownership, and the raw pointer goes
        // into the list.
        for (qint64 nKey = 1; nKey <= 4; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        // Makes picture 1 the current one; the later checks of the text pane count on that.
        ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
        // Indexes 0 to 2 are the keys 1 to 3. Picture 4 stays unmarked, so the tests can show that
        // a group change leaves it alone.
        for (qsizetype i = 0; i < 3; ++i)
            pDoc->SetMarkiert(*pDoc->GetBilder().GetAt(i), true);
        pDoc->UpdateAllViews(nullptr, ViewHint::AUSWAHL, HintObjekt { pDoc->GetBilder().GetAt(0) });
        // Refreshes the state of the commands after the marking, before the tests ask isEnabled()
        // on their actions.
        m_pFrame->BefehlsDaten()->AktualisiereAlle();
    }
    // Finds an edit field by its control number in the object name. The result is null when the
    // pane has no such field, and the callers use it unchecked, so pass only numbers the pane has.
    QLineEdit* feld(int nId) const
    {
        return m_pFrame->TextView()->findChild<QLineEdit*>(u"ctl_%1"_s.arg(nId));
    }
    /// One column of every row as the sqlite3 shell reads the file, by key.
    QStringList spalte(const QString& strSpalte) const
    {
        // strSpalte goes into the SQL text as it stands, so it must be a plain column name. ifnull
        // turns NULL into an empty string.
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strOrdner + u"/Korvinax.db"_s,
                u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this method returns a list.
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        // The output ends with a line break, so split() leaves one empty entry at the end:
        // "100\n105\n" gives "100", "105" and "". Just that one is dropped, so an empty value in
        // the last row survives.
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }
    /// The keys of the shown list, in its order.
    QList<qint64> schluessel() const
    {
        QList<qint64> k;
        for (const CBild* pBild : m_pApp->Dokument()->GetBilder())
            k.append(pBild->m_nKey);
        return k;
    }

    QString m_strOrdner;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(GruppendatumSortierenTest, SortingFromTheMenuWithTwoLevelsReordersTheGrid)
{
    starte();
    QAction* pSortieren = m_pFrame->Aktion(Res::ID_SORTIEREN);
    ASSERT_NE(pSortieren, nullptr);
    ASSERT_TRUE(pSortieren->isEnabled());
    {
        DialogSchritte schritte;
        // The step is registered before trigger(), so that it is waiting when the dialog appears.
        schritte.Bei<CDlgSortieren>(
            "Sortieren: Herkunft, dann Beschreibung absteigend", [](CDlgSortieren& d) {
                // Level 0 is ascending with its box checked, level 1 descending with its box
                // cleared. Herkunft alone would leave 4 and 2, and likewise 3 and 1, tied.
                d.Waehle(0, CBildArray::SORT_HERKUNFT);
                d.Check(0)->setChecked(true);
                d.Waehle(1, CBildArray::SORT_BESCHREIBUNG);
                d.Check(1)->setChecked(false);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
            });
        pSortieren->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // Athen (4, 2), then Rom (3, 1), each by description descending.
    EXPECT_EQ(schluessel(), QList<qint64>({ 4, 2, 3, 1 }));
    // The grid's first picture is picture 4 now.
    CBild* pErstes = m_pFrame->NavigiereBild(0);
    ASSERT_NE(pErstes, nullptr);
    EXPECT_EQ(pErstes->m_nKey, 4);
    // Picture 1, current before the sort, is from Rom, so "Athen" shows that the pane followed to
    // picture 4.
    EXPECT_EQ(feld(1004)->text(), u"Athen"_s);
    beenden();
}

TEST_F(GruppendatumSortierenTest, TheDotsBesideTheSortNumberRenumberTheMarkedPictures)
{
    starte();
    auto* pPunkte = m_pFrame->TextView()->findChild<QPushButton*>(u"ctl_32910"_s);
    ASSERT_NE(pPunkte, nullptr);
    ASSERT_TRUE(pPunkte->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSortnrVerwaltung>("Sortiernummern: ab 100 in Fünfern", [](CDlgSortnrVerwaltung& d) {
            // The step doesn't set this choice itself; it expects the dialog to open with it while
            // pictures are marked.
            EXPECT_TRUE(d.Markierte()->isChecked());
            d.findChild<QCheckBox*>(u"ctl_2656"_s)->setChecked(false);
            d.Feld(CDlgSortnrVerwaltung::IDC_START)->setText(u"100"_s);
            d.Feld(CDlgSortnrVerwaltung::IDC_INTERVALL)->setText(u"5"_s);
            d.findChild<QPushButton*>(u"ctl_1180"_s)->click();
            // Three marked pictures from 100 in steps of 5 get 100, 105 and 110, so the last
            // number is 100 + 2 * 5. The dialog is still open here and is closed by the next
            // press.
            EXPECT_EQ(d.Feld(CDlgSortnrVerwaltung::IDC_LETZTES_MARKIERT)->text(), u"110"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pPunkte->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // Picture 4 was not marked and keeps its 10.
    EXPECT_EQ(spalte(u"Sort"_s), QStringList({ u"100"_s, u"105"_s, u"110"_s, u"10"_s }));
    EXPECT_EQ(feld(2651)->text(), u"100"_s) << "the pane shows the current picture's new number";
    beenden();
}

TEST_F(GruppendatumSortierenTest, TheGroupDateFromTheMenuShiftsTheMarkedPictures)
{
    starte();
    QAction* pGruppendatum = m_pFrame->Aktion(Res::ID_GRUPPENDATUM);
    ASSERT_NE(pGruppendatum, nullptr);
    ASSERT_TRUE(pGruppendatum->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgGruppenDatum>("Gruppendatum: einen halben Tag zurück", [](CDlgGruppenDatum& d) {
            EXPECT_EQ(d.windowTitle(), u"Gruppendatum für alle 3 markierten Bilder"_s);
            d.findChild<QRadioButton*>(u"ctl_1279"_s)->click();
            // The parts add up with their signs: -1 day and +12 hours make -12 hours. 1 May 10:00
            // becomes 30 April 22:00, which also crosses a month boundary. The emptied minute and
            // second fields change nothing.
            d.Edit(CDlgGruppenDatum::TAG)->setText(u"-1"_s);
            d.Edit(CDlgGruppenDatum::STUNDE)->setText(u"12"_s);
            d.Edit(CDlgGruppenDatum::MINUTE)->setText(QString());
            d.Edit(CDlgGruppenDatum::SEKUNDE)->setText(QString());
            d.findChild<QPushButton*>(u"ctl_2908"_s)->click();
            // Applying the shift leaves the dialog open; the button after it ends the step.
            EXPECT_TRUE(d.isVisible());
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pGruppendatum->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(spalte(u"Datum"_s),
        QStringList({ u"2010-04-30 22:00:00"_s, u"2010-05-01 22:00:00"_s, u"2010-05-02 22:00:00"_s,
            u"2010-05-04 10:00:00"_s }));
    EXPECT_EQ(feld(1002)->text(), u"30.04.2010  22:00"_s) << "the pane shows the new date";
    // The pane shows the current picture, so picture 4 at index 3 must be made current before its
    // unchanged date can be read there.
    ASSERT_NE(m_pFrame->NavigiereBild(3), nullptr);
    EXPECT_EQ(feld(1002)->text(), u"04.05.2010  10:00"_s) << "not marked";
    beenden();
}
