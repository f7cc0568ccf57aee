// The help commands, the enlarged field view and "Teilen" through the real main window,
// offscreen: F1 and "Hilfe/Hilfethemen ..." open the help made from the menus as they are;
// the short help's links reach it in any letter case; "Vergrößerte Feldansicht ..." edits the
// focused text field in the zoom window from the menu and the tool bar; "Teilen" moves the
// splitter's bar by keyboard, Enter keeping and Esc restoring its place.

#include "core/record/Bild.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/SplitterTastatur.h"
#include "shell/info/DlgHtmlView.h"
#include "shell/info/HilfeSeiten.h"
#include "shell/views/BildView.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/dialogs/DlgZoom.h"
#include "ui/html/MyHtmlCtrl.h"

#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <string_view>

using namespace Qt::StringLiterals;

namespace {

class HilfeUndAnsichtTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with three pictures, all shown, the window in front.
    void starteMitDreiBildern()
    {
        iniMitDatenbank(u"urlaub"_s, u"Urlaub"_s, 3);
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        for (qint64 nKey = 1; nKey <= 3; ++nKey)
            pDoc->GetBilder().Add(pDoc->GetKuvo()->ReadBild(QString(), nKey).release());
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        aktualisiere();
    }
    QAction* aktion(int nID) const { return m_pFrame->Aktion(nID); }
    void aktualisiere() const { m_pFrame->BefehlsDaten()->AktualisiereAlle(); }
    void taste(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) const
    {
        QTest::keyClick(m_pFrame->windowHandle(), key, mod);
    }
    QString hilfeText() const { return m_pFrame->Hilfe()->Browser()->toPlainText(); }
    /// The number of the main menu `strMenue` ("&Bearbeiten") in the menu bar.
    int menue(const QString& strMenue) const
    {
        int n = 0;
        for (const QAction* pMenu : m_pFrame->menuBar()->actions()) {
            if (!pMenu->menu())
                continue;
            if (pMenu->text() == strMenue)
                return n;
            ++n;
        }
        return -1;
    }

    CMainFrame* m_pFrame = nullptr;
};

TEST_F(HilfeUndAnsichtTest, F1AndTheHelpMenuOpenTheHelpMadeFromTheMenus)
{
    starteMitDreiBildern();
    EXPECT_EQ(m_pFrame->Hilfe(), nullptr);
    taste(Qt::Key_F1);
    CDlgHtmlView* pHilfe = m_pFrame->Hilfe();
    ASSERT_NE(pHilfe, nullptr);
    QPointer<QDialog> fenster = pHilfe->GetWindow();
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->windowTitle(), u"Hilfethemen"_s);
    EXPECT_EQ(pHilfe->HilfeSeite(), CHilfeSeiten::kInhalt);
    for (const QString& teil :
        { u"Kurzhilfe"_s, u"Menü Datei"_s, u"Menü Bearbeiten"_s, u"Menü Ansicht"_s, u"Menü Hilfe"_s })
        EXPECT_TRUE(hilfeText().contains(teil)) << qPrintable(teil);
    SaveScreenshot(*fenster, u"hilfe-themen"_s);

    // A menu's link: its page lists the menu's commands, keys and prompts.
    const int nBearbeiten = menue(u"&Bearbeiten"_s);
    ASSERT_GE(nBearbeiten, 0);
    pHilfe->Browser()->FolgeLink(QUrl(CHilfeSeiten::MenueSeite(nBearbeiten)));
    EXPECT_EQ(pHilfe->HilfeSeite(), CHilfeSeiten::MenueSeite(nBearbeiten));
    for (const QString& teil : { u"Menü Bearbeiten"_s, u"Vergrößerte Feldansicht ..."_s, u"Zwischenablage"_s,
             u"Import von der Zwischenablage"_s, u"Strg+M"_s })
        EXPECT_TRUE(hilfeText().contains(teil)) << qPrintable(teil);
    SaveScreenshot(*fenster, u"hilfe-menue"_s);
    // The prompt a command's string gives stands on its menu's page.
    bool bPrompt = false;
    for (int n = 0; n < m_pFrame->menuBar()->actions().size(); ++n) {
        pHilfe->Browser()->FolgeLink(QUrl(CHilfeSeiten::MenueSeite(n)));
        bPrompt = bPrompt || hilfeText().contains(u"nächstes Bild anzeigen"_s);
    }
    EXPECT_TRUE(bPrompt);

    // "Hilfe/Hilfethemen ..." brings the open window back to the topics.
    QAction* pThemen = aktion(Res::ID_HELP_FINDER);
    ASSERT_NE(pThemen, nullptr);
    aktualisiere();
    ASSERT_TRUE(pThemen->isEnabled());
    pThemen->trigger();
    EXPECT_EQ(pHilfe->GetWindow(), fenster.data());
    EXPECT_EQ(pHilfe->HilfeSeite(), CHilfeSeiten::kInhalt);

    // The pages follow the menus of the moment: an item taken out is gone from its page.
    QAction* pFeldansicht = aktion(Res::ID_FELDANSICHT);
    QMenu* pMenue = nullptr;
    for (QMenu* m : m_pFrame->menuBar()->findChildren<QMenu*>())
        if (m->actions().contains(pFeldansicht))
            pMenue = m;
    ASSERT_NE(pMenue, nullptr);
    pMenue->removeAction(pFeldansicht);
    pHilfe->Browser()->FolgeLink(QUrl(CHilfeSeiten::MenueSeite(nBearbeiten)));
    EXPECT_FALSE(hilfeText().contains(u"Vergrößerte Feldansicht"_s));
    EXPECT_TRUE(hilfeText().contains(u"Import von der Zwischenablage"_s));

    // The short help page of the help, and its "Fenster schließen" closes the help.
    pHilfe->Browser()->FolgeLink(QUrl(u"hilfethemen.html"_s));
    pHilfe->Browser()->FolgeLink(QUrl(CHilfeSeiten::kKurzhilfe));
    EXPECT_TRUE(hilfeText().contains(u"Eine neue Datenbank können Sie mit"_s));
    fenster->findChild<QPushButton*>(u"ctl_1"_s)->click();
    QApplication::processEvents();
    EXPECT_TRUE(fenster.isNull());
    EXPECT_EQ(pHilfe->GetWindow(), nullptr);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

