// The main window's commands: the menu bar, context menu and tool bars built from the command
// data, the keys of the accelerator table, and the enabled and checked states that follow the
// window's command map. The expected menus and lists are written out here as the user knows
// them, not taken from the data under test.

#include "shell/befehle/MainFrameBefehle.h"
#include "resources/DialogIds.h"
#include "shell/ShellIds.h"
#include "tests/support/Screenshot.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// An item as the user sees it: the command id (0 a separator, -1 a sub-menu) and its text.
struct Posten
{
    int nID;
    QString strText;
    bool operator==(const Posten&) const = default;
};

void PrintTo(const Posten& p, std::ostream* os)
{
    *os << p.nID << " \"" << p.strText.toStdString() << '"';
}

QList<Posten> posten(const QMenu& menu)
{
    QList<Posten> liste;
    const QList<QAction*> aktionen = menu.actions();
    for (const QAction* a : aktionen) {
        if (a->isSeparator())
            liste.append({ 0, QString() });
        else if (a->menu())
            liste.append({ -1, a->text() });
        else
            liste.append({ a->data().toInt(), a->text() });
    }
    return liste;
}

/// Every command id reachable in `menu` and its sub-menus.
QList<int> alleIds(const QMenu& menu)
{
    QList<int> ids;
    const QList<QAction*> aktionen = menu.actions();
    for (const QAction* a : aktionen) {
        if (a->menu())
            ids += alleIds(*a->menu());
        else if (!a->isSeparator())
            ids += a->data().toInt();
    }
    return ids;
}

QMenu* untermenue(QMenu& menu, const QString& strTitel)
{
    const QList<QAction*> aktionen = menu.actions();
    for (QAction* a : aktionen) {
        if (a->menu() && a->text() == strTitel)
            return a->menu();
    }
    return nullptr;
}

/// A window as the main frame builds it: menu bar, both tool bars, every action routed through
/// one command map whose handlers note the ids they ran.
class MainFrameBefehleTest : public ::testing::Test
{
protected:
    /// Gives `nID` a command handler that notes it.
    void handler(int nID)
    {
        m_map.OnCommand(unsigned(nID), [this, nID] { m_gelaufen.append(nID); });
    }

    void bauen()
    {
        m_pFenster = std::make_unique<QMainWindow>();
        m_pFenster->resize(900, 300);
        m_pBefehle = new CMainFrameBefehle(*m_pFenster, m_map);
        m_pBefehle->FuelleMenueleiste(*m_pFenster->menuBar());
        m_pBar1 = m_pFenster->addToolBar(u"1"_s);
        m_pBar2 = m_pFenster->addToolBar(u"2"_s);
        ASSERT_TRUE(m_pBefehle->FuelleToolBar(*m_pBar1, Res::IDR_MAINFRAME));
        ASSERT_TRUE(m_pBefehle->FuelleToolBar(*m_pBar2, Res::IDR_TOOLBAR2));
    }

    QMenu* hauptmenue(const QString& strTitel) const
    {
        const QList<QAction*> aktionen = m_pFenster->menuBar()->actions();
        for (QAction* a : aktionen) {
            if (a->text() == strTitel)
                return a->menu();
        }
        return nullptr;
    }

    QAction* aktion(int nID) const { return m_pFenster->findChild<QAction*>(u"cmd_%1"_s.arg(nID)); }

    CCommandMap m_map;
    QList<int> m_gelaufen;
    std::unique_ptr<QMainWindow> m_pFenster;
    CMainFrameBefehle* m_pBefehle = nullptr;
    QToolBar* m_pBar1 = nullptr;
    QToolBar* m_pBar2 = nullptr;
};

