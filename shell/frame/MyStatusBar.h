#pragma once
// CMyStatusBar: the main window's status bar. Left to right: pane 0 (the status text, takes the
// room that is left), 144 (picture count, or "done/total" while a long operation runs), 146
// (selected pictures), 145 (size and 148 number of the picture under the mouse), 147 (a colour
// swatch: red read-only, green writable, the button face without a database), 269 (the
// database kind "L", "K" or "V") and 451 (empty). Each numbered pane is a label named
// "ctl_<id>" with the initial text and the tool tip of its string; the widths are minimums, so a
// longer count still shows.
//
// The progress bar lies inside the bar, between the label shown in pane 0 and pane 144: from
// the label's width + 10 pixels to 10 pixels before pane 144. A label that leaves less than 20
// pixels for the bar is not shown and the bar starts at the left edge. Only one bar exists; a
// new start replaces a running one. The bar follows when the window is resized.
//
// GUI thread only; owned by the main window.

#include <QtWidgets/QStatusBar>

#include <array>

class QLabel;
class QProgressBar;

class CMyStatusBar : public QStatusBar
{
public:
    /// The panes, left to right; 0 is the text pane.
    static constexpr std::array<int, 8> PANE_IDS = { 0, 144, 146, 145, 148, 147, 269, 451 };

    /// States of the read-only swatch.
    enum ReadOnly { KEINE_DATENBANK = -1, SCHREIBBAR = 0, SCHREIBGESCHUETZT = 1 };

    explicit CMyStatusBar(QWidget* parent = nullptr);
    ~CMyStatusBar() override;

    /// The label of pane `nID`; null for the swatch 147 and unknown ids.
    QLabel* Pane(int nID) const;
    void SetPaneText(int nID, const QString& strText);
    QString GetPaneText(int nID) const;

    void SetReadOnlyStatus(int nStatus);
    int GetReadOnlyStatus() const { return m_nReadOnly; }
    /// The swatch's widget (pane 147).
    QWidget* ReadOnlyPane() const { return m_pReadOnly; }

    // ---- progress ----

    /// Starts a bar with the range 0..`nMax` and `strLabel` in pane 0 (see above).
    void FortschrittStart(int nMax, const QString& strLabel);
    /// Moves a running bar; ignored without one.
    void FortschrittPos(int nPos);
    /// Removes the bar and empties pane 0 (also without a bar).
    void FortschrittEnde();
    /// The running bar, or null.
    QProgressBar* FortschrittsBalken() const { return m_pBalken; }
    /// True when the running bar's label is shown in pane 0.
    bool IsLabelSichtbar() const { return m_bLabelSichtbar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class ReadOnlyFeld;

    /// Places the bar beside m_strLabel; true when the label leaves room for it.
    bool PlatziereBalken();

    std::array<QLabel*, PANE_IDS.size()> m_panes {};
    QWidget* m_pReadOnly = nullptr; ///< a ReadOnlyFeld
    int m_nReadOnly = KEINE_DATENBANK;
    QProgressBar* m_pBalken = nullptr;
    QString m_strLabel;
    bool m_bLabelSichtbar = false;
};
