#pragma once
// CDrawArea: the control that shows one picture and the coloured rectangles of its
// CMultiTracker over it. The picture is drawn at its own size with its top left at the top left
// of the trackers' bounds, so the owner keeps the bounds equal to where the picture lies; around
// it the area is the dialog grey 0xFFD4D0C7. A left-button press starts the drag of the tracker
// under it; moving the mouse shows the handle's cursor.
//
// The picture is not owned: the owner keeps it alive and sets it again after replacing it.
// GUI thread only.

#include "presentation/MultiTracker.h"

#include <QtWidgets/QWidget>

class QImage;

class CDrawArea : public QWidget
{
    Q_OBJECT

public:
    explicit CDrawArea(QWidget* parent = nullptr);
    ~CDrawArea() override;

    /// The picture to show (null: none).
    void SetBitmap(const QImage* pBitmap);
    const QImage* GetBitmap() const { return m_pBitmap; }
    CMultiTracker& Tracker() { return m_tracker; }
    const CMultiTracker& Tracker() const { return m_tracker; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CMultiTracker m_tracker;
    const QImage* m_pBitmap = nullptr;
};
