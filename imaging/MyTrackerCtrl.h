#pragma once
// The crop and size control of the size dialog: shows a picture at a display size with the
// dialog's scroll bars, lets the user draw, move and size a crop rectangle (optionally at a fixed
// ratio), pans the picture while the rectangle is moved with Shift held, and paints from one
// cached rendering, so a drag over an unchanged view only copies pixels.
//
// The control owns no picture: the dialog keeps the QImage alive and its pixels in place as long as
// it is set, and calls SetBitmap again after replacing or changing it (at 1:1 the cached rendering
// shares the picture's memory). It does not own the scroll bars either. GUI thread only.
//
// Rendering: the picture part under the client rectangle is scaled by nearest neighbour
// (CUtilBitmap::ScaleNearest, so zoomed pixels are hard blocks, aligned to whole zoom steps) into
// a QPixmap of the client's size, keyed on the source and client rectangles. Scrolling, a new
// display size or a resize renders once more; everything else draws the pixmap 1:1.

#include "imaging/MyRectTracker1.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QAbstractSlider;
class QImage;

class CMyTrackerCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CMyTrackerCtrl(QWidget* parent = nullptr);

    /// Puts a new control in place of the dialog's placeholder `statik` (same parent, object name,
    /// geometry, place in a layout), reads the home rectangle and binds the tracker. The
    /// placeholder is deleted.
    static CMyTrackerCtrl* Subclass(QWidget* statik);

    /// Re-reads the home rectangle (after the dialog moved the control on a resize).
    void UpdateHomeRect();
    /// The dialog's scroll bars; either may be null (reads as position 0). Not owned.
    void SetScrollBars(QAbstractSlider* vScroll, QAbstractSlider* hScroll);
    /// Shows `image` (not owned) at `displayCx` x `displayCy` control pixels and fits the window
    /// to it; null only repaints. The cached rendering is dropped either way.
    void SetBitmap(const QImage* image, int displayCx, int displayCy);
    /// Ratio width:height of the crop rectangle; y = 0 switches the ratio off.
    void SetRatio(int x, int y);
    void SetTrackerStyle(bool noResize, bool outside);
    /// The crop rectangle the user sees, in control coordinates; empty when there is none.
    CRect GetTrackerRect() const;
    /// Sets the crop rectangle (control coordinates) and repaints; false (and no rectangle) when it
    /// is below the minimum size or reaches beyond the shown picture.
    bool SetTrackerRect(const CRect& rect);
    int GetHScrollPos() const;
    int GetVScrollPos() const;
    void SetHScrollPos(int pos);
    void SetVScrollPos(int pos);

    /// A left-button press at `pointInParent` (the parent's coordinates): outside the rectangle a
    /// new one is drawn, on it the rectangle is moved or sized.
    void OnLButtonDown(QPoint pointInParent);
    /// Sets the size cursor when `pointInParent` lies in the control and hits the rectangle.
    bool OnSetCursor(QPoint pointInParent);

    /// Renderings made since construction (cache misses), for tests and benchmarks.
    int RenderCount() const { return m_nRenderCount; }

    // The state the crop tracker works with.
    CRect m_rectHome;
    CMyRectTracker1 m_tracker;
    const QImage* m_pImage = nullptr;
    int m_nDisplayCx = 0;
    int m_nDisplayCy = 0;
    CRect m_rectPicture;

signals:
    /// To the dialog, sent (direct connection): 1 the rectangle was moved, 2 a rectangle was drawn
    /// or sized. The receiver runs before the drag goes on.
    void MsgTrackerCtrl(int wParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class CMyRectTracker1;
    void FitWindow();
    void DropCache();
    /// Shift-panning: the mouse position of the previous move of this drag, when valid.
    QPoint m_ptPan;
    bool m_bPanValid = false;

    QAbstractSlider* m_pVScroll = nullptr;
    QAbstractSlider* m_pHScroll = nullptr;
    CRect m_rectCacheSrc;
    CRect m_rectCacheDst;
    QPixmap m_cached;
    int m_nRenderCount = 0;
};
