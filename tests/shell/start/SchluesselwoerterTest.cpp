// Keywords end to end, offscreen: the program starts on "Urlaub" without a keyword tree, so the
// text pane has no keyword row. The user opens "Schlüsselwortverwaltung ..." from the menu,
// adds two words and presses OK: "KeyWort.txt" exists and the pane shows its keyword row. "S"
// there writes the chosen words into the keyword field, which is stored with the picture; "S"
// in the text search puts a keyword into the criterion, and "Suchen" shows the pictures that
// carry it.

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "search/DlgSearch.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/SucheIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/TreeEdit.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class SchluesselwoerterTest : public apptest::AppFixture
{
protected:
    static QWidget* ctl(QWidget& d, int nID) { return d.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }
    static void klick(QWidget& d, int nID)
    {
        auto* p = qobject_cast<QPushButton*>(ctl(d, nID));
        ASSERT_NE(p, nullptr) << nID;
        p->click();
    }
    /// A new word in the management, typed and ended with Enter.
    static void neuesWort(CDlgTextTreeVerwaltung& d, const QString& strWort)
    {
        klick(d, Res::IDC_TT_NEUES_WORT);
        CTreeEdit* pEdit = d.Baum()->GetEditControl();
        ASSERT_NE(pEdit, nullptr);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strWort);
        QTest::keyClick(&d, Qt::Key_Return);
    }
    QStringList beschreibungen() const
    {
        QStringList liste;
        for (const CBild* p : m_pApp->Dokument()->GetBilder())
            liste.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        return liste;
    }
};

TEST_F(SchluesselwoerterTest, ManagementChooserAndSearchWorkTogether)
{
    const QString strKeyWort = m_tmp.file(u"config/Korvinax/KeyWort.txt"_s);
    iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 3);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    pFrame->resize(1100, 760);
    pFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    CTextView* pText = pFrame->TextView();
    ASSERT_NE(pText, nullptr);
    QWidget* pZeile = ctl(*pText, 1483);
    ASSERT_NE(pZeile, nullptr);
    EXPECT_FALSE(pZeile->isVisibleTo(pText)) << "no keyword tree yet";
    EXPECT_FALSE(QFile::exists(strKeyWort));

    // "Datei" / "Schlüsselwortverwaltung ...": two words, OK.
    pFrame->AktualisiereMenue();
    QAction* pVerwaltung = pFrame->Aktion(Res::ID_SCHLUESSELWORTVERWALTUNG);
    ASSERT_NE(pVerwaltung, nullptr);
    ASSERT_TRUE(pVerwaltung->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgTextTreeVerwaltung>("Schlüsselwortverwaltung", [&](CDlgTextTreeVerwaltung& d) {
            neuesWort(d, u"Strand"_s);
            neuesWort(d, u"Haus"_s);
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, Res::IDC_TT_OK)));
        });
        pVerwaltung->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(TempTree::read(strKeyWort), QByteArray("Haus\r\nStrand\r\n"));
    EXPECT_TRUE(pZeile->isVisibleTo(pText)) << "the keyword row follows the new tree";

    // The pictures in the grid, the first one in the pane; "S" takes both words.
    for (qint64 nKey = 1; nKey <= 3; ++nKey)
        pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    pFrame->NavigiereBild(0);
    QApplication::processEvents();
    ASSERT_NE(pText->GetBild(), nullptr);
    const qint64 nKey = pText->GetBild()->m_nKey;
    auto* pS = qobject_cast<QPushButton*>(ctl(*pText, CTextView::IDC_SCHLUESSELWORT_AUSWAHL));
    ASSERT_NE(pS, nullptr);
    pText->UpdateBefehle();
    ASSERT_TRUE(pS->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgTextTreeAuswahl>("Schlüsselwörter auswählen", [&](CDlgTextTreeAuswahl& d) {
            EXPECT_FALSE(d.m_bSuchmodus);
            d.Baum()->SetCheckRecursive(nullptr, true, 0);
            d.ListeNeuAufbauen();
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        QTimer::singleShot(0, pS, &QPushButton::click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
        QTest::qWait(50);
    }
    auto* pFeld = qobject_cast<QPlainTextEdit*>(ctl(*pText, CTextView::IDC_SCHLUESSELWORT));
    ASSERT_NE(pFeld, nullptr);
    EXPECT_EQ(pFeld->toPlainText(), u"Haus\nStrand"_s);
    pText->Speichern();
    EXPECT_EQ(pDoc->GetKuvo()->ReadBild(QString(), nKey)->GetText(CBild::TEXT_MEMO1), u"Haus\r\nStrand"_s);

    // The text search: "S" chooses "Strand", "Suchen" shows the one picture that carries it.
    QAction* pSuchen = pFrame->Aktion(Res::ID_BILDER_SUCHEN);
    ASSERT_NE(pSuchen, nullptr);
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgSearch>("Bilder suchen: S", [&](CDlgSearch& d) {
            EXPECT_TRUE(ctl(d, Res::IDC_SUCH_SCHLUESSELWORT_WAHL)->isVisible());
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, Res::IDC_SUCH_SCHLUESSELWORT_WAHL)));
        });
        schritte.Bei<CDlgTextTreeAuswahl>("Schlüsselwörter auswählen: Suche", [&](CDlgTextTreeAuswahl& d) {
            EXPECT_TRUE(d.m_bSuchmodus);
            QTreeWidgetItem* pStrand = d.Baum()->FindChild(u"Strand"_s, TREE_ITEMDATEN::TYP_BLATT, nullptr);
            ASSERT_NE(pStrand, nullptr);
            d.Baum()->SetCheck(pStrand, true);
            d.ListeNeuAufbauen();
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        schritte.Bei<CDlgSearch>("Bilder suchen: Suchen", [&](CDlgSearch& d) {
            EXPECT_EQ(static_cast<QLineEdit*>(ctl(d, Res::IDC_SUCH_SCHLUESSELWORT))->text(), u"Strand"_s);
            DialogSchritte::Druecken(static_cast<QPushButton*>(ctl(d, 1)));
        });
        pSuchen->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_EQ(beschreibungen(), QStringList { u"Bild %1"_s.arg(nKey) });
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
