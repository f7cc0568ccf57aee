// "Bilder suchen (erweitert) ..." end to end, offscreen: the program starts on "Archiv", a
// database of 24 pictures with additional data (ratings, picture types, signatures, thesaurus
// ids); the value lists lie in the keyword folder the INI names. The user runs the search from
// the menu; the grid shows exactly the matching pictures, in the chosen order, and the status
// bar counts them.

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "search/BilddatenhelperDlg.h"
#include "search/DlgSearchZusatz.h"
#include "search/DlgThesaurusAuswahl.h"
#include "search/SucheIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kErweiterteBilder = 24;
constexpr quint8 kSehrGut = 3;

class ErweiterteSucheTest : public apptest::AppFixture
{
protected:
    /// Picture i: rated "sehr gut" when i is a multiple of 3, thesaurus id 17 ("Natur|Bäume")
    /// when i is even (id 4 otherwise, none from 20 on), picture type "Dia" (2) from 13 on,
    /// signature "S-<25 - i>".
    void archiv()
    {
        const QString strPfad
            = datenbank(u"Bilder/Archiv"_s, u"Archiv"_s, kErweiterteBilder,
                  [](int i, CBild& bild) {
                      bild.SetText(u"S-%1"_s.arg(25 - i, 2, 10, QChar(u'0')), CBild::TEXT_SIGNATUR);
                      bild.m_nBewertung = i % 3 == 0 ? kSehrGut : 1;
                      bild.m_nBildtyp = i >= 13 ? 2 : 0;
                      if (i < 20)
                          bild.m_Thesaurus = { quint16(i % 2 == 0 ? 17 : 4) };
                  })
            + u'/';
        const QString strSchluessel = m_tmp.mkdir(u"Schluessel"_s);
        m_tmp.write(u"Schluessel/KeyWort.ini"_s,
            QByteArray("[BILDTYP]\r\n0=\r\n1=Papierbild\r\n2=Dia\r\n[AUFNAHME]\r\n0=\r\n[BEWERTUNG]\r\n0=\r\n"
                       "1=gut\r\n3=sehr gut\r\n[FOTOGRAF]\r\n0=\r\n5=Meier\r\n[RECHTE]\r\n0=\r\n"));
        m_tmp.write(
            u"Schluessel/Thesaurus.txt"_s, QByteArray("[Thesaurus]\r\n4=Auto\r\n17=Natur|B\xe4ume\r\n"));
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n[SharedPath]\nTextTreePath=" + strSchluessel.toUtf8()
            + "\n[Search]\nThesaurus=17\n" + eintrag(apptest::kKey2, u"Archiv"_s, strPfad));
    }

    static QWidget* ctl(QWidget& d, int nID) { return d.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }

    QList<qint64> gezeigt() const
    {
        QList<qint64> keys;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            keys.append(p->m_nKey);
        return keys;
    }
    QString pane144() const { return m_pApp->Hauptfenster()->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL); }

    void suchen(const std::function<void(QWidget&)>& eingeben, const char* screenshot)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->AktualisiereMenue();
        QAction* pAktion = pFrame->Aktion(Res::ID_BILDER_SUCHEN_ERWEITERT);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        DialogSchritte schritte;
        schritte.Bei<QDialog>("Erweiterte Suche", [&](QDialog& d) {
            ASSERT_NE(qobject_cast<CDlgSearchZusatz*>(&d), nullptr);
            eingeben(d);
            if (screenshot)
                SaveScreenshot(d, QString::fromLatin1(screenshot));
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        QApplication::processEvents();
    }
};