// The short help's "Hilfethemen" link, written in any letter case, opens the help through the
// frame's command table.
TEST_F(HilfeUndAnsichtTest, TheShortHelpsLinksReachTheHelpInAnyLetterCase)
{
    starteMitDreiBildern();
    aktualisiere();
    aktion(Res::ID_KURZHILFE)->trigger();
    CDlgHtmlView* pKurz = nullptr;
    for (CDlgHtmlView* p : m_pFrame->findChildren<CDlgHtmlView*>())
        if (p != m_pFrame->Hilfe() && p->GetWindow())
            pKurz = p;
    ASSERT_NE(pKurz, nullptr);
    EXPECT_EQ(pKurz->GetWindow()->windowTitle(), u"Kurzhilfe der Korvinax"_s);
    ASSERT_EQ(m_pFrame->Hilfe(), nullptr);
    pKurz->Browser()->FolgeLink(QUrl(u"APP:Help"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pFrame->Hilfe() && m_pFrame->Hilfe()->GetWindow(); }, 5000));
    EXPECT_EQ(m_pFrame->Hilfe()->HilfeSeite(), CHilfeSeiten::kInhalt);
    EXPECT_NE(pKurz->GetWindow(), nullptr) << "the short help stays open";
    beenden();
}

TEST_F(HilfeUndAnsichtTest, TheEnlargedFieldViewEditsTheFocusedTextField)
{
    starteMitDreiBildern();
    ASSERT_NE(m_pFrame->NavigiereBild(0), nullptr);
    CTextView* pText = m_pFrame->TextView();
    auto* pHerkunft = pText->findChild<QLineEdit*>(u"ctl_1004"_s);
    auto* pBeschreibung = pText->findChild<QLineEdit*>(u"ctl_1000"_s);
    ASSERT_NE(pHerkunft, nullptr);
    ASSERT_NE(pBeschreibung, nullptr);
    EXPECT_EQ(pBeschreibung->text(), u"Bild 1"_s);
    QAction* pFeldansicht = aktion(Res::ID_FELDANSICHT);
    ASSERT_NE(pFeldansicht, nullptr);

    // Off while the focus is outside the text fields.
    m_pFrame->BildView()->setFocus();
    aktualisiere();
    EXPECT_FALSE(pFeldansicht->isEnabled());

    // From the menu, on "Herkunft": lines typed come back joined by blanks.
    pHerkunft->setFocus();
    QTest::keyClicks(pHerkunft, u"Garten"_s);
    aktualisiere();
    ASSERT_TRUE(pFeldansicht->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgZoom>("Feldansicht: Herkunft", [](CDlgZoom& d) {
            EXPECT_EQ(d.windowTitle(), u"Herkunft"_s);
            EXPECT_EQ(d.Edit()->toPlainText(), u"Garten"_s);
            EXPECT_FALSE(d.OkKnopf()->isEnabled());
            d.Edit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(d.Edit(), u" am Haus"_s);
            QTest::keyClick(d.Edit(), Qt::Key_Return);
            QTest::keyClicks(d.Edit(), u"hinten  "_s);
            SaveScreenshot(d, u"feldansicht"_s);
            DialogSchritte::Druecken(d.OkKnopf());
        });
        pFeldansicht->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    EXPECT_EQ(pHerkunft->text(), u"Garten am Haus hinten"_s);

    // From the tool bar, on "Beschreibung", left with "Abbrechen": the field keeps its text.
    m_pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    pBeschreibung->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pBeschreibung);
    aktualisiere();
    auto* pLeiste = m_pFrame->findChild<QToolBar*>(u"ctl_59392"_s);
    ASSERT_NE(pLeiste, nullptr);
    auto* pKnopf = qobject_cast<QToolButton*>(pLeiste->widgetForAction(pFeldansicht));
    ASSERT_NE(pKnopf, nullptr);
    ASSERT_TRUE(pKnopf->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgZoom>("Feldansicht: Beschreibung", [](CDlgZoom& d) {
            EXPECT_EQ(d.windowTitle(), u"Beschreibung"_s);
            QTest::keyClicks(d.Edit(), u"weg"_s);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
        });
        QTimer::singleShot(0, pKnopf, &QToolButton::click);
        ASSERT_TRUE(QTest::qWaitFor([&] { return schritte.Fertig(); }, 15000))
            << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_EQ(pBeschreibung->text(), u"Bild 1"_s);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

TEST_F(HilfeUndAnsichtTest, TeilenMovesTheSplittersBarByKeyboard)
{
    starteMitDreiBildern();
    QSplitter* pSplitter = m_pFrame->Splitter();
    ASSERT_NE(pSplitter, nullptr);
    QAction* pTeilen = aktion(Res::ID_WINDOW_SPLIT);
    ASSERT_NE(pTeilen, nullptr);
    aktualisiere();
    ASSERT_TRUE(pTeilen->isEnabled());
    const int nVorher = pSplitter->sizes().value(0);
    ASSERT_GT(nVorher, 20);
    const int nSchritt = CSplitterTastatur::kSchritt;

    struct Fall
    {
        const char* name;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> tasten; // the last one ends the move
        int nDanach; // the bar's place afterwards, from where it was
    };
    const Fall faelle[] = {
        { "Esc restores", { { Qt::Key_Down, {} }, { Qt::Key_Down, {} }, { Qt::Key_Escape, {} } }, 0 },
        { "Enter keeps", { { Qt::Key_Down, {} }, { Qt::Key_Down, {} }, { Qt::Key_Return, {} } },
            2 * nSchritt },
        { "Ctrl moves by one", { { Qt::Key_Down, Qt::ControlModifier }, { Qt::Key_Enter, {} } }, 1 },
        { "up and down",
            { { Qt::Key_Down, {} }, { Qt::Key_Down, {} }, { Qt::Key_Up, {} }, { Qt::Key_Return, {} } },
            nSchritt },
        { "across keys do nothing", { { Qt::Key_Left, {} }, { Qt::Key_Right, {} }, { Qt::Key_Return, {} } },
            0 },
        // A command key during the move belongs to the move: F1 opens no help.
        { "other keys are swallowed", { { Qt::Key_Down, {} }, { Qt::Key_F1, {} }, { Qt::Key_Return, {} } },
            nSchritt },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int nStart = pSplitter->sizes().value(0);
        pTeilen->trigger();
        ASSERT_NE(CSplitterTastatur::Laufend(*pSplitter), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SplitVCursor);
        for (const auto& [key, mod] : f.tasten)
            taste(key, mod);
        QApplication::processEvents();
        EXPECT_EQ(CSplitterTastatur::Laufend(*pSplitter), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(pSplitter->sizes().value(0), nStart + f.nDanach);
        if (f.name == std::string_view("Enter keeps"))
            SaveScreenshot(*m_pFrame, u"teilen"_s);
    }
    EXPECT_EQ(m_pFrame->Hilfe(), nullptr);

    // While a move runs the bar follows each step; a second "Teilen" does not start another.
    pTeilen->trigger();
    CSplitterTastatur* pLauf = CSplitterTastatur::Laufend(*pSplitter);
    const int nStart = pSplitter->sizes().value(0);
    taste(Qt::Key_Down);
    EXPECT_EQ(pSplitter->sizes().value(0), nStart + nSchritt);
    EXPECT_EQ(CSplitterTastatur::Starte(*pSplitter), pLauf);
    taste(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(pSplitter->sizes().value(0), nStart);
    beenden();
}

} // namespace