TEST_F(MainFrameBefehleTest, MenuBarHoldsTheDropDownMenusInOrderWithTheirSubMenus)
{
    bauen();
    QStringList titel;
    const QList<QAction*> oben = m_pFenster->menuBar()->actions();
    for (const QAction* a : oben)
        titel += a->text();
    EXPECT_EQ(titel,
        QStringList({ u"&Datei"_s, u"Datenban&k"_s, u"&Suchen"_s, u"&Bearbeiten"_s, u"&Ansicht"_s,
            u"&Navigation"_s, u"Bildbearbeitun&g"_s, u"&Extras"_s, u"&Hilfe"_s }));

    // Menus whose order, separators and sub-menus are easy to get wrong.
    QMenu* pDatei = hauptmenue(u"&Datei"_s);
    ASSERT_TRUE(pDatei);
    EXPECT_EQ(posten(*pDatei),
        (QList<Posten> { { 32774, u"Bild exportieren ..."_s }, { 32836, u"Bild kopieren (Dateicopy) ..."_s },
            { 0, {} }, { 32788, u"Seite einrichten ..."_s }, { 32841, u"&Drucken...\tStrg+P"_s },
            { 57609, u"Sei&tenansicht"_s }, { 57606, u"Drucker&einrichtung..."_s }, { 0, {} },
            { 32832, u"&HTML Seite erzeugen ..."_s }, { 0, {} }, { 32930, u"Filmerstellung (DiaShow) ..."_s },
            { 32951, u"Filmerstellung (Filmfahrt) ..."_s }, { 0, {} }, { 32775, u"Einstellungen ..."_s },
            { -1, u"Import"_s }, { 32777, u"Bilder anzeigen ..."_s }, { 32859, u"Batch Konvertierung ..."_s },
            { 32902, u"Schlüsselwortverwaltung ..."_s }, { 32939, u"Farbflächen erzeugen ..."_s }, { 0, {} },
            { 57665, u"&Beenden"_s } }));
    QMenu* pImport = untermenue(*pDatei, u"Import"_s);
    ASSERT_TRUE(pImport);
    EXPECT_EQ(posten(*pImport),
        (QList<Posten> { { -1, u"Scanner"_s }, { 32779, u"Bilder importieren ...\tStrg+I"_s },
            { 32924, u"Schnappschuß ...\tF11"_s } }));
    QMenu* pScanner = untermenue(*pImport, u"Scanner"_s);
    ASSERT_TRUE(pScanner);
    EXPECT_EQ(alleIds(*pScanner), (QList<int> { 32771, 32772, 32883 }));

    QMenu* pBearbeiten = hauptmenue(u"&Bearbeiten"_s);
    ASSERT_TRUE(pBearbeiten);
    QMenu* pZwischenablage = untermenue(*pBearbeiten, u"Zwischenablage"_s);
    ASSERT_TRUE(pZwischenablage);
    EXPECT_EQ(posten(*pZwischenablage),
        (QList<Posten> { { 32800, u"Export zur Zwischenablage"_s },
            { 32801, u"Import von der Zwischenablage"_s },
            { 32944, u"Import von der Zwischenablage mit Bildkonvertierung ..."_s },
            { 32937, u"Überschreiben von der Zwischenablage ..."_s }, { 0, {} },
            { 32802, u"Zwischenablage entleeren"_s } }));

    QMenu* pNavigation = hauptmenue(u"&Navigation"_s);
    ASSERT_TRUE(pNavigation);
    EXPECT_EQ(posten(*pNavigation),
        (QList<Posten> { { 32783, u"Erstes Bild\tF5"_s }, { 32784, u"Vorhergehendes Bild\tF6"_s },
            { 32785, u"Nächstes Bild\tF7"_s }, { 32786, u"Letztes Bild\tF8"_s } }));

    // The recent databases: the placeholder until the window fills the sub-menu.
    QMenu* pZuletzt = m_pBefehle->ZuletztMenue();
    ASSERT_TRUE(pZuletzt);
    EXPECT_EQ(pZuletzt, untermenue(*hauptmenue(u"Datenban&k"_s), u"Zuletzt aufgerufene Datenbanken"_s));
    EXPECT_EQ(posten(*pZuletzt), (QList<Posten> { { 57616, u"Letzte Datei"_s } }));

    // Every menu with its sub-menus, in the order the user meets the commands.
    const QList<std::pair<QString, QList<int>>> menues = {
        { u"&Datei"_s,
            { 32774, 32836, 32788, 32841, 57609, 57606, 32832, 32930, 32951, 32775, 32771, 32772, 32883,
                32779, 32924, 32777, 32859, 32902, 32939, 57665 } },
        { u"Datenban&k"_s,
            { 32880, 32881, 32885, 32925, 32936, 32927, 32793, 32794, 32797, 32798, 32848, 32853, 57616 } },
        { u"&Suchen"_s, { 32776, 32916, 32867, 32868, 32870, 32871, 32946, 32878 } },
        { u"&Bearbeiten"_s,
            { 32945, 32865, 32866, 32800, 32801, 32944, 32937, 32802, 32839, 32840, 32873, 32874, 32846,
                32795, 32851, 32850, 32807, 32910, 32813, 32938, 32814, 32863, 32864, 32904, 32935 } },
        { u"&Ansicht"_s,
            { 59392, 32905, 59393, 32803, 32804, 32914, 32809, 32886, 32844, 32947, 32948, 57653, 32857,
                32858, 32773, 32780, 32806, 32932, 32792, 32869, 32970 } },
        { u"&Navigation"_s, { 32783, 32784, 32785, 32786 } },
        { u"Bildbearbeitun&g"_s,
            { 32811, 32812, 32843, 32966, 32959, 32837, 32926, 32852, 32884, 32933, 32911, 32912, 32952,
                32949, 32967, 32877 } },
        { u"&Extras"_s, { 32875, 32876, 32855 } },
        { u"&Hilfe"_s, { 57667, 32934, 57664, 32872, 32879, 32901, 32968 } },
    };
    for (const auto& [strTitel, ids] : menues) {
        QMenu* pMenue = hauptmenue(strTitel);
        ASSERT_TRUE(pMenue) << strTitel.toStdString();
        EXPECT_EQ(alleIds(*pMenue), ids) << strTitel.toStdString();
    }
}

