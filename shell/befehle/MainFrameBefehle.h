#pragma once
// CMainFrameBefehle: the commands of the main window as data, and the actions, menus and tool
// bars built from that data for one window.
//
// The data: the main menu (resource 128), the
// picture view's context menu (137), the accelerator table (128) and the
// button lists of tool bars 1 (128) and 2 (262). RegisterRessourcen hands menus and tool bars
// to CBarResources once per process; the builder reads them back from there, so a test that
// registers its own resource sees it built.
//
// The builder makes one QAction per command id (object name "cmd_<id>"), owned by the window
// and added to it, so its shortcuts work wherever the focus is inside the window. Text and
// shortcut text come from the menu; shortcuts from the accelerator table; status tip and tool
// tip from the command's string ("prompt\ntip"); the commands of the tool bars carry their
// picture from CBefehlsSymbole. Triggering an action routes its id through
// the window's CCommandMap; an action is enabled only while the map has a handler for its id
// (or its update handler enables it), so commands of parts not built yet stay visible but
// disabled. The update pass (a menu opening, the window's idle timer for the tool bars) runs
// the map's update handlers through CCmdUI.
//
// Commands whose handlers live elsewhere (printer set-up 57606, the recent databases
// 57616-57631, the about box 57664, exit 57665) are in the data all the same; the window puts
// their handlers into the map. The recent-databases sub-menu holds the placeholder 57616 until
// the window fills it (ZuletztMenue).
//
// GUI thread only. The object is a child of the window; the map must outlive it.

#include "ui/frame/BarResources.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtGui/QKeySequence>

class CCommandMap;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

/// One key of the accelerator table and the command it sends.
struct AKZELERATOR
{
    QKeySequence taste;
    unsigned nID = 0;
};

class CMainFrameBefehle : public QObject
{
public:
    // ---- the data ----

    /// The main menu as it is stored.
    static QList<MENU_EINTRAG> Hauptmenue();
    /// The first popup of the picture view's context menu.
    static QList<MENU_EINTRAG> Kontextmenue();
    /// The accelerator table, in table order.
    static QList<AKZELERATOR> Akzeleratoren();
    /// The buttons of tool bar 1 (128) or 2 (262) in order, 0 for a separator; empty for
    /// another number.
    static QList<unsigned> ToolBarBefehle(unsigned nIDToolBar);
    /// The commands the window takes out of the main menu: no tool bar, accelerator or other
    /// window sends them. None at present; both red-eye tools stay offered.
    static bool IstEntfernt(unsigned nID);

    /// Registers menus 128 and 137 and tool bars 128 and 262 with CBarResources. The first
    /// call in a process does it; later calls leave the registry alone (a test's replacement
    /// stays).
    static void RegisterRessourcen();

    // ---- the actions of one window ----

    /// Builds the actions of every command for `fenster`, which owns this object; `map` is the
    /// window's command routing and must outlive the object.
    CMainFrameBefehle(QWidget& fenster, const CCommandMap& map);
    ~CMainFrameBefehle() override;

    /// The action of command `nID`; null for an id the window has no action for.
    QAction* Aktion(unsigned nID) const;
    /// Every action, in order of their ids.
    QList<QAction*> Aktionen() const;

    /// Fills `bar` with the main menu (without the removed commands). Each drop-down menu runs the
    /// update pass when it opens.
    void FuelleMenueleiste(QMenuBar& bar);
    /// The sub-menu that holds the recent databases (57616 as placeholder) after
    /// FuelleMenueleiste; null before.
    QMenu* ZuletztMenue() const { return m_pZuletzt; }

    /// The picture view's context menu, made on first use and owned by the window. Items whose
    /// text equals the main menu's share its action; the others have their own action (object
    /// name "ctx_<id>") with the same routing, prompt and enabled state.
    QMenu* KontextMenue();

    /// Appends the buttons of tool bar `nIDToolBar` (128 or 262) to `bar`: the commands'
    /// actions and the separators. False when the tool bar is not registered.
    bool FuelleToolBar(QToolBar& bar, unsigned nIDToolBar);

    /// The update pass over the items of `menu` (not its sub-menus, which run their own).
    void Aktualisiere(QMenu& menu);
    /// The update pass over the buttons of `bar` (the idle timer of the tool bars).
    void Aktualisiere(QToolBar& bar);
    /// The update pass over every action.
    void AktualisiereAlle();
    /// The update pass over the actions that carry keys: Qt sends a key only to an enabled
    /// action, so their state must follow the program even while no menu opens.
    void AktualisiereTasten();

    /// Runs command `nID` as a menu item, button or key would: first its update handler, and
    /// only when that leaves the action enabled the command handler. False when nothing ran.
    bool Ausfuehren(unsigned nID);

protected:
    /// Qt highlights no disabled menu item, so it shows no prompt for one; a user still wants
    /// to read what the item would do. The filter on every menu shows it when the mouse rests
    /// on such an item.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* NeueAktion(unsigned nID, const QString& strText);
    void ZeigePrompt(QAction* pAktion);
    void BaueMenue(QMenu& menu, const QList<MENU_EINTRAG>& eintraege);
    void AktualisiereAktion(QAction& aktion);
    void Aktualisiere(const QList<QAction*>& aktionen);

    QWidget& m_fenster;
    const CCommandMap& m_map;
    QHash<unsigned, QAction*> m_aktionen;
    /// The actions with keys, in no particular order.
    QList<QAction*> m_tastenAktionen;
    QMenu* m_pZuletzt = nullptr;
    QMenu* m_pKontext = nullptr;
    /// The disabled item whose prompt was shown last (not dereferenced).
    const QAction* m_pPromptAktion = nullptr;
};
