#pragma once
// A bar of the main window that holds a row of controls (the database bar; the zoom bar
// derives from it).
//
// The bar is a QToolBar holding one content widget; the deriving bar builds its controls
// into content(), each named ctl_<id> after its command or control number. Whenever the bar
// is shown, every such control without a tool tip of its own gets the tip part of string
// <id> (ui/frame/BarResources); UpdateToolTips does the same at once, for controls added later.
// HitTest answers the context-help query. GUI thread only; the main window owns the bar.

#include <QtWidgets/QToolBar>

class CMyDialogBar : public QToolBar
{
    Q_OBJECT

public:
    /// `nID` is the bar's own control number (object name ctl_<nID>); 0 = none.
    explicit CMyDialogBar(QWidget* parent = nullptr, unsigned nID = 0);
    ~CMyDialogBar() override;

    /// The widget the controls live in.
    QWidget* content() const { return m_pInhalt; }

    /// Gives every control ctl_<id> in the content that has no tool tip the tip of string <id>.
    void UpdateToolTips();

    /// Context help for `punkt` (bar coordinates): a control ctl_<id> under the point gives
    /// id + 0x10000 (help on the command), otherwise the bar's own id + 0x50000 (help on the
    /// bar), or 0 when the bar has no id.
    unsigned HitTest(const QPoint& punkt) const;

    /// Control number of `widget` from its object name ctl_<id>; 0 when it has none.
    static unsigned ControlId(const QWidget* widget);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_pInhalt = nullptr; // child of the bar
    unsigned m_nID = 0;
};