TEST_F(MainFrameBefehleTest, BothRedEyeToolsStandInTheMenuAndTheKeywordManagementStaysInDatei)
{
    bauen();
    const QList<QAction*> oben = m_pFenster->menuBar()->actions();
    QList<int> ids;
    for (const QAction* a : oben)
        ids += alleIds(*a->menu());
    ids += alleIds(*m_pBefehle->KontextMenue());
    for (QToolBar* pBar : { m_pBar1, m_pBar2 }) {
        const QList<QAction*> knoepfe = pBar->actions();
        for (const QAction* a : knoepfe)
            ids += a->data().toInt();
    }
    // The older red-eye tool stands right before the newer one, once.
    EXPECT_EQ(ids.count(32884), 1);
    ASSERT_TRUE(aktion(32884));
    ASSERT_TRUE(m_pBefehle->Aktion(32884u));
    EXPECT_EQ(m_pBefehle->Aktion(32884u)->text(), u"Rote Augen (Alt)..."_s);
    EXPECT_EQ(m_pBefehle->Aktion(32933u)->text(), u"Rote Augen ..."_s);
    EXPECT_FALSE(CMainFrameBefehle::IstEntfernt(32884));
    // Without it the keyword tree could neither be made nor kept: it stays in "Datei", after
    // "Batch Konvertierung ...", as the stored menu lists it.
    EXPECT_TRUE(ids.contains(32902));
    ASSERT_TRUE(m_pBefehle->Aktion(32902u));
    EXPECT_EQ(m_pBefehle->Aktion(32902u)->text(), u"Schlüsselwortverwaltung ..."_s);
    const QList<int> datei = alleIds(*hauptmenue(u"&Datei"_s));
    const qsizetype nBatch = datei.indexOf(32859);
    ASSERT_GE(nBatch, 0);
    EXPECT_EQ(datei.value(nBatch + 1), 32902);
    const QList<int> bb = alleIds(*hauptmenue(u"Bildbearbeitun&g"_s));
    const qsizetype nAlt = bb.indexOf(32884);
    ASSERT_GE(nAlt, 0);
    EXPECT_EQ(bb.value(nAlt + 1), 32933);
    EXPECT_EQ(bb.value(nAlt - 1), 32852);
}

