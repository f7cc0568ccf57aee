#pragma once
// Base of the program's modeless windows (the picture window, the film player, the extended
// picture data, ...): windows that a main frame or another owner keeps as members, made on
// first use and destroyed when closed, while the object stays.
//
// Ownership and lifetime. The object is a QObject owned by its owner and lives as long as it.
// Create builds a top-level window (a QDialog with the owner's window as parent, deleted when
// it closes) holding, from top to bottom, an optional QMenuBar, an optional tool bar
// (CDlgToolBar, ctl_59392), the content widget with the dialog's controls and an optional
// status bar (CDlgStatusBar, ctl_59393). Closing the window (OK, Cancel, Esc, the title bar's
// close) destroys it with its controls, bars and menu; the next Create builds everything
// again. Pointers a deriving dialog keeps to its controls are valid only while the window
// exists. A second Create while the window exists only shows and raises it. The dialog's
// buttons connect to GetWindow()'s accept and reject, which come here as OnOK and OnCancel.
// OnDestroy runs whenever the window goes, also when its parent window is deleted first;
// destroying the object deletes an open window without OnDestroy (the deriving part is gone
// by then), so a dialog that saves state in OnDestroy calls DestroyWindow in its destructor.
//
// Building. OnInitDialog (called by Create) lets the deriving dialog build its controls into
// content() through OnCreateControls, then makes the menu bar, status bar and tool bar. The
// content keeps the size the dialog gave it (content()->resize(...); without one, the size
// hint of its layout, or else the rectangle of its children); the window is taller by the
// bars. Deriving dialogs extend OnInitDialog (base first) to fill their controls.
//
// Bars. The tool bar and menu come from resources registered in ui/frame/BarResources under the
// numbers given to Create; a number nobody registered leaves the window without that bar or
// menu. The status bar's panes come from the indicator array given to Create, which is
// copied (the caller's array may change or go away afterwards). Commands 59392 and 59393
// hide or show the tool bar and the status bar (check mark = visible); the content always
// fills the room between the visible bars, so a bar shown again is back in its place.
//
// Commands. Each window has its own command map (Commands(), kept by the object across
// windows, filled once by the deriving dialog's constructor); menu items and tool-bar
// buttons are QActions carrying the command id. When a menu opens, the update handlers of
// its items run: items without an update handler are enabled exactly when they have a
// command handler (ids from 0xF000 up, the framework's own, keep their state); a sub-menu
// entry takes the state of its first item. An idle timer (and OnIdleUpdateCmdUI, which the
// main frame calls from its own idle update) runs the handlers of the tool-bar buttons,
// disabling those without a handler, and of the status panes.
//
// Prompts. Hovering a menu item or a tool button shows the prompt of the command's string
// (the text before its first line feed) in status pane 0; a closed menu or leaving the tool
// bar brings back the idle prompt (string 57345). Tool tips of buttons and panes are the
// text after the line feed. The lock-key panes 59137-59139 show their text while the key's
// lock is on (ui/frame/LockKeys), and stay blank where that cannot be read.
//
// GUI thread only.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QIcon>

#include "ui/frame/CommandMap.h"

class CDlgStatusBar;
class CDlgToolBar;
class QAction;
struct MENU_EINTRAG;
class QDialog;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;

class CModelessMain : public QObject
{
    Q_OBJECT

public:
    /// How often the idle update of the bars runs while the window is shown.
    static constexpr int kIdleIntervallMs = 250;

    explicit CModelessMain(QObject* owner = nullptr);
    ~CModelessMain() override;

    /// Makes the window of dialog `nIDTemplate` (object name dlg_<nIDTemplate>, window icon
    /// from the icon resource of that number if there is one) with `nIndicators` status panes
    /// from `pIndicators` (copied; none when null or 0), tool bar `nIDToolBar` and menu
    /// `nIDMenu` (0 = none), as a top-level window over `pParent`, and shows it centred on
    /// `pParent`. True when the window exists afterwards (also when it existed already: then
    /// it is only shown and raised).
    bool Create(unsigned nIDTemplate, const unsigned* pIndicators = nullptr, int nIndicators = 0,
        unsigned nIDToolBar = 0, unsigned nIDMenu = 0, QWidget* pParent = nullptr);

    /// Destroys the window (nothing when there is none); the object stays.
    void DestroyWindow();

