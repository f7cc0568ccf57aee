// Choosing the database to work with from the main window's menu, offscreen: three databases
// registered, "Datenbank auswählen ..." opens the chooser, OK on a folder keeps it open, a
// double click on a database closes it and the window opens that database.

#include "admin/DlgKuvoAuswahl.h"
#include "core/db/KuvoIni.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DBComboBox.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Follows the choice of a database from the chooser's tree to the window. The test registers three
// databases, starts on Archiv and queues one dialog step before triggering the menu action. That
// step works inside the running dialog and schedules the double click that ends it. Only after
// trigger() has returned do the checks compare configuration, document, title, combo box and
// status bar with the new database.
const char* const kKeyArchiv = "{0A1B2C3D-0000-4000-8000-000000000003}";
const char* const kKeyFamilie = "{0A1B2C3D-0000-4000-8000-000000000004}";

class DatenbankAuswahlTest : public apptest::AppFixture
{
};

TEST_F(DatenbankAuswahlTest, ADoubleClickOnADatabaseOpensItInTheWindow)
{
    const QString strUrlaub = datenbank(u"bilder/Urlaub"_s, u"Urlaub"_s, 4);
    const QString strArchiv = datenbank(u"bilder/Archiv"_s, u"Archiv"_s, 2);
    const QString strFamilie = datenbank(u"bilder/Familie"_s, u"Familie"_s, 1);
    // An ini key belongs to the last section header before it, so each Knoten line must directly
    // follow its eintrag(): Urlaub goes into the folder Reisen, Familie into Privat, and Archiv
    // gets no such line here.
    schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + kKeyArchiv + "\n[Datenbank_Alle]\n"
        + apptest::kKey2 + "=0\n" + kKeyArchiv + "=0\n" + kKeyFamilie + "=0\n"
        + eintrag(apptest::kKey2, u"Urlaub"_s, strUrlaub) + "Knoten=Reisen/\n"
        + eintrag(kKeyArchiv, u"Archiv"_s, strArchiv) + eintrag(kKeyFamilie, u"Familie"_s, strFamilie)
        + "Knoten=Privat/\n");
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetKuvo()->GetName(), u"Archiv"_s);
    pFrame->AktualisiereMenue();
    QAction* pAuswahl = pFrame->Aktion(Res::ID_DATENBANK_AUSWAEHLEN);
    ASSERT_NE(pAuswahl, nullptr);
    ASSERT_TRUE(pAuswahl->isEnabled());

    {
        DialogSchritte schritte;
        schritte.Bei<CDlgKuvoAuswahl>("Auswahl: Ordner, dann Urlaub", [&](CDlgKuvoAuswahl& d) {
            CNeuTreeCtrl* pBaum = d.Baum();
            // visualItemRect() further down gives a usable rectangle only for an item whose parent
            // is expanded.
            pBaum->expandAll();
            // The open database stands selected.
            ASSERT_NE(pBaum->GetSelectedItem(), nullptr);
            EXPECT_EQ(pBaum->GetSelectedItem()->text(0), u"Archiv"_s);
            // Without MatchRecursive the search covers the top level only, so this also shows that
            // the folder stands there.
            const auto ordner = pBaum->findItems(u"Reisen"_s, Qt::MatchExactly);
            ASSERT_EQ(ordner.size(), 1);
            pBaum->setCurrentItem(ordner.first());
            d.Knopf(1)->click();
            EXPECT_TRUE(d.isVisible()) << "OK on a folder keeps the dialog open";
            QTreeWidgetItem* pUrlaub = ordner.first()->child(0);
            ASSERT_NE(pUrlaub, nullptr);
            EXPECT_EQ(pUrlaub->text(0), u"Urlaub"_s);
            const QPoint mitte = pBaum->visualItemRect(pUrlaub).center();
            // The clicks wait for the event loop, so the step has returned before the double click
            // closes the dialog. The lambda copies its values because the step's locals are gone
            // by then, and with pBaum as context the timer lapses if the tree is destroyed first.
            QTimer::singleShot(0, pBaum, [pBaum, mitte] {
                QTest::mouseClick(pBaum->viewport(), Qt::LeftButton, {}, mitte);
                QTest::mouseDClick(pBaum->viewport(), Qt::LeftButton, {}, mitte);
            });
        });
        pAuswahl->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();

    EXPECT_EQ(CKuvoIni::GetDefaultDB(), QString::fromLatin1(apptest::kKey2));
    EXPECT_EQ(iniWert(u"Datenbank"_s, u"DefaultDB"_s), QString::fromLatin1(apptest::kKey2));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Urlaub"_s);
    // The databases hold 4, 2 and 1 pictures, so the number alone tells which one is open.
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), 4);
    EXPECT_EQ(pFrame->windowTitle(), u"Korvinax - Urlaub"_s);
    EXPECT_EQ(pFrame->DatenbankCombo()->currentText(), u"Urlaub"_s);
    // cleanPath() on both sides removes differences such as a slash at the end.
    EXPECT_EQ(QDir::cleanPath(pFrame->StatusBar()->GetPaneText(0)), QDir::cleanPath(strUrlaub));
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"4"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