TEST_F(MainFrameBefehleTest, EveryAcceleratorKeyRunsItsCommand)
{
    struct Fall
    {
        QKeyCombination taste;
        int nID;
    };
    const Fall faelle[] = {
        { Qt::CTRL | Qt::Key_C, 57634 },
        { Qt::CTRL | Qt::Key_Insert, 57634 },
        { Qt::CTRL | Qt::Key_V, 57637 },
        { Qt::SHIFT | Qt::Key_Insert, 57637 },
        { Qt::CTRL | Qt::Key_G, 32813 },
        { Qt::CTRL | Qt::Key_I, 32779 },
        { Qt::CTRL | Qt::Key_M, 32795 },
        { Qt::CTRL | Qt::Key_P, 57607 }, // the view's print, not the menu item 32841
        { Qt::CTRL | Qt::Key_S, 32776 },
        { QKeyCombination(Qt::Key_F1), 57670 },
        { Qt::SHIFT | Qt::Key_F1, 57669 },
        { QKeyCombination(Qt::Key_F5), 32783 },
        { QKeyCombination(Qt::Key_F6), 32784 },
        { QKeyCombination(Qt::Key_F7), 32785 },
        { QKeyCombination(Qt::Key_F8), 32786 },
        { QKeyCombination(Qt::Key_F11), 32924 },
    };
    for (const Fall& f : faelle)
        handler(f.nID);
    handler(32841);
    bauen();
    m_pFenster->show();
    m_pFenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFenster.get()));

    for (const Fall& f : faelle) {
        const QKeySequence taste(f.taste);
        SCOPED_TRACE(taste.toString().toStdString());
        ASSERT_TRUE(aktion(f.nID));
        EXPECT_TRUE(aktion(f.nID)->shortcuts().contains(taste));
        // No other action claims the key (Qt would then run neither).
        const QList<QAction*> alle = m_pBefehle->Aktionen();
        for (const QAction* a : alle) {
            if (a->data().toInt() != f.nID) {
                EXPECT_FALSE(a->shortcuts().contains(taste)) << a->objectName().toStdString();
            }
        }
        m_gelaufen.clear();
        QTest::keyClick(m_pFenster->windowHandle(), f.taste.key(), f.taste.keyboardModifiers());
        EXPECT_EQ(m_gelaufen, QList<int> { f.nID });
    }
}

TEST_F(MainFrameBefehleTest, ToolBarsHoldTheButtonsAndSeparatorsInOrder)
{
    bauen();
    const auto knoepfe = [](const QToolBar& bar) {
        QList<int> ids;
        const QList<QAction*> aktionen = bar.actions();
        for (const QAction* a : aktionen)
            ids += a->isSeparator() ? 0 : a->data().toInt();
        return ids;
    };
    EXPECT_EQ(knoepfe(*m_pBar1),
        (QList<int> { 32880, 32881, 0, 32774, 0, 32779, 32865, 32866, 0, 57609, 32841, 0, 32776, 32916, 32777,
            32795, 32807, 32792, 32813, 0, 32773, 32780, 32809, 32914, 32904, 32844, 0, 32783, 32784, 32785,
            32786, 0, 57664, 57669 }));
    EXPECT_EQ(knoepfe(*m_pBar2),
        (QList<int> {
            32775, 32793, 0, 32772, 32832, 32859, 32806, 32932, 0, 32869, 32970, 0, 32926, 32966 }));
    // A button and the menu item are one action: enabling one enables the other.
    EXPECT_EQ(m_pBar1->actions().at(3), aktion(32774));
    QToolBar fremd;
    EXPECT_FALSE(m_pBefehle->FuelleToolBar(fremd, 4711));
    EXPECT_TRUE(fremd.actions().isEmpty());
}

