#pragma once
// A push button drawn in colours of its own choosing: text and face colours for the
// normal, pushed and disabled states, the four colours of the 3-D border, and optional
// face pictures that replace the face colour. In the flat look the button shows no
// border until the mouse is over it.
//
// Hover: with the flat look, the first mouse move inside the button sets "hovering" and
// starts a 100 ms timer; each tick asks where the cursor is and clears hovering once it
// has left the button (a leave event clears it at once). The cursor position comes from
// a replaceable source, since the offscreen platform of the tests has no real cursor.
//
// Everything runs on the GUI thread; the timer is the button's child.

#include "platform/values/ColorRef.h"

#include <QtCore/QPoint>
#include <QtGui/QImage>
#include <QtWidgets/QPushButton>
#include <functional>

class QTimer;

class CColorButton : public QPushButton
{
    Q_OBJECT

public:
    /// Interval of the hover check in milliseconds.
    static constexpr int kHoverInterval = 100;

    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    /// Text and face colour.
    void SetColors(ColorRef text, ColorRef face);
    /// Text, face and disabled face colour.
    void SetColors(ColorRef text, ColorRef face, ColorRef disabledFace);
    /// Text, face, disabled face and the four border colours.
    void SetColors(ColorRef text, ColorRef face, ColorRef disabledFace, ColorRef light, ColorRef highlight,
        ColorRef shadow, ColorRef darkShadow);
    /// The text colour alone.
    void SetTextColor(ColorRef text);
    /// Text and face colour while the button is pushed.
    void SetPushedColors(ColorRef text, ColorRef face);
    /// Text colour and the face pictures of the normal, pushed and disabled states, read
    /// from picture files; an empty or unreadable path leaves that state to its face
    /// colour. False when a given path could not be read.
    bool SetColors(
        ColorRef text, const QString& normalFile, const QString& pushedFile, const QString& disabledFile);
    /// Back to the system colours of the palette; face pictures stay.
    void SetSystemColors();
    /// The flat look (no border unless hovered).
    void SetFlat(bool flat);
    /// Whether a focused button shows its focus rectangle and the black outer frame.
    void SetFocusRect(bool wanted);

    ColorRef TextColor() const { return m_text; }
    ColorRef TextColorPushed() const { return m_textPushed; }
    ColorRef FaceColor() const { return m_face; }
    ColorRef FaceColorDisabled() const { return m_faceDisabled; }
    ColorRef LightColor() const { return m_light; }
    ColorRef HighlightColor() const { return m_highlight; }
    ColorRef ShadowColor() const { return m_shadow; }
    ColorRef DarkShadowColor() const { return m_darkShadow; }
    ColorRef FaceColorPushed() const { return m_facePushed; }
    bool IsFlat() const { return m_bFlat; }
    bool IsHovering() const { return m_bHovering; }
    bool WantsFocusRect() const { return m_bFocusRect; }
    const QTimer* HoverTimer() const { return m_pHoverTimer; }

    /// The dotted focus rectangle along the inside of `rect`: every other pixel of its
    /// edge in the inverse of `face`, the look of the inverted dots on that face.
    static void DrawFocusRect(QPainter& painter, const QRect& rect, ColorRef face);

    /// One tick of the hover timer: clears hovering when the cursor is outside the button.
    void CheckHover();
    /// Where the cursor is on the screen; empty: QCursor::pos().
    void SetCursorSource(std::function<QPoint()> source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void MausBei(const QPoint& lokal);
    void BeendeHover();
    QPoint CursorPos() const;

    ColorRef m_text;
    ColorRef m_textPushed;
    ColorRef m_face;
    ColorRef m_faceDisabled;
    ColorRef m_light;
    ColorRef m_highlight;
    ColorRef m_shadow;
    ColorRef m_darkShadow;
    ColorRef m_facePushed;
    QImage m_bildNormal;
    QImage m_bildPushed;
    QImage m_bildDisabled;
    bool m_bFlat = false;
    bool m_bHovering = false;
    bool m_bFocusRect = true;
    QTimer* m_pHoverTimer = nullptr;
    std::function<QPoint()> m_cursorSource;
};
