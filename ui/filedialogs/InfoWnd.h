#pragma once
// CInfoWnd: a tool-tip-like popup that follows the mouse inside an area of its owner and
// goes away when the mouse leaves that area (the picture open dialog shows a preview's
// path and size with it).
//
// The popup is a frameless tool-tip window that never takes focus or input. While it is
// shown, Show changes nothing and the owner updates the text (and with it size and
// position) by SetText. A 250 ms timer checks the cursor and closes the popup once the
// cursor is outside the area. The object lives as a member of its owner. GUI thread only.

#include <QtCore/QBasicTimer>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <functional>

class CInfoWnd : public QWidget
{
public:
    /// Where the cursor is, in global coordinates; replaceable for tests.
    using CursorQuelle = std::function<QPoint()>;

    static constexpr int kXOffset = 0; ///< from the cursor to the popup's top-left corner
    static constexpr int kYOffset = 20;
    static constexpr int kRandX = 3; ///< text inset, left and right
    static constexpr int kRandY = 2; ///< text inset, top and bottom
    static constexpr int kTimerMs = 250;

    CInfoWnd();
    ~CInfoWnd() override;

    /// Shows the popup over `area` (in `owner`'s coordinates) with `text`. True when it is
    /// shown afterwards; when it is already shown nothing changes (true as well). False for
    /// a null owner.
    bool Show(QWidget* owner, const QRect& area, const QString& text);
    /// Stores the text, sizes the popup to it (margins 3 and 2 pixels; 0 x 0 for an empty
    /// text, which keeps the popup open) and moves it to the cursor plus the offsets.
    void SetText(const QString& text);
    /// Closes the popup (also done by the timer and with the owner).
    void Schliessen();

    bool IsShown() const { return m_bAktiv; }
    const QString& Text() const { return m_strText; }
    /// The size the text asks for (0 x 0 for an empty text).
    QSize TextGroesse() const { return m_groesse; }

    void SetCursorQuelle(CursorQuelle quelle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPointer<QWidget> m_pOwner;
    QRect m_area;
    QString m_strText;
    QSize m_groesse;
    QBasicTimer m_timer;
    CursorQuelle m_cursor;
    bool m_bAktiv = false;
};