TEST_F(MainFrameBefehleTest, EnabledAndCheckedStatesFollowTheCommandMap)
{
    handler(32785);
    handler(32784);
    handler(32809);
    bauen();
    // Built: a handler enables, none disables (a part not built yet).
    EXPECT_TRUE(aktion(32785)->isEnabled());
    EXPECT_FALSE(aktion(32786)->isEnabled());
    EXPECT_FALSE(aktion(32880)->isEnabled());

    // Update handlers added later take effect when the menu opens.
    m_map.OnUpdateCommandUI(32784, [](CCmdUI& ui) { ui.Enable(false); });
    m_map.OnUpdateCommandUI(32786, [](CCmdUI& ui) { ui.Enable(true); });
    m_map.OnUpdateCommandUI(32809, [](CCmdUI& ui) { ui.SetCheck(1); });
    // Sets nothing: the item follows its command handler.
    m_map.OnUpdateCommandUI(32783, [](CCmdUI&) {});
    handler(32783);
    QMenu* pNavigation = hauptmenue(u"&Navigation"_s);
    ASSERT_TRUE(pNavigation);
    emit pNavigation->aboutToShow();
    EXPECT_TRUE(aktion(32783)->isEnabled());
    EXPECT_FALSE(aktion(32784)->isEnabled());
    EXPECT_TRUE(aktion(32785)->isEnabled());
    EXPECT_TRUE(aktion(32786)->isEnabled());
    // Another menu has not opened yet.
    EXPECT_FALSE(aktion(32809)->isChecked());
    emit hauptmenue(u"&Ansicht"_s)->aboutToShow();
    EXPECT_TRUE(aktion(32809)->isCheckable());
    EXPECT_TRUE(aktion(32809)->isChecked());
    m_map.OnUpdateCommandUI(32809, [](CCmdUI& ui) { ui.SetCheck(0); });
    m_pBefehle->AktualisiereAlle();
    EXPECT_FALSE(aktion(32809)->isChecked());

    // A command whose update handler disables it does not run, even before the next pass;
    // without handler nothing runs; an enabled one runs once.
    m_gelaufen.clear();
    EXPECT_FALSE(m_pBefehle->Ausfuehren(32784));
    EXPECT_FALSE(m_pBefehle->Ausfuehren(32880));
    aktion(32785)->trigger();
    EXPECT_EQ(m_gelaufen, QList<int> { 32785 });
    // The handler goes away: the next trigger finds the item disabled.
    m_map.OnCommand(32785, {});
    EXPECT_FALSE(m_pBefehle->Ausfuehren(32785));
    EXPECT_FALSE(aktion(32785)->isEnabled());
}

TEST_F(MainFrameBefehleTest, ContextMenuListsThePictureViewsItemsInOrder)
{
    handler(32795);
    handler(32794);
    bauen();
    QMenu* pKontext = m_pBefehle->KontextMenue();
    ASSERT_TRUE(pKontext);
    EXPECT_EQ(m_pBefehle->KontextMenue(), pKontext);
    EXPECT_EQ(posten(*pKontext),
        (QList<Posten> { { 32787, u"Bild unter dem Mauszeiger exportieren ..."_s },
            { 32835, u"Bild unter dem Mauszeiger kopieren (Dateicopy) ..."_s },
            { 32860, u"Bild unter dem Mauszeiger als Hintergrundbild"_s },
            { 32790, u"Alle ausgewählten Bilder importieren"_s }, { 0, {} },
            { 32795, u"Alle Bilder markieren\tStrg+M"_s },
            { 32851, u"Die Markierung von allen Bildern entfernen"_s }, { 32850, u"Markierung umdrehen"_s },
            { 32869, u"Nur markierte Bilder anzeigen"_s }, { 32970, u"Alle Bilder wieder anzeigen"_s },
            { 0, {} }, { 32794, u"Alle markierten Bilder löschen ..."_s },
            { 32779, u"Bilder importieren ..."_s }, { 0, {} },
            { 32844, u"Bildeigenschaft des ausgewählten Bildes"_s } }));
    // Same words: the main menu's action. Own words: an item of its own that runs the same
    // command and is enabled by the same rule.
    EXPECT_EQ(pKontext->actions().at(5), aktion(32795));
    QAction* pLoeschen = pKontext->actions().at(11);
    EXPECT_NE(pLoeschen, aktion(32794));
    EXPECT_EQ(aktion(32794)->text(), u"Bilder löschen ..."_s);
    m_map.OnUpdateCommandUI(32794, [](CCmdUI& ui) { ui.Enable(false); });
    emit pKontext->aboutToShow();
    EXPECT_FALSE(pLoeschen->isEnabled());
    m_map.OnUpdateCommandUI(32794, {});
    emit pKontext->aboutToShow();
    ASSERT_TRUE(pLoeschen->isEnabled());
    m_gelaufen.clear();
    pLoeschen->trigger();
    EXPECT_EQ(m_gelaufen, QList<int> { 32794 });
    EXPECT_FALSE(pKontext->actions().at(0)->isEnabled()); // no handler for the picture under the mouse yet
}

