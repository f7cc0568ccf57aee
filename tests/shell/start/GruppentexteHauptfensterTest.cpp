// The group texts and the enlarged field view through the real main window, offscreen: Ctrl+G
// on the marked pictures of "Urlaub" opens the group texts, an origin typed there reaches every
// marked picture's text pane and the database; "Vergrößerte Feldansicht ..." edits the remark
// of the current picture with its lines kept.

#include "core/db/SqliteOpen.h"
#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "search/DlgGruppenTexte.h"
#include "search/MyListBox.h"
#include "search/SucheIds.h"
#include "search/UndoFenster.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/services/KorvinaxRueckmeldung.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgZoom.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives the real main window and checks each result from two sides: the widgets in the pane, and
// the database file as a separate process reads it. A test first calls starteMitVierBildern, which
// sets both members, and calls aktualisiere before it asks whether a command is enabled. It ends
// with beenden().
class GruppentexteHauptfensterTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with four pictures, all shown, the window in front; picture 4 comes from
    /// "Ostia", the others from nowhere yet.
    void starteMitVierBildern()
    {
        // Only picture 4 gets an origin. The column Herkunft therefore starts as three empty
        // values and "Ostia", which shows later whether an edit stayed within the marked pictures.
        m_strOrdner = datenbank(u"urlaub"_s, u"Urlaub"_s, 4, [](int i, CBild& bild) {
            if (i == 4)
                bild.SetText(u"Ostia"_s, CBild::TEXT_HERKUNFT);
        });
        // Written before starten(), since the start needs the ini to find its default database.
        // The same key stands in DefaultDB, in the list and in the entry with the folder.
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
            + eintrag(apptest::kKey2, u"Urlaub"_s, m_strOrdner));
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        // Keys count from 1 but list positions from 0, so picture 1 is GetAt(0). release() gives
        // up the smart pointer's ownership as the picture goes into the list.
        for (qint64 nKey = 1; nKey <= 4; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        // The pictures went straight into the list, so the views are told here that it changed.
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        // Shortcuts and keyboard focus need an active window; without this wait a later Ctrl+G
        // could get lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        aktualisiere();
    }
    // Brings the enabled state of the commands up to date with marks, focus and undo list. The
    // tests call it after such a change and before isEnabled().
    void aktualisiere() const { m_pFrame->BefehlsDaten()->AktualisiereAlle(); }
    // Finds a one-line field of the text pane by object name, so 1004 looks for "ctl_1004". The
    // result is null for another widget type, which is why the remark, a QPlainTextEdit, is
    // fetched separately.
    QLineEdit* feld(int nId) const
    {
        return m_pFrame->TextView()->findChild<QLineEdit*>(u"ctl_%1"_s.arg(nId));
    }

    /// One column of every row as the sqlite3 shell reads the file, by key.
    QStringList spalte(const QString& strSpalte) const
    {
        // A process of its own has its own connection and sees only what the program has
        // committed, not what is still held in the pane or in an open transaction.
        QProcess p;
        // strSpalte goes into the statement as it is, so it may also be an expression such as
        // replace(...). ifnull turns a missing value into an empty line, and the order by ID puts
        // picture 1 at the front.
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strOrdner + u"/Korvinax.db"_s,
                u"SELECT ifnull(%1, '') FROM [TEXT] ORDER BY ID"_s.arg(strSpalte) });
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(p.waitForFinished(10000));
        // Empty parts are kept, as they stand for empty values. "\n\n\nOstia\n" gives five parts,
        // the fifth being what follows the last line end. A value with a line break of its own
        // would fill two entries.
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        // Takes off just that one part. Removing all empty ones at the end would also lose the
        // rows of pictures without a text.
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    // Folder holding Korvinax.db; spalte reads the file there, and the lock test locks it.
    QString m_strOrdner;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(GruppentexteHauptfensterTest, CtrlGGivesTheMarkedPicturesOneOrigin)
{
    starteMitVierBildern();
    QAction* pGruppentexte = m_pFrame->Aktion(Res::ID_GRUPPENTEXTE);
    ASSERT_NE(pGruppentexte, nullptr);
    EXPECT_FALSE(pGruppentexte->isEnabled()) << "nothing marked";

    // Pictures 1 to 3 marked; the text pane holds an edit of picture 1 not stored yet.
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    for (qsizetype i = 0; i < 3; ++i)
        pDoc->SetMarkiert(*pDoc->GetBilder().GetAt(i), true);
    pDoc->UpdateAllViews(nullptr, ViewHint::AUSWAHL, HintObjekt { pDoc->GetBilder().GetAt(0) });
    // Changes only the widget. The description must reach the database although nobody leaves the
    // picture, which the last check of this test looks at.
    feld(1000)->setText(u"Bild 1 am Meer"_s);
    aktualisiere();
    ASSERT_TRUE(pGruppentexte->isEnabled());

    {
        DialogSchritte schritte;
        // Registered before the key is sent, because the dialog is modal and the test can only act
        // on it from this callback while it is open.
        schritte.Bei<CDlgGruppenTexte>("Gruppentexte", [](CDlgGruppenTexte& d) {
            EXPECT_EQ(d.windowTitle(), u"Gruppentexte für alle 3 markierten Bilder"_s);
            EXPECT_EQ(d.findChild<QLineEdit*>(u"ctl_1000"_s)->text(), QString()) << "the descriptions differ";
            auto* pHerkunft = d.findChild<QLineEdit*>(u"ctl_1004"_s);
            // Empty for another reason than the description: the three marked pictures agree in
            // having no origin.
            EXPECT_EQ(pHerkunft->text(), QString());
            // Typed key by key as a user would do it; setText would not emit textEdited.
            QTest::keyClicks(pHerkunft, u"Rom"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        // The key goes to the window and not to the action, so the shortcut itself is tested too.
        QTest::keyClick(m_pFrame->windowHandle(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // The pane shows the new origin of the current picture at once, and of each marked one.
    EXPECT_EQ(feld(1004)->text(), u"Rom"_s);
    for (int i = 0; i < 3; ++i) {
        // 0 goes to the first picture and 2 to the next one. The loop visits pictures 1, 2 and 3,
        // and the call after it reaches picture 4.
        ASSERT_NE(m_pFrame->NavigiereBild(i == 0 ? 0 : 2), nullptr);
        EXPECT_EQ(feld(1004)->text(), u"Rom"_s) << i;
    }
    ASSERT_NE(m_pFrame->NavigiereBild(2), nullptr);
    EXPECT_EQ(feld(1004)->text(), u"Ostia"_s) << "not marked";
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"Rom"_s, u"Rom"_s, u"Rom"_s, u"Ostia"_s }));
    EXPECT_EQ(spalte(u"Beschreibung"_s).front(), u"Bild 1 am Meer"_s) << "the pane's edit was stored first";
    beenden();
}

// Another program holds the database longer than the busy timeout when OK is pressed: nothing
// is stored, the dialog stays open with the typed origin and one list says so. Once the lock is
// gone, the same OK stores it.
TEST_F(GruppentexteHauptfensterTest, ALockOfAnotherProgramKeepsTheDialogOpenWithTheTypedText)
{
    starteMitVierBildern();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    for (qsizetype i = 0; i < 3; ++i)
        pDoc->SetMarkiert(*pDoc->GetBilder().GetAt(i), true);
    pDoc->UpdateAllViews(nullptr, ViewHint::AUSWAHL, HintObjekt { pDoc->GetBilder().GetAt(0) });
    aktualisiere();
    // Lives until the end of the test, since the callback set below keeps a reference to it.
    QList<QStringList> listen;
    m_pApp->Rueckmeldung().SetFehlerListeSeam(
        [&](const QStringList& zeilen, const QString&, QWidget*) { listen.append(zeilen); });
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgGruppenTexte>("Gruppentexte unter einer fremden Sperre", [&](CDlgGruppenTexte& d) {
            auto* pHerkunft = d.findChild<QLineEdit*>(u"ctl_1004"_s);
            QTest::keyClicks(pHerkunft, u"Rom"_s);
            {
                // The inner block bounds the lock: it is gone before the file is read again and
                // before the second OK.
                ForeignSqliteLock sperre(m_strOrdner + u"/Korvinax.db"_s);
                ASSERT_TRUE(sperre.gesperrt());
                // click() returns only after the button's slots have run, so the failed attempt,
                // with its wait for the lock, is over when the next line checks.
                d.OkKnopf()->click();
                // Had the lock ended during the wait, the attempt could have succeeded and the
                // test would prove nothing.
                EXPECT_TRUE(sperre.laeuft()) << "held longer than the wait";
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(pHerkunft->text(), u"Rom"_s);
            SaveScreenshot(d, u"gruppentexte-nach-fremder-sperre"_s);
            // No marked picture was changed, not even the first one.
            EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ QString(), QString(), QString(), u"Ostia"_s }));
            // Nothing is typed again; the text left in the dialog has to be enough.
            DialogSchritte::Druecken(d.OkKnopf());
        });
        QTest::keyClick(m_pFrame->windowHandle(), Qt::Key_G, Qt::ControlModifier);
        // Allows more time than the other tests, as the busy timeout passes inside the callback.
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 30000))
            << qPrintable(schritte.Offen());
        // The callback can be finished before the dialog has closed, so the test waits until no
        // modal window is left.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 15000));
    }
    QApplication::processEvents();
    // One list with two lines: the lock with the timeout in whole seconds (5000 ms would read 5),
    // then 0 of 3 pictures stored. The second OK must not add another list.
    const QList<QStringList> gezeigt { { StringTable::format(
                                             Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }),
        StringTable::format(Res::IDS_GRUPPENTEXTE_TEILWEISE, { 0, 3 }) } };
    EXPECT_EQ(listen, gezeigt);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ u"Rom"_s, u"Rom"_s, u"Rom"_s, u"Ostia"_s }));
    EXPECT_EQ(feld(1004)->text(), u"Rom"_s);
    beenden();
}

