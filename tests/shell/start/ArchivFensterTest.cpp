// The archive of many databases through the whole program, offscreen: "Datenbanken archivieren
// ..." follows the registry, closes the open database while it is open and opens it again with
// its pictures when it closes; "Archivieren ..." copies the database through the option dialog.
// The modal dialogs are answered by a step list.

#include "admin/AdminIds.h"
#include "admin/DlgArchiv.h"
#include "admin/DlgArchivOption.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/RecordingDebugTransport.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class ArchivFensterTest : public apptest::AppFixture
{
};

TEST_F(ArchivFensterTest, WithoutAnyDatabaseTheCommandIsOff)
{
    ASSERT_TRUE(starten());
    QAction* pArchiv = aktion(Res::ID_DATENBANKEN_ARCHIVIEREN);
    ASSERT_NE(pArchiv, nullptr);
    EXPECT_FALSE(pArchiv->isEnabled());
    beenden();
}

TEST_F(ArchivFensterTest, TheArchiveClosesTheDatabaseWhileOpenAndCopiesIt)
{
    // The debug channel is switched on in the program's INI; its lines are recorded.
    auto aufzeichnung = std::make_shared<Aufzeichnung>();
    changeServices([&](CoreServices& s) {
        s.settings.debugTransport = std::make_shared<AufzeichnenderTransport>(aufzeichnung);
    });
    const QString strOrdner
        = iniMitDatenbank(u"home/Bilder/Urlaub"_s, u"Urlaub"_s, 4, 0, "[Debug]\nDebug=1\n");
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 4);
    ASSERT_TRUE(pFrame->windowTitle().contains(u"Urlaub"_s));
    QAction* pArchiv = aktion(Res::ID_DATENBANKEN_ARCHIVIEREN);
    ASSERT_NE(pArchiv, nullptr);
    ASSERT_TRUE(pArchiv->isEnabled());
    const QString strWurzel = m_tmp.mkdir(u"media/Archiv"_s);
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgArchiv>("Archiv geöffnet", [&](CDlgArchiv& d) {
            EXPECT_FALSE(pDoc->GetKuvo()->IsOpen());
            EXPECT_EQ(pDoc->GetBilder().GetSize(), 0);
            EXPECT_FALSE(pFrame->windowTitle().contains(u"Urlaub"_s)) << qPrintable(pFrame->windowTitle());
            ASSERT_EQ(d.Liste()->GetItemCount(), 1);
            EXPECT_EQ(d.Liste()->GetItemText(0, CDlgArchiv::SPALTE_ANZAHL), u"4"_s);
            d.ZielFeld()->setText(strWurzel);
            DialogSchritte::Druecken(d.Knopf(Res::IDC_ARCHIV_ARCHIVIEREN));
        });
        schritte.Bei<CDlgArchivOption>("Optionen", [](CDlgArchivOption& d) {
            EXPECT_TRUE(d.Vorhanden(0)->isChecked());
            DialogSchritte::Druecken(d.OkKnopf());
        });
        // The step list's timer also ticks while the run is at work (the pump serves timers):
        // "Schließen" is pressed once the run has ended, as a user would.
        std::function<void()> schliessen;
        schliessen = [&] {
            CDlgArchiv* pDlg = qobject_cast<CDlgArchiv*>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            if (pDlg->EscHinweis()->isVisible()) {
                QTimer::singleShot(20, pDlg, schliessen);
                return;
            }
            EXPECT_EQ(pDlg->VerzeichnisText()->text(), StringTable::load(Res::IDS_ARCHIV_OHNE_FEHLER));
            pDlg->Knopf(CRueckmeldung::IDCANCEL)->click();
        };
        schritte.Bei<CDlgArchiv>(
            "Archiv schließen", [&](CDlgArchiv& d) { QTimer::singleShot(20, &d, schliessen); });
        pArchiv->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_EQ(boxen, QStringList { StringTable::format(Res::IDS_ARCHIV_ERGEBNIS, { 1, 0 }) });
    EXPECT_TRUE(QFileInfo(strWurzel + u"/Urlaub/Korvinax.db"_s).isFile());
    EXPECT_TRUE(QFileInfo(strWurzel + u"/Urlaub/Korvinax.info"_s).isFile());
    EXPECT_EQ(iniWert(u"Archiv"_s, u"Path"_s), strWurzel);
    // The window's place is kept for the next opening.
    EXPECT_FALSE(iniWert(u"Archiv"_s, u"cx"_s).isEmpty());
    // Closing opened the database again with its pictures.
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetName(), u"Urlaub"_s);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 4);
    EXPECT_TRUE(pFrame->windowTitle().contains(u"Urlaub"_s)) << qPrintable(pFrame->windowTitle());
    {
        std::lock_guard lock(aufzeichnung->mutex);
        EXPECT_FALSE(aufzeichnung->lines.filter(u"CSignal (CMainFrame::OnDbArchiv)"_s).isEmpty());
        EXPECT_FALSE(aufzeichnung->lines.filter(u"CSignal (CDlgArchiv::OnDestroy)"_s).isEmpty());
    }
    Q_UNUSED(strOrdner);
    beenden();
    changeServices([](CoreServices& s) { s.settings.debugTransport.reset(); });
}

} // namespace