TEST_F(MainFrameBefehleTest, PromptAndTipComeFromTheCommandsString)
{
    bauen();
    struct Fall
    {
        int nID;
        QString strPrompt;
        QString strTip;
    };
    const Fall faelle[] = {
        { 32785, u"nächstes Bild anzeigen"_s, u"nächstes Bild (F7)"_s },
        { 32775, u"Einstellen von Parametern"_s, u"Einstellungen"_s },
        { 59392, u"Blendet die Symbolleiste ein oder aus."_s, u"Symbolleiste ein/aus"_s },
        // No string: no prompt, and Qt's own tip from the item's text.
        { 32774, QString(), u"Bild exportieren"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nID);
        ASSERT_TRUE(aktion(f.nID));
        EXPECT_EQ(aktion(f.nID)->statusTip(), f.strPrompt);
        EXPECT_EQ(aktion(f.nID)->toolTip(), f.strTip);
    }
    // A button without image shows the menu text without access key and shortcut.
    EXPECT_EQ(aktion(32841)->iconText(), u"Drucken..."_s);
    EXPECT_EQ(aktion(32785)->iconText(), u"Nächstes Bild"_s);
}

TEST_F(MainFrameBefehleTest, ADisabledItemUnderTheMouseShowsItsPromptAsAnEnabledOneDoes)
{
    handler(32785);
    bauen();
    m_pFenster->statusBar(); // the main window has one from the start
    m_pFenster->show();
    QMenu* pDatei = hauptmenue(u"&Datei"_s);
    QMenu* pNavigation = hauptmenue(u"&Navigation"_s);
    ASSERT_TRUE(pDatei && pNavigation);
    QAction* pAus = aktion(32775); // "Einstellungen ...": no handler, so disabled
    QAction* pAn = aktion(32785);
    ASSERT_TRUE(pAus && pAn);
    const auto fahreUeber = [](QMenu& menu, QAction& a) {
        const QPoint punkt = menu.actionGeometry(&a).center();
        QMouseEvent bewegung(
            QEvent::MouseMove, punkt, menu.mapToGlobal(punkt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &bewegung);
    };

    pDatei->popup(QPoint(10, 10));
    ASSERT_TRUE(pDatei->actions().contains(pAus));
    EXPECT_FALSE(pAus->isEnabled());
    fahreUeber(*pDatei, *pAus);
    EXPECT_EQ(m_pFenster->statusBar()->currentMessage(), u"Einstellen von Parametern"_s);
    pDatei->hide();

    // The enabled item keeps Qt's own way; the filter leaves it alone.
    pNavigation->popup(QPoint(10, 10));
    m_pBefehle->Aktualisiere(*pNavigation);
    ASSERT_TRUE(pAn->isEnabled());
    pNavigation->setActiveAction(pAn);
    EXPECT_EQ(m_pFenster->statusBar()->currentMessage(), u"nächstes Bild anzeigen"_s);
    pNavigation->hide();
}

TEST_F(MainFrameBefehleTest, ResourcesAreRegisteredOnceAndRebuiltFromTheRegistry)
{
    CMainFrameBefehle::RegisterRessourcen();
    const std::optional<QList<MENU_EINTRAG>> original = CBarResources::Menu(Res::IDR_KONTEXTMENUE);
    ASSERT_TRUE(original);
    ASSERT_TRUE(CBarResources::ToolBar(Res::IDR_TOOLBAR2));
    // A replacement survives a second registration and is what the next window builds.
    CBarResources::RegisterMenu(
        Res::IDR_KONTEXTMENUE, { MENU_EINTRAG { 0, {}, { MENU_EINTRAG { 32850, u"Umdrehen"_s, {} } } } });
    CMainFrameBefehle::RegisterRessourcen();
    bauen();
    EXPECT_EQ(posten(*m_pBefehle->KontextMenue()), (QList<Posten> { { 32850, u"Umdrehen"_s } }));
    CBarResources::RegisterMenu(Res::IDR_KONTEXTMENUE, *original);
}

TEST_F(MainFrameBefehleTest, WindowWithMenuBarAndToolBarsIsSaved)
{
    handler(32880);
    handler(32775);
    bauen();
    m_pFenster->setCentralWidget(new QWidget);
    m_pFenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFenster.get()));
    EXPECT_TRUE(SaveScreenshot(*m_pFenster, u"hauptmenue"_s));
}

} // namespace
