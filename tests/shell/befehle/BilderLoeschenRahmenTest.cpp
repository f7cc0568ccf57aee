// Deleting pictures through the real main window, offscreen: the program starts on a database
// whose pictures a command file shows in the grid, the user clicks a picture, gives "Bilder
// löschen ..." and answers "Ja". Afterwards the picture that followed is selected, the kept
// selection count knows it (the commands that need a selection are enabled) and the status
// panes show that picture, not the deleted one.

#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/dialogs/MsgBoxLoeschen.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGeloeschteBilder = 5;

class BilderLoeschenRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with pictures "Bild 1" to "Bild 5", picture i of 100 i x 50 i pixels, as the
    /// current database; the command file that shows them all.
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, kGeloeschteBilder,
                                    [](int i, CBild& bild) { bild.SetBildSize(100 * i, 50 * i); })
            + u'/';
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strPfad));
        return m_tmp.write(u"zeigen.cmd"_s, "[CMD]\r\nSHOW=1\r\n");
    }

    QString pane(int nID) const { return m_pApp->Hauptfenster()->StatusBar()->GetPaneText(nID); }

    /// The descriptions of the selected pictures, in grid order.
    QStringList markiert() const
    {
        QStringList liste;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            if (p->m_nFlags & CBild::FLAG_SELECTED)
                liste.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        return liste;
    }
};

TEST_F(BilderLoeschenRahmenTest, TheNextPictureIsSelectedForTheCommandsAndThePanes)
{
    ASSERT_TRUE(starten({ u"-Cmd="_s + urlaub() }));
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->show();
    pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
    ASSERT_EQ(pDoc->GetBilder().GetSize(), kGeloeschteBilder);
    CBildView* pView = pFrame->BildView();
    ASSERT_EQ(pView->GetModus(), CBildView::MODUS_GITTER);

    struct Schritt
    {
        const char* name;
        QString angeklickt; ///< the picture the user clicks and deletes
        QStringList bleiben; ///< the grid afterwards
        QString markiert; ///< the one picture selected afterwards
        QString groesse; ///< pane 145 afterwards
        QString nummer; ///< pane 148 afterwards
    };
    const Schritt schritte[] = {
        { "the second of five: the third follows into its place", u"Bild 2"_s,
            { u"Bild 1"_s, u"Bild 3"_s, u"Bild 4"_s, u"Bild 5"_s }, u"Bild 3"_s, u"300 * 150"_s, u"2"_s },
        { "the last: the new last one", u"Bild 5"_s, { u"Bild 1"_s, u"Bild 3"_s, u"Bild 4"_s }, u"Bild 4"_s,
            u"400 * 200"_s, u"3"_s },
        { "the first: the one after it", u"Bild 1"_s, { u"Bild 3"_s, u"Bild 4"_s }, u"Bild 3"_s,
            u"300 * 150"_s, u"1"_s },
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        const CBildArray& bilder = pDoc->GetBilder();
        qsizetype k = -1;
        for (qsizetype i = 0; i < bilder.GetSize(); ++i)
            if (bilder[i]->GetText(CBild::TEXT_BESCHREIBUNG) == s.angeklickt)
                k = i;
        ASSERT_GE(k, 0);
        pView->MachSichtbar(k);
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
            pView->GetZellRect(k).center() - pView->GetScrollPosition());
        ASSERT_EQ(markiert(), QStringList { s.angeklickt });
        ASSERT_EQ(pDoc->GetAnzahlMarkiertGehalten(), 1U);

        pFrame->AktualisiereMenue();
        QAction* pLoeschen = pFrame->Aktion(Res::ID_BILDER_LOESCHEN);
        ASSERT_NE(pLoeschen, nullptr);
        ASSERT_TRUE(pLoeschen->isEnabled());
        {
            DialogSchritte dialoge;
            dialoge.Bei<CMsgBoxLoeschen>("Bilder löschen: Ja", [](CMsgBoxLoeschen& d) {
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_LOESCHEN_JA)));
            });
            pLoeschen->trigger();
            EXPECT_TRUE(dialoge.Fertig()) << qPrintable(dialoge.Offen());
        }
        QApplication::processEvents();

        QStringList gezeigt;
        for (const CBild* p : pDoc->GetBilder())
            gezeigt.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        EXPECT_EQ(gezeigt, s.bleiben);
        EXPECT_EQ(markiert(), QStringList { s.markiert });
        EXPECT_EQ(pDoc->GetAnzahlMarkiertGehalten(), 1U) << "the kept count knows the new selection";
        pFrame->AktualisiereMenue();
        for (int nID : { Res::ID_BILDER_LOESCHEN, Res::ID_ZEIGE_AUSGEWAEHLTES }) {
            QAction* pAktion = pFrame->Aktion(nID);
            ASSERT_NE(pAktion, nullptr) << nID;
            EXPECT_TRUE(pAktion->isEnabled()) << nID << " is grey while a picture is selected";
        }
        EXPECT_EQ(pane(Res::ID_PANE_ANZAHL), QString::number(s.bleiben.size()));
        EXPECT_EQ(pane(Res::ID_PANE_MARKIERT), u"1"_s);
        EXPECT_EQ(pane(Res::ID_PANE_GROESSE), s.groesse) << "not the deleted picture's size";
        EXPECT_EQ(pane(Res::ID_PANE_NUMMER), s.nummer);
    }
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    SaveScreenshot(*pFrame, u"bilder-loeschen-danach"_s);
    beenden();
}

} // namespace
