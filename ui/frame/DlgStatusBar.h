#pragma once
// The status bar of a window that is not a main window (ui/frame/ModelessMain): a row of panes
// given by an array of indicator ids, as the program's frame windows have it.
//
// Pane 0 (usually indicator 0) stretches and shows the command prompts; every other pane
// shows the text of its indicator's string (the prompt part), is as wide as that text, and
// has the string's tip part as its tool tip. An update handler may switch a pane off (its
// text blank, its width kept) or give it another text; the lock-key panes work that way.
// Object name ctl_59393; pane i is a QLabel named "pane_<i>". Lives as a child of its window,
// GUI thread only.

#include <QtCore/QList>
#include <QtWidgets/QStatusBar>

class CCommandMap;
class QLabel;

class CDlgStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit CDlgStatusBar(QWidget* parent = nullptr);
    ~CDlgStatusBar() override;

    /// Replaces the panes by one per id of `indicators` (the list is copied). False for an
    /// empty list.
    bool SetIndicators(const QList<unsigned>& indicators);

    int GetCount() const { return int(m_panes.size()); }
    /// Indicator id of pane `nIndex` (0 for a bad index).
    unsigned GetItemID(int nIndex) const;
    /// The first pane of indicator `nID`, -1 when there is none.
    int CommandToIndex(unsigned nID) const;

    /// The text pane `nIndex` holds (shown while the pane is on).
    QString GetPaneText(int nIndex) const;
    void SetPaneText(int nIndex, const QString& strText);
    /// A pane that is off shows no text.
    void SetPaneOn(int nIndex, bool bOn);
    bool IsPaneOn(int nIndex) const;
    /// The pane's widget (null for a bad index).
    QLabel* PaneLabel(int nIndex) const;

    /// Runs the update handlers of `target` for every pane with a non-zero id. A pane keeps
    /// its state when there is no handler (panes are never switched off for that).
    void OnUpdateCmdUI(const CCommandMap& target);

private:
    struct Pane
    {
        unsigned nID = 0;
        QString strText;
        bool bOn = true;
        QLabel* pLabel = nullptr; // child of the bar
    };

    void zeige(const Pane& pane);

    QList<Pane> m_panes;
};