// One group edit is one entry per changed picture in the undo list, and one run of
// "Rückgängig ..." takes them all back, in the database and in the pane.
TEST_F(GruppentexteHauptfensterTest, AGroupEditIsTakenBackInOneUndoRun)
{
    starteMitVierBildern();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    for (qsizetype i = 0; i < 3; ++i)
        pDoc->SetMarkiert(*pDoc->GetBilder().GetAt(i), true);
    pDoc->UpdateAllViews(nullptr, ViewHint::AUSWAHL, HintObjekt { pDoc->GetBilder().GetAt(0) });
    aktualisiere();
    QAction* pRueckgaengig = m_pFrame->Aktion(Res::ID_RUECKGAENGIG);
    ASSERT_NE(pRueckgaengig, nullptr);
    EXPECT_FALSE(pRueckgaengig->isEnabled()) << "nothing changed yet";
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgGruppenTexte>("Gruppentexte: Herkunft", [](CDlgGruppenTexte& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(u"ctl_1004"_s), u"Rom"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        QTest::keyClick(m_pFrame->windowHandle(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    // Fatal, because without three stored origins the undo steps below have nothing to take back.
    ASSERT_EQ(spalte(u"Herkunft"_s), QStringList({ u"Rom"_s, u"Rom"_s, u"Rom"_s, u"Ostia"_s }));
    aktualisiere();
    ASSERT_TRUE(pRueckgaengig->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CUndoFenster>("Rückgängig: die Gruppentexte", [](CUndoFenster& d) {
            EXPECT_EQ(d.Anzahl()->text(), u"Anzahl der Listeneinträge: 3"_s);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(d.Liste()->GetItemText(i).contains(u"Herkunft (Neu):  Rom"_s)) << i;
            // All three rows are selected, so a single OK covers the whole group edit.
            d.Liste()->selectAll();
            DialogSchritte::Druecken(d.OkKnopf());
        });
        pRueckgaengig->trigger();
        // No waiting here: trigger() returns only after the modal window has closed.
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    // Fatal, since the next line reads boxen[0].
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_TRUE(boxen[0].contains(u"(Anzahl=3)"_s)) << qPrintable(boxen[0]);
    // Picture 4 keeps "Ostia": undo touches only the pictures the edit had changed.
    EXPECT_EQ(spalte(u"Herkunft"_s), QStringList({ QString(), QString(), QString(), u"Ostia"_s }));
    EXPECT_EQ(feld(1004)->text(), QString()) << "the pane shows the stored text again";
    aktualisiere();
    EXPECT_FALSE(pRueckgaengig->isEnabled()) << "the list is empty";
    beenden();
}

TEST_F(GruppentexteHauptfensterTest, TheEnlargedFieldViewEditsTheRemarkWithItsLines)
{
    starteMitVierBildern();
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    auto* pBemerkung = m_pFrame->TextView()->findChild<QPlainTextEdit*>(u"ctl_1056"_s);
    ASSERT_NE(pBemerkung, nullptr);
    // The command works on the focused text field and is off without one.
    pBemerkung->setFocus();
    QTest::keyClicks(pBemerkung, u"Abends"_s);
    aktualisiere();
    QAction* pFeldansicht = m_pFrame->Aktion(Res::ID_FELDANSICHT);
    ASSERT_TRUE(pFeldansicht->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgZoom>("Feldansicht: Bemerkung", [](CDlgZoom& d) {
            EXPECT_EQ(d.windowTitle(), u"Bemerkung"_s);
            // The window takes the text from the field itself; "Abends" is not stored yet.
            EXPECT_EQ(d.Edit()->toPlainText(), u"Abends"_s);
            // Puts the new line behind "Abends", wherever the cursor stood on opening.
            d.Edit()->moveCursor(QTextCursor::End);
            QTest::keyClick(d.Edit(), Qt::Key_Return);
            QTest::keyClicks(d.Edit(), u"am Hafen"_s);
            SaveScreenshot(d, u"zoomfenster-bemerkung"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        pFeldansicht->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(pBemerkung->toPlainText(), u"Abends\nam Hafen"_s);
    // Leaving the picture stores the remark with its line break.
    ASSERT_NE(m_pFrame->NavigiereBild(2), nullptr);
    // The field uses "\n" but the database CR LF. The replace makes "Abends|am Hafen" of it and
    // keeps the value on one output line; with a bare LF nothing would be replaced and front()
    // would be just "Abends".
    EXPECT_EQ(spalte(u"replace(Bemerkung, char(13, 10), '|')"_s).front(), u"Abends|am Hafen"_s);
    beenden();
}
