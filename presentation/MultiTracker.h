#pragma once
// CMultiTracker: several coloured rectangles over one window, each identified by a key, that the
// user moves and sizes with the mouse. All of them keep one width-to-height ratio (a:b) and stay
// inside one bounds rectangle; every change, by code or by a drag, is fitted (`Fit`) and then
// announced by `MultiTrackerMsg` with the tracker, whose rectangle is then in the window's client
// coordinates. The camera-ride dialog places its start, key and end frames with it.
//
// CNewRectTracker: one such rectangle, a CRectTracker (hatched border, handles outside, dotted
// line) with its key, its pen colour and its owner; a drag fits every move through the owner.
//
// Ownership: the multi-tracker owns its trackers (deleted when removed or with it); the window is
// the owner's and must outlive every drag it starts. Nothing is done while no window is set.
// GUI thread only.

#include "ui/RectTracker.h"

#include "platform/values/ColorRef.h"

#include <QtCore/QObject>
#include <memory>
#include <vector>

class CMultiTracker;
class QPainter;
class QWidget;

class CNewRectTracker : public CRectTracker
{
public:
    /// Tracker style 22: handles outside, hatched border, dotted line.
    static constexpr unsigned kStil = resizeOutside | hatchedBorder | dottedLine;

    CNewRectTracker(const CRect& rect, unsigned style);
    ~CNewRectTracker() override;

    int m_nKey = 0;
    ColorRef m_crPen;
    CMultiTracker* m_pOwner = nullptr;

    void DrawTrackerRect(QPainter& painter, const CRect& rect) const override;
    /// Fits the dragged rectangle to the owner's ratio and bounds for `nHandle`, writes it back
    /// and lets the owner announce it.
    void AdjustRect(int nHandle, CRect& rect) override;
};

class CMultiTracker : public QObject
{
    Q_OBJECT

public:
    explicit CMultiTracker(QObject* parent = nullptr);
    ~CMultiTracker() override;

    /// The window the trackers are drawn on and dragged in (not owned).
    void SetWnd(QWidget* pWnd);
    QWidget* GetWnd() const { return m_pWnd; }
    /// The rectangle every tracker stays in (window coordinates).
    void SetBoundsRect(const CRect& rect) { m_rcBounds = rect; }
    const CRect& GetBoundsRect() const { return m_rcBounds; }
    /// Stores the ratio width:height and fits every tracker again. Both terms must be above 0;
    /// with a term of 0 or below the fitting leaves rectangles as they are.
    void SetRatio(int nBreite, int nHoehe);

    /// Adds the tracker of `nKey`, or gives the existing one `rect`; fits it (bottom-right
    /// handle), sets its colour and announces it.
    void SetTracker(int nKey, const CRect& rect, ColorRef crPen);
    /// Moves the tracker of `nKey` so that its left edge (`nMode` 1) or top edge (2) lies at
    /// `nWert`, pushes it back inside the bounds edge by edge, fits and announces it.
    void SetTrackerPos(int nKey, int nWert, int nMode);
    /// Deletes the tracker of `nKey`; false when there is none.
    bool RemoveTracker(int nKey);
    /// The tracker of `nKey` or null; `pIndex` (when given) gets its place or -1.
    CNewRectTracker* FindTracker(int nKey, int* pIndex = nullptr) const;
    int GetCount() const { return int(m_trackers.size()); }
    CNewRectTracker* GetAt(int i) const { return m_trackers[size_t(i)].get(); }

    /// Fits `rect` to the ratio and the bounds for a drag of handle `nHandle` (0..8, the
    /// CRectTracker hit codes). Derived lengths are rounded as x * p / q + 0.5, truncated.
    void Fit(int nHandle, CRect& rect) const;

    /// The left-button press at `point`: the tracker under it (a later one lying wholly inside
    /// the first one hit wins) starts a drag. False when no tracker is hit.
    bool OnLButtonDown(QPoint point);
    /// Sets the cursor of the first tracker whose handles or body lie under `point`; false when
    /// none does.
    bool OnSetCursor(QPoint point) const;
    /// Draws every tracker, each with a one-pixel frame in its colour inside its true rectangle.
    void Draw(QPainter& painter) const;

    /// Announces `pTracker` (used by the trackers during a drag).
    void Melden(CNewRectTracker* pTracker);

signals:
    /// A tracker's rectangle changed (set, moved, fitted, dragged).
    void MultiTrackerMsg(CNewRectTracker* pTracker);

private:
    void Invalidate(const CNewRectTracker& tracker) const;

    std::vector<std::unique_ptr<CNewRectTracker>> m_trackers;
    QWidget* m_pWnd = nullptr;
    CRect m_rcBounds;
    int m_nRatioBreite = 0;
    int m_nRatioHoehe = 0;
};
