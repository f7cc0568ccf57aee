#pragma once
// The tool bar of a window that is not a main window (ui/frame/ModelessMain): flat buttons, each a
// QAction carrying its command id (QAction::data), with tool tips and fly-by prompts.
//
// The bar is filled from a registered tool-bar resource (ui/frame/BarResources). It does not run
// commands itself: its owner connects QToolBar::actionTriggered (or commandTriggered) to its
// command map, and its idle update calls OnUpdateCmdUI with that map. Hovering a button
// reports the command (promptRequested) so the owner can show its prompt; leaving the bar
// reports promptEnded. Object name ctl_59392. Lives as a child of its window, GUI thread only.

#include <QtWidgets/QToolBar>

class CCommandMap;

class CDlgToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CDlgToolBar(QWidget* parent = nullptr);
    ~CDlgToolBar() override;

    /// Replaces the buttons by those of tool-bar resource `nIDResource`; false (and the bar
    /// left empty) when no such resource is registered.
    bool LoadToolBar(unsigned nIDResource);

    /// Number of buttons and separators.
    int GetCount() const;
    /// Index of the first button of `nID`, -1 when there is none.
    int CommandToIndex(unsigned nID) const;
    /// Command id of entry `nIndex` (0 for a separator or a bad index).
    unsigned GetItemID(int nIndex) const;
    /// The button action of `nID` (null when there is none).
    QAction* ActionFor(unsigned nID) const;

    /// Runs the update handlers of `target` for every button; buttons without an update
    /// handler are enabled by whether `target` handles the command when
    /// `bDisableIfNoHndler` is set. Does nothing while the bar is hidden.
    void OnUpdateCmdUI(const CCommandMap& target, bool bDisableIfNoHndler);

signals:
    /// A button of `nID` was triggered.
    void commandTriggered(unsigned nID);
    /// The mouse is over the button of `nID`.
    void promptRequested(unsigned nID);
    /// The mouse left the bar.
    void promptEnded();

protected:
    void leaveEvent(QEvent* event) override;
};
