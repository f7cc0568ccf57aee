// "Rückgängig ..." end to end, offscreen: the program starts on the database "Urlaub", the user
// edits texts of two pictures in the text pane, opens the undo list from the menu (which first
// stores the edit still pending in the pane), selects both entries and confirms; the pane and
// the database hold the old texts again and the command is greyed once nothing is left.

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "search/DlgUndo.h"
#include "search/MyListBox.h"
#include "search/UndoFenster.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/start/Features.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/ForeignSqliteLock.h"

#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class RueckgaengigTest : public apptest::AppFixture
{
protected:
    static QLineEdit* feld(CTextView& text, int nID)
    {
        return text.findChild<QLineEdit*>(u"ctl_%1"_s.arg(nID));
    }
    static void tippen(QLineEdit* pFeld, const QString& strText)
    {
        ASSERT_NE(pFeld, nullptr);
        pFeld->setFocus();
        pFeld->selectAll();
        QTest::keyClicks(pFeld, strText);
    }
    /// Starts the main window on the database and shows its three pictures, the first one current.
    void fensterMitDreiBildern(CMainFrame*& pFrame, CKorvinaxDoc*& pDoc, CTextView*& pText)
    {
        ASSERT_TRUE(starten());
        pFrame = m_pApp->Hauptfenster();
        pDoc = m_pApp->Dokument();
        pFrame->resize(1100, 760);
        pFrame->show();
        pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
        pText = pFrame->TextView();
        ASSERT_NE(pText, nullptr);
        for (qint64 nKey = 1; nKey <= 3; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        pFrame->NavigiereBild(0);
        QApplication::processEvents();
    }
    /// A column of the stored rows by key, as the sqlite3 program reads it.
    static QString spalte(const QString& strDatei, const QString& strSpalte)
    {
        QProcess p;
        p.start(u"sqlite3"_s,
            { strDatei,
                u"SELECT group_concat(%1, ';') FROM (SELECT %1 FROM [TEXT] ORDER BY ID)"_s.arg(strSpalte) });
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

TEST_F(RueckgaengigTest, TextEditsInThePaneAreTakenBackThroughTheMenu)
{
    const QString strDatei
        = CKuvo::MakeDatenbankFileName(iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 3) + u'/', true);
    CMainFrame* pFrame = nullptr;
    CKorvinaxDoc* pDoc = nullptr;
    CTextView* pText = nullptr;
    ASSERT_NO_FATAL_FAILURE(fensterMitDreiBildern(pFrame, pDoc, pText));
    ASSERT_EQ(pText->GetBild(), pDoc->GetBilder()[0]);

    QAction* pRueckgaengig = pFrame->Aktion(Res::ID_RUECKGAENGIG);
    ASSERT_NE(pRueckgaengig, nullptr);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_FALSE(pRueckgaengig->isEnabled()) << "nothing to take back yet";

    // Picture 1: a new description, stored when the user goes on to picture 2.
    tippen(feld(*pText, CTextView::IDC_BESCHREIBUNG), u"Am See"_s);
    pFrame->NavigiereBild(2);
    QApplication::processEvents();
    ASSERT_EQ(pText->GetBild(), pDoc->GetBilder()[1]);
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s), u"Am See;Bild 2;Bild 3"_s);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_TRUE(pRueckgaengig->isEnabled());

    // Picture 2: a new origin, still in the pane when the command runs.
    tippen(feld(*pText, CTextView::IDC_HERKUNFT), u"Rom"_s);
    {
        DialogSchritte schritte;
        schritte.Bei<CUndoFenster>("Rückgängig: beide Einträge", [&](CUndoFenster& d) {
            EXPECT_EQ(d.Anzahl()->text(), u"Anzahl der Listeneinträge: 2"_s) << "the pending edit was stored";
            EXPECT_TRUE(d.Liste()->GetItemText(1).contains(u"Herkunft (Neu):  Rom"_s));
            EXPECT_TRUE(d.Liste()->GetItemText(0).contains(u"Beschreibung (Alt):  Bild 1"_s));
            d.Liste()->selectAll();
            DialogSchritte::Druecken(d.OkKnopf());
        });
        pRueckgaengig->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    ASSERT_EQ(boxen.size(), 1);
    EXPECT_TRUE(
        boxen[0].startsWith(u"Sollen die ausgewählten Änderungen (Anzahl=2) zurückgenommen werden?"_s))
        << qPrintable(boxen[0]);
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s), u"Bild 1;Bild 2;Bild 3"_s);
    EXPECT_EQ(spalte(strDatei, u"Herkunft"_s), u";;"_s);
    // The pane shows picture 2 as it is stored again.
    EXPECT_EQ(pText->GetBild(), pDoc->GetBilder()[1]);
    EXPECT_EQ(feld(*pText, CTextView::IDC_HERKUNFT)->text(), QString());
    EXPECT_EQ(pDoc->GetBilder()[0]->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_s);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_FALSE(pRueckgaengig->isEnabled()) << "the list is empty";
    EXPECT_EQ(pFrame->Features()->UndoListe()->GetAnzahl(), 0);
    beenden();
}