TEST_F(ErweiterteSucheTest, TheMenuCommandFillsTheGridWithTheMatchingPictures)
{
    archiv();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->resize(1100, 760);
    pFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    ASSERT_TRUE(m_pApp->Dokument()->GetKuvo()->IsOpen());

    // "sehr gut" and the stored thesaurus term 17: the multiples of 6 below 20, sorted by
    // Signatur ascending (S-07, S-13, S-19: the signatures count down with the key).
    suchen(
        [](QWidget& d) {
            auto* pBewertung = static_cast<QComboBox*>(ctl(d, Res::IDC_ZUS_BEWERTUNG));
            pBewertung->setCurrentIndex(pBewertung->findText(u"sehr gut"_s));
            static_cast<QRadioButton*>(ctl(d, Res::IDC_ZUS_SORT0 + 1))->click();
            EXPECT_EQ(static_cast<CDlgSearchZusatz&>(d).Kriterien().m_thesaurus, QList<quint16> { 17 });
        },
        "suche-erweitert");
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(gezeigt(), (QList<qint64> { 18, 12, 6 }));
    EXPECT_EQ(pane144(), u"3"_s);
    EXPECT_EQ(iniWert(u"Search"_s, u"Thesaurus"_s), u"17"_s);
    EXPECT_EQ(iniWert(u"Search"_s, u"Bewertung"_s), u"3"_s);
    SaveScreenshot(*pFrame, u"suche-erweitert-ergebnis"_s);

    // After "Rücksetzen", Bildtyp "[*LEER*]" and no sort: the pictures without a picture type,
    // in read order.
    suchen(
        [](QWidget& d) {
            static_cast<QPushButton*>(ctl(d, Res::IDC_SUCH_RUECKSETZEN))->click();
            EXPECT_TRUE(
                static_cast<QPlainTextEdit*>(ctl(d, Res::IDC_ZUS_THESAURUS))->toPlainText().isEmpty());
            CBilddatenhelperDlg::SelectCode(&d, Res::IDC_ZUS_BILDTYP, ZusatzSuche::LEER_CODE);
            static_cast<QRadioButton*>(ctl(d, Res::IDC_ZUS_SORT0))->click();
        },
        nullptr);
    QList<qint64> ohneTyp;
    for (qint64 i = 1; i <= 12; ++i)
        ohneTyp.append(i);
    EXPECT_EQ(gezeigt(), ohneTyp);
    EXPECT_EQ(pane144(), u"12"_s);

    // Nothing found: an empty grid.
    suchen([](QWidget& d) { static_cast<QLineEdit*>(ctl(d, Res::IDC_ZUS_SIGNATUR))->setText(u"X-99"_s); },
        nullptr);
    EXPECT_TRUE(gezeigt().isEmpty());
    EXPECT_EQ(pane144(), u"0"_s);
}

// A term picked in the thesaurus chooser ("Auswahl ...") with a rating: the pictures rated
// "sehr gut" that carry "Auto" (the odd multiples of 3 below 20), the stored term shown as text.
TEST_F(ErweiterteSucheTest, ATermChosenInTheThesaurusFindsItsPictures)
{
    archiv();
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->resize(1100, 760);
    pFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    pFrame->AktualisiereMenue();
    QAction* pAktion = pFrame->Aktion(Res::ID_BILDER_SUCHEN_ERWEITERT);
    ASSERT_TRUE(pAktion->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearchZusatz>("Erweiterte Suche: Auswahl", [](CDlgSearchZusatz& d) {
            EXPECT_EQ(static_cast<QPlainTextEdit*>(ctl(d, Res::IDC_ZUS_THESAURUS))->toPlainText(),
                u"Natur | Bäume"_s)
                << "the stored term as text";
            auto* pBewertung = static_cast<QComboBox*>(ctl(d, Res::IDC_ZUS_BEWERTUNG));
            pBewertung->setCurrentIndex(pBewertung->findText(u"sehr gut"_s));
            static_cast<QRadioButton*>(ctl(d, Res::IDC_ZUS_SORT0))->click();
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, Res::IDC_ZUS_THESAURUS_WAHL)));
        });
        schritte.Bei<CDlgThesaurusAuswahl>("Thesaurusauswahl", [](CDlgThesaurusAuswahl& d) {
            EXPECT_TRUE(d.m_bSuchmodus);
            d.Baum()->SetCheck(d.Baum()->CheckByData(u"17"_s), false);
            ASSERT_NE(d.Baum()->CheckByData(u"4"_s), nullptr);
            d.ListeNeuAufbauen();
            ASSERT_EQ(d.Liste()->count(), 1);
            EXPECT_EQ(d.Liste()->item(0)->text(), u"Auto"_s);
            SaveScreenshot(d, u"suche-erweitert-thesaurus"_s);
            DialogSchritte::Druecken(d.Knopf(1));
        });
        schritte.Bei<CDlgSearchZusatz>("Erweiterte Suche: suchen", [](CDlgSearchZusatz& d) {
            EXPECT_EQ(static_cast<QPlainTextEdit*>(ctl(d, Res::IDC_ZUS_THESAURUS))->toPlainText(), u"Auto"_s);
            EXPECT_EQ(d.Kriterien().m_thesaurus, QList<quint16> { 4 });
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(gezeigt(), (QList<qint64> { 3, 9, 15 }));
    EXPECT_EQ(iniWert(u"Search"_s, u"Thesaurus"_s), u"4"_s);
}

} // namespace
