#pragma once
// The crop rectangle of the crop and size control (CMyTrackerCtrl). Its rectangle is kept inside
// the shown picture (in display coordinates: the control's plus the scroll positions), sized at a
// fixed ratio when one is set, and moved with Shift held it pans the picture.
//
// The tracker rectangle lies `m_nMargin` inside the frame the user sees; the control hands the
// outer rectangle (`GetOuterRect`) to its dialog as the crop rectangle.

#include "ui/RectTracker.h"

class CMyTrackerCtrl;

class CMyRectTracker1 : public CRectTracker
{
public:
    CMyRectTracker1() = default;

    /// True while a new rectangle is being drawn.
    bool m_bRubberBand = false;
    /// How far the drawn frame reaches beyond the tracker rectangle.
    int m_nMargin = 0;
    /// Width:height, non-negative; kept while m_nRatioX is non-zero.
    int m_nRatioX = 0;
    int m_nRatioY = 0;
    /// The owning control; it outlives the tracker.
    CMyTrackerCtrl* m_pCtrl = nullptr;

    /// Binds the tracker to `ctrl`: ratio 0:0, rectangle empty, hatched border with outside
    /// handles, margin 3.
    void Init(CMyTrackerCtrl* ctrl);
    /// Hatched border (4) with `outside`, else dotted line (2); unless `noResize`, outside (16) or
    /// inside (8) handles. The margin follows from the true rectangle of a 10 x 10 rectangle. The
    /// rectangle stays as it is.
    void SetStyle(bool noResize, bool outside);
    /// The rectangle normalised and, unless empty, grown by the margin.
    CRect GetOuterRect() const;
    /// Stores `rect` (normalised) shrunk by the margin. True for an empty rectangle (kept) and for
    /// one that keeps the minimum size and lies in the shown picture once moved to non-negative
    /// coordinates; otherwise the rectangle is emptied and false returned.
    bool SetOuterRect(const CRect& rect);
    /// `r` clipped to `bounds` and, with a ratio, fitted to it for the dragged `nHandle` without
    /// leaving the bounds (sizes by MulDiv). Rectangles are tracker rectangles; the margin is
    /// added around both while fitting, so the frame the user sees keeps the ratio.
    CRect FitToRatio(int nHandle, CRect bounds, CRect r) const;

    void AdjustRect(int nHandle, CRect& rect) override;
    /// The handles only with a resize style.
    unsigned GetHandleMask() const override;

protected:
    void OnTrackFinished(bool cancelled) override;
};