// What the database refuses is never an entry, and an entry whose write back is refused stays:
// an edit of the pane while another program holds the database longer than the busy timeout
// shows one box and makes no entry until it is stored at the next change of picture; a taking
// back that a trigger refuses leaves the entry, the pane and the file as they were.
TEST_F(RueckgaengigTest, RefusedWritesMakeNoEntryAndARefusedTakingBackKeepsIt)
{
    const QString strDatei
        = CKuvo::MakeDatenbankFileName(iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 3) + u'/', true);
    CMainFrame* pFrame = nullptr;
    CKorvinaxDoc* pDoc = nullptr;
    CTextView* pText = nullptr;
    ASSERT_NO_FATAL_FAILURE(fensterMitDreiBildern(pFrame, pDoc, pText));
    QAction* pRueckgaengig = pFrame->Aktion(Res::ID_RUECKGAENGIG);
    CDlgUndo* pUndo = pFrame->Features()->UndoListe();

    tippen(feld(*pText, CTextView::IDC_BESCHREIBUNG), u"Am See"_s);
    {
        ForeignSqliteLock sperre(strDatei);
        ASSERT_TRUE(sperre.gesperrt());
        pFrame->NavigiereBild(2);
        QApplication::processEvents();
    }
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_TRUE(boxen[0].startsWith(StringTable::format(
        Res::IDS_TEXTE_NICHT_GESPEICHERT, { pDoc->GetBilder()[0]->GetText(CBild::TEXT_DATEINAME) })))
        << qPrintable(boxen[0]);
    EXPECT_TRUE(boxen[0].endsWith(StringTable::load(Res::IDS_TEXTE_BLEIBEN_ERHALTEN)))
        << qPrintable(boxen[0]);
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s), u"Bild 1;Bild 2;Bild 3"_s);
    EXPECT_EQ(pUndo->GetAnzahl(), 0) << "nothing stored, nothing to take back";
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_FALSE(pRueckgaengig->isEnabled());

    // The lock is gone: the next picture stores the kept text, and now it can be taken back.
    boxen.clear();
    pFrame->NavigiereBild(2);
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s), u"Am See;Bild 2;Bild 3"_s);
    ASSERT_EQ(pUndo->GetAnzahl(), 1);

    // A trigger refuses the old description: the entry stays, and so do the pane and the file.
    {
        QProcess p;
        p.start(u"sqlite3"_s,
            { strDatei,
                u"CREATE TRIGGER sperre BEFORE UPDATE ON [TEXT] WHEN NEW.Beschreibung = 'Bild 1' "
                "BEGIN SELECT RAISE(ABORT, 'verboten'); END"_s });
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    pFrame->NavigiereBild(0);
    QApplication::processEvents();
    ASSERT_EQ(pText->GetBild(), pDoc->GetBilder()[0]);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    ASSERT_TRUE(pRueckgaengig->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CUndoFenster>("Rückgängig: abgelehnt", [&](CUndoFenster& d) {
            d.Liste()->selectAll();
            DialogSchritte::Druecken(d.OkKnopf());
        });
        pRueckgaengig->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    // The question, then the database's refusal: the user is told why the entry stays.
    ASSERT_EQ(boxen.size(), 2) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_TRUE(boxen[1].contains(u"verboten"_s)) << qPrintable(boxen[1]);
    EXPECT_EQ(spalte(strDatei, u"Beschreibung"_s), u"Am See;Bild 2;Bild 3"_s);
    EXPECT_EQ(pDoc->GetBilder()[0]->GetText(CBild::TEXT_BESCHREIBUNG), u"Am See"_s);
    EXPECT_EQ(feld(*pText, CTextView::IDC_BESCHREIBUNG)->text(), u"Am See"_s)
        << "the pane shows what is stored";
    EXPECT_EQ(pUndo->GetAnzahl(), 1) << "the entry can be taken back later";
    beenden();
}

// The general settings page hands a new depth to the undo list at once: 0 greys the command.
TEST_F(RueckgaengigTest, ADepthOfZeroFromTheSettingsGreysTheCommand)
{
    iniMitDatenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    for (qint64 nKey = 1; nKey <= 2; ++nKey)
        pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
    pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    CBild* pBild = pDoc->GetBilder()[0];
    pBild->SetText(u"Hafen"_s, CBild::TEXT_SUCH1);
    ASSERT_TRUE(pDoc->GetKuvo()->UpdateBild(*pBild));
    QAction* pRueckgaengig = pFrame->Aktion(Res::ID_RUECKGAENGIG);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_TRUE(pRueckgaengig->isEnabled());

    m_pApp->Profil()->WriteString(u"Undo"_s, u"AnzUndo"_s, u"0"_s);
    const CParamAnschluss param = pFrame->ParamAnschluss();
    ASSERT_TRUE(bool(param.undoEinstellungenLesen));
    param.undoEinstellungenLesen();
    pFrame->BefehlsDaten()->AktualisiereAlle();
    EXPECT_FALSE(pRueckgaengig->isEnabled());
    EXPECT_EQ(pFrame->Features()->UndoListe()->GetAnzahl(), 0);
    beenden();
}

} // namespace
