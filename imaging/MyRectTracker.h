#pragma once
// The selection tracker of the preview panes (CMyBBBild): a rectangle tracker that keeps a
// width:height ratio, stays inside a bounds rectangle and announces every adjustment.

#include "ui/RectTracker.h"

#include <QtCore/QObject>
#include <QtCore/QRect>

class CMyRectTracker : public QObject, public CRectTracker
{
    Q_OBJECT

public:
    CMyRectTracker();

    /// The rectangle must stay inside; empty means no bounds.
    CRect m_rectBounds;
    /// Width:height kept while both are non-zero.
    int m_nRatioX = 0;
    int m_nRatioY = 0;
    /// Who listens: `MsgRectTracker` is emitted only while this is set (the editing dialog sets
    /// itself and connects once). Not owned.
    QObject* m_pWndNotify = nullptr;

    /// Fits `rect` to the ratio and into the bounds and writes it back normalised; then emits
    /// `MsgRectTracker` when a notify object is set. `nHandle` is the handle being dragged, as
    /// `NormalizeHit` maps it through the tracker's own rectangle.
    void AdjustRect(int nHandle, CRect& rect) override;

signals:
    /// After every adjustment, sent (direct connection) with the adjusted, normalised rectangle in
    /// the pane's coordinates; the receiver runs before the drag goes on.
    void MsgRectTracker(const QRect& rect);
};
