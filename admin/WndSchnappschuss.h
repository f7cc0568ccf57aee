#pragma once
// CWndSchnappschuss: the area selection of the screen capture. A borderless window over the whole
// primary screen shows the screen frozen at its creation; the user draws a rectangle (a rubber band
// from a press outside the tracker), moves or sizes it, keeps it with Space or drops it with Esc.
// No loop of its own: the result comes by the signal Fertig, and the window closes itself.
//
// The result is the tracker's true rectangle (with its drawn border) in screen coordinates, or an
// empty one when nothing of the minimum size was drawn. GUI thread only.

#include "ui/RectTracker.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <memory>

class QScreen;

class CWndSchnappschuss : public QWidget
{
    Q_OBJECT

public:
    /// Freezes `screen` (the primary one when null) and covers it.
    explicit CWndSchnappschuss(QScreen* screen = nullptr);
    ~CWndSchnappschuss() override;

    const QImage& Eingefroren() const { return m_bild; }
    /// The chosen rectangle so far (empty below the minimum size).
    QRect Ergebnis() const;
    const CRectTracker& Tracker() const { return m_tracker; }

signals:
    /// Space (the rectangle) or Esc (empty); the window closes after it.
    void Fertig(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CGummiband;
    void BandFertig(bool bAbgebrochen);
    void Beenden(const QRect& rect);

    QImage m_bild;
    QPoint m_ursprung; ///< the screen's top-left corner
    CRectTracker m_tracker;
    std::unique_ptr<CGummiband> m_pBand;
    bool m_bBeendet = false;
};
