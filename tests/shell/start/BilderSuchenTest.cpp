// "Bilder suchen" end to end, offscreen: the program starts on the database "Urlaub" with an
// empty grid, the user opens the text search from the menu, with Ctrl+S and from the tool
// bar, types into its fields and presses "Suchen"; the grid shows what was found, sorted by
// date, and the status bar counts it. A reopened dialog shows what was typed last time.

#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "search/DlgSearch.h"
#include "search/DlgSearchOption.h"
#include "search/SucheIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBilder = 40;
constexpr int kHaeuser = 7;

class BilderSuchenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with 40 pictures: every sixth of the first 37 (7 in all) is described
    /// "Haus am See", each on its own day, the later ones stored first, so the store order is
    /// not the date order.
    QString urlaub()
    {
        int nHaus = 0;
        const QString strPfad
            = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, kBilder,
                  [&](int nNr, CBild& bild) {
                      const int i = nNr - 1;
                      const bool bHaus = i % 6 == 0 && nHaus < kHaeuser;
                      if (bHaus) {
                          bild.SetText(u"Haus am See"_s, CBild::TEXT_BESCHREIBUNG);
                          bild.SetDatum(COleDateTime(2004, 5, 20 - nHaus++, 10, 0, 0));
                      } else {
                          bild.SetText(u"Berge %1"_s.arg(i), CBild::TEXT_BESCHREIBUNG);
                          bild.SetDatum(COleDateTime(2003, 1 + i % 12, 1 + i % 28, 9, 0, 0));
                      }
                      bild.SetBildSize(i % 2 ? 480 : 640, i % 2 ? 640 : 480);
                  })
            + u'/';
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Urlaub"_s, strPfad));
        return strPfad;
    }

    static QWidget* ctl(QWidget& d, int nID) { return d.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }

    /// The descriptions and dates of the shown pictures, in grid order.
    QStringList gezeigt() const
    {
        QStringList liste;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            liste.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        return liste;
    }
    bool nachDatum() const
    {
        const CBildArray& bilder = m_pApp->Dokument()->GetBilder();
        for (qsizetype k = 1; k < bilder.GetSize(); ++k)
            if (bilder[k]->m_Datum < bilder[k - 1]->m_Datum)
                return false;
        return true;
    }
    QString pane144() const { return m_pApp->Hauptfenster()->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL); }
};

