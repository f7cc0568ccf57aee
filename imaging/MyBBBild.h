#pragma once
// The preview pane of the editing dialogs: one section of a picture, scaled into the pane, with
// an optional selection tracker over it. Every editing dialog has two, the source picture and the
// edited copy side by side (controls 1123 and 1124).
//
// The pane owns no picture: the dialog keeps the QImage alive as long as it is set, and sets
// another (or none) before freeing it. GUI thread only.

#include "imaging/MyRectTracker.h"

#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

class QImage;

class CMyBBBild : public QWidget
{
    Q_OBJECT

public:
    explicit CMyBBBild(QWidget* parent = nullptr);

    /// Puts a new pane in place of the dialog's placeholder control `statik`: same parent, object
    /// name (`ctl_1123`, `ctl_1124`), geometry and place in a layout. The placeholder is deleted.
    static CMyBBBild* Subclass(QWidget* statik);

    /// Shows `section` (picture pixels, Windows edges) of `bild` (not owned; null shows plain
    /// grey). A section reaching past the picture's right or bottom edge moves back inside
    /// without changing its size (a section larger than the picture starts at 0). Repaints at once.
    void SetBild(const QImage* bild, const CRect& section);
    const QImage* GetBild() const { return m_pBild; }
    CRect GetSection() const { return m_rectSection; }

    /// Sets the selection: a rectangle under 2 pixels wide or high clears it. Otherwise the
    /// rectangle is clipped to the pane shrunk by 3 pixels, the style set, the bounds set to
    /// `bounds` or (null) that shrunk pane, and ratio and notify object stored.
    void SetTracker(int left, int top, int right, int bottom, unsigned style, QObject* notify, int ratioX,
        int ratioY, const CRect* bounds = nullptr);
    /// Empties the selection: rectangle empty, style 0, no notify object; bounds and ratio stay.
    void ClearTracker();
    /// Starts dragging the selection when `pointInParent` (the parent's coordinates) hits it;
    /// false when there is no selection or the point hits nothing.
    bool TrackSelection(QPoint pointInParent);
    /// Sets the size cursor for `point` (the pane's coordinates) over a selection; false when
    /// there is none or the point hits nothing.
    bool SetTrackerCursor(QPoint point);

    /// The outline of a selection region drawn over the picture with a 1-pixel pen in `farbe`
    /// (pane coordinates); an empty path shows none.
    void SetBereich(const QPainterPath& pfad, QColor farbe);
    const QPainterPath& GetBereich() const { return m_bereich; }

    CMyRectTracker& Tracker() { return m_tracker; }
    const CMyRectTracker& Tracker() const { return m_tracker; }

    /// The pane's background, ARGB.
    static constexpr unsigned kHintergrund = 0xFF808080u;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* m_pBild = nullptr;
    CRect m_rectSection;
    CMyRectTracker m_tracker;
    QPainterPath m_bereich;
    QColor m_bereichFarbe;
};
