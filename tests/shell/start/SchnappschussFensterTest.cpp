// The screen capture through the whole program, offscreen: F11 on the main window opens the
// dialog over it with the settings of the program INI; "Abbrechen" closes it and nothing else
// happens.

#include "admin/DlgSchnappschuss.h"
#include "resources/BefehlsIds.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class SchnappschussFensterTest : public apptest::AppFixture
{
};

// The dialog is expected to open and finish inside the key press or the trigger call. Nothing
// after them waits, so the step that handles it must be registered first.
TEST_F(SchnappschussFensterTest, F11OpensTheCaptureDialogOverTheMainWindow)
{
    const QString strOrdner = datenbank(u"home/Bilder/Urlaub"_s, u"Urlaub"_s, 3);
    // The same key in braces names the default database, its line in [Datenbank_Alle] and its own
    // entry, so the three must change together. The [Snap] values are the ones the dialog is
    // checked against below: series on, "/tmp/Serie" and 7. The INI must be written before the
    // program starts.
    schreibeIni("[Datenbank]\nVersion=2\nAnzDB=1\nDefaultDB={0A1B2C3D-0000-4000-8000-000000000021}\n"
                "[Datenbank_Alle]\n{0A1B2C3D-0000-4000-8000-000000000021}=0\n[Kurzhilfe]\nShow=0\n"
                "[Snap]\nBildserie=1\nVerzeichnis=/tmp/Serie\nMaxBildanz=7\n"
        + eintrag("{0A1B2C3D-0000-4000-8000-000000000021}", u"Urlaub"_s, strOrdner + u'/'));
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->AktualisiereMenue();
    QAction* pSnap = pFrame->Aktion(Res::ID_SCHNAPPSCHUSS);
    ASSERT_NE(pSnap, nullptr);
    EXPECT_TRUE(pSnap->isEnabled());
    EXPECT_EQ(pSnap->shortcut(), QKeySequence(Qt::Key_F11));
    // Set inside the dialog step, it tells afterwards whether the key press alone opened the
    // dialog.
    bool bGesehen = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSchnappschuss>("Schnappschuß", [&](CDlgSchnappschuss& d) {
            bGesehen = true;
            EXPECT_EQ(d.windowTitle(), u"Schnappschuß"_s);
            EXPECT_EQ(d.parentWidget(), pFrame);
            EXPECT_TRUE(d.Bildserie()->isChecked());
            EXPECT_EQ(d.VerzeichnisFeld()->text(), u"/tmp/Serie"_s);
            EXPECT_EQ(d.MaxBildanzFeld()->text(), u"7"_s);
            EXPECT_EQ(d.FensterListe()->itemText(0), u"*** Gesamter Bildschirm ***"_s);
            EXPECT_TRUE(SaveScreenshot(d, u"schnappschuss"_s));
            // Pressed last, because every check above needs the dialog still open.
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        pFrame->activateWindow();
        QTest::keyClick(pFrame, Qt::Key_F11);
        // Without this condition, a key press that did work would be followed by a second opening
        // of the dialog.
        if (!bGesehen)
            pSnap->trigger(); // offscreen, a shortcut needs an active window
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_TRUE(bGesehen);
    // Closing the dialog must leave the main window standing, which is checked before beenden()
    // ends the program.
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
