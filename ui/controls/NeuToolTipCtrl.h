#pragma once
// The tool tips a dialog adds by hand: for whole controls (a text, or a string number of the
// program's string table) and for rectangles inside a widget (parts of a picture, cells of a
// painted grid). Tips of whole controls are the controls' own Qt tool tips; rectangle tips
// are shown by an event filter on their owner widget, which answers the owner's tool-tip
// events inside its rectangles and leaves all others to the owner.
//
// The object is the dialog's (a QObject child of it) and keeps no widget alive: a tool whose
// widget is destroyed is forgotten. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>

class QWidget;

class CNeuToolTipCtrl : public QObject
{
    Q_OBJECT

public:
    explicit CNeuToolTipCtrl(QObject* parent = nullptr);
    ~CNeuToolTipCtrl() override;

    /// Gives `window` the tip `text`. False for no window.
    bool AddWindowTool(QWidget* window, const QString& text);
    /// The same with the text of string `stringId`; false also when the table lacks it.
    bool AddWindowTool(QWidget* window, int stringId);
    /// A tip `text` for `rect` (in `owner`'s coordinates); a second tool of the same owner
    /// and id replaces the first. False for no owner or an empty rectangle.
    bool AddRectTool(QWidget* owner, int toolId, const QRect& rect, const QString& text);
    /// AddWindowTool for the control "ctl_<controlId>" among `dialog`'s children with the
    /// text of string `stringId`; false when there is no such control.
    bool AddDlgItemTool(QWidget* dialog, int controlId, int stringId);

    /// The rectangle tip of `owner` at `pos`; empty when none covers it (the first added wins
    /// where rectangles overlap).
    QString RectToolText(const QWidget* owner, const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RectTool
    {
        QPointer<QWidget> owner;
        int id = 0;
        QRect rect;
        QString text;
    };

    const RectTool* Treffer(const QWidget* owner, const QPoint& pos) const;

    QList<RectTool> m_rectTools;
};