TEST_F(BilderSuchenTest, TheTextSearchFillsTheGridFromTheMenuTheKeyAndTheToolBar)
{
    urlaub();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->show();
    pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
    ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
    EXPECT_EQ(pDoc->GetKuvo()->GetAnzahl(), kBilder);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 0) << "the grid starts empty";
    pFrame->AktualisiereMenue();
    QAction* pSuchen = pFrame->Aktion(Res::ID_BILDER_SUCHEN);
    ASSERT_NE(pSuchen, nullptr);
    ASSERT_TRUE(pSuchen->isEnabled());

    // From the menu: "haus" in Beschreibung.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: haus", [&](CDlgSearch& d) {
            EXPECT_TRUE(static_cast<QRadioButton*>(ctl(d, Res::IDC_SUCH_AKTUELLE_DB))->isChecked());
            EXPECT_EQ(static_cast<QLineEdit*>(ctl(d, Res::IDC_SUCH_DB_NAME))->text(), u"Urlaub"_s);
            auto* pBeschreibung = static_cast<QLineEdit*>(ctl(d, Res::IDC_SUCH_BESCHREIBUNG));
            pBeschreibung->setFocus();
            QTest::keyClicks(pBeschreibung, u"haus"_s);
            SaveScreenshot(d, u"bilder-suchen"_s);
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        pSuchen->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(gezeigt(), QStringList(kHaeuser, u"Haus am See"_s));
    EXPECT_TRUE(nachDatum());
    EXPECT_EQ(pane144(), u"7"_s);
    EXPECT_EQ(pFrame->BildView()->GetModus(), CBildView::MODUS_GITTER);

    // With Ctrl+S: the dialog shows "haus" again at the open database; the result inverted.
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: umdrehen", [&](CDlgSearch& d) {
            EXPECT_EQ(static_cast<QLineEdit*>(ctl(d, Res::IDC_SUCH_BESCHREIBUNG))->text(), u"haus"_s);
            EXPECT_TRUE(static_cast<QRadioButton*>(ctl(d, Res::IDC_SUCH_AKTUELLE_DB))->isChecked());
            EXPECT_EQ(static_cast<QRadioButton*>(ctl(d, Res::IDC_SUCH_ANGEZEIGTE))->text(),
                u"In allen angezeigten Bildern (Anzahl = 7)"_s);
            EXPECT_TRUE(ctl(d, Res::IDC_SUCH_DATUM_VON)->isEnabled()) << "no day or month window";
            static_cast<QCheckBox*>(ctl(d, Res::IDC_SUCH_UMDREHEN))->click();
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, Res::IDC_SUCH_OPTIONEN)));
        });
        schritte.Bei<CDlgSearchOption>("Suchoptionen", [&](CDlgSearchOption& d) {
            SaveScreenshot(d, u"bilder-suchen-optionen"_s);
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 2)));
        });
        schritte.Bei<CDlgSearch>("Bilder suchen: Suchen",
            [&](CDlgSearch& d) { DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1))); });
        pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
        QTest::keyClick(pFrame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_EQ(pDoc->GetBilder().GetSize(), kBilder - kHaeuser);
    EXPECT_FALSE(gezeigt().contains(u"Haus am See"_s));
    EXPECT_TRUE(nachDatum());
    EXPECT_EQ(pane144(), u"33"_s);

    // From the tool bar: the stored texts and the inversion come back; the user unticks it.
    {
        auto* pLeiste = pFrame->findChild<QToolBar*>(u"ctl_59392"_s);
        ASSERT_NE(pLeiste, nullptr);
        auto* pKnopf = qobject_cast<QToolButton*>(pLeiste->widgetForAction(pSuchen));
        ASSERT_NE(pKnopf, nullptr);
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: wieder haus", [&](CDlgSearch& d) {
            EXPECT_EQ(static_cast<QLineEdit*>(ctl(d, Res::IDC_SUCH_BESCHREIBUNG))->text(), u"haus"_s);
            EXPECT_TRUE(static_cast<QRadioButton*>(ctl(d, Res::IDC_SUCH_AKTUELLE_DB))->isChecked());
            auto* pUmdrehen = static_cast<QCheckBox*>(ctl(d, Res::IDC_SUCH_UMDREHEN));
            EXPECT_TRUE(pUmdrehen->isChecked());
            pUmdrehen->click();
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        QTimer::singleShot(0, pKnopf, &QToolButton::click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane144() == u"7"_s; }, 5000)) << qPrintable(pane144());
    EXPECT_EQ(gezeigt(), QStringList(kHaeuser, u"Haus am See"_s));
    EXPECT_TRUE(nachDatum());
    QTest::qWait(200);
    SaveScreenshot(*pFrame, u"bilder-suchen-ergebnis"_s);

    // Minimised, the window's title tells how far the walk is, and has its name back at the end.
    const QString strTitel = pFrame->windowTitle();
    QStringList titel;
    QObject::connect(
        pFrame, &QWidget::windowTitleChanged, pFrame, [&](const QString& t) { titel.append(t); });
    pFrame->showMinimized();
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: minimiert",
            [&](CDlgSearch& d) { DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1))); });
        pSuchen->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_TRUE(titel.contains(u"50%"_s)) << qPrintable(titel.join(u" | "_s));
    EXPECT_EQ(pFrame->windowTitle(), strTitel);
    EXPECT_EQ(pane144(), u"7"_s);
    pFrame->showNormal();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