    /// The window, null while there is none.
    QDialog* GetWindow() const;
    /// The widget the dialog's controls live in; null while there is no window.
    QWidget* content() const;
    CDlgStatusBar* GetStatusBar() const;
    CDlgToolBar* GetToolBar() const;
    QMenuBar* GetMenuBar() const;

    /// The copied status-bar indicators.
    const QList<unsigned>& Indicators() const { return m_indicators; }

    /// The window's area between the visible tool bar and status bar and below the menu bar,
    /// in the window's coordinates; empty while there is no window.
    virtual QRect GetClientRectOhneBars() const;

    /// The window's command routing.
    CCommandMap& Commands() { return m_befehle; }
    /// Runs the command `nID` of this window; false when it has no handler.
    bool OnCmdMsg(unsigned nID);

    /// The idle update of the bars (tool-bar buttons without a handler are disabled, status
    /// panes follow their handlers). Does nothing while the window is not shown.
    void OnIdleUpdateCmdUI();

    /// Shows the prompt of command `nID` in status pane 0 when `nID` is not 0 and has a string;
    /// remembers `nID` as tracked and shown either way. Returns the id shown before.
    unsigned SetMessageString(unsigned nID);
    /// Gives command `nID` a prompt and tip of this window's own ("prompt\ntip"), in place of the
    /// string table's text that another window shares for the same command. Call before Create.
    void SetzeBefehlsText(unsigned nID, const QString& strPromptUndTip);
    /// The prompt and the tip of command `nID` as this window shows them.
    QString BefehlsPrompt(unsigned nID) const;
    QString BefehlsTip(unsigned nID) const;
    /// The command whose prompt is tracked (menu item under the mouse) and the one shown.
    unsigned TrackedId() const { return m_nIDTracking; }
    unsigned LastMessageId() const { return m_nIDLastMessage; }

protected:
    /// Runs while Create builds the window: OnCreateControls, then the menu bar, status bar
    /// and tool bar, makes room for them, sets the icon and centres the window. True.
    virtual bool OnInitDialog();
    /// The deriving dialog's controls, built into `inhalt` (default: none).
    virtual void OnCreateControls(QWidget& inhalt);
    /// Takes the controls' values (true) or fills them (false); false when a value is not
    /// acceptable. The default has nothing to exchange.
    virtual bool UpdateData(bool bSaveAndValidate = true);
    /// OK: UpdateData(true), and on success the window is destroyed.
    virtual void OnOK();
    /// Cancel, Esc: the window is destroyed.
    virtual void OnCancel();
    /// The title bar's close button: like Cancel.
    virtual void OnClose();
    /// Runs while the window goes, its controls still there: deletes the bars and the menu.
    /// Deriving dialogs extend it (base last) to save what they must.
    virtual void OnDestroy();

    virtual bool CreateStatusBar();
    virtual void DestroyStatusBar();
    virtual bool CreateToolBar();
    virtual void DestroyToolBar();
    virtual bool CreateMenuBar();
    virtual void DestroyMenuBar();

    /// Lays out menu bar, bars and content over the window's area.
    void RepositionBars();

    /// Commands 59392 and 59393 and their update (check mark = bar visible; disabled
    /// when there is no such bar).
    void OnViewToolBar();
    void OnViewStatusBar();

    /// The update of an opening menu.
    void OnInitMenuPopup(QMenu& menu);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Fenster;

    void baueMenue(QMenu& menu, const QList<MENU_EINTRAG>& eintraege);
    void menueGeschlossen();
    void fensterWeg(Fenster& fenster);
    void menueAuswahl(QAction* action);
    QSize vorlagenGroesse() const;
    int menueHoehe(int breite) const;
    QRect freieFlaeche() const;

    // Set by Create, kept while the object lives.
    unsigned m_nIDTemplate = 0;
    QIcon m_icon;
    QList<unsigned> m_indicators; // copied from the caller's array
    unsigned m_nIDToolBar = 0;
    unsigned m_nIDMenu = 0;

    unsigned m_nIDTracking = 0;
    unsigned m_nIDLastMessage = 0;
    QHash<unsigned, QString> m_eigeneTexte; ///< this window's own prompts and tips

    CCommandMap m_befehle;
    QTimer* m_pIdleTimer = nullptr; // child of this object

    // The window and its parts: all owned by the window and gone with it.
    QPointer<Fenster> m_pFenster;
    QPointer<QWidget> m_pInhalt;
    QPointer<CDlgStatusBar> m_pStatusBar;
    QPointer<CDlgToolBar> m_pToolBar;
    QPointer<QMenuBar> m_pMenuBar;
};
