#pragma once
// CWndSuchwerkzeug (control 8191 of the capture dialog): the finder tool. It shows its bitmap
// (31 x 31, a sunken square drawn as a square of the control's width) with the finder icon on top
// at (6, 6); a left press inside it starts the dialog's finder drag. The pictures are painted by
// code: the bitmap, the icon and the finder's pointer (a cross hair in a circle). GUI thread only.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class CWndSuchwerkzeug : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGroesse = 31;
    static constexpr int kIconPos = 6;

    explicit CWndSuchwerkzeug(QWidget* parent = nullptr);

    /// The bitmap (31 x 31).
    static QImage Bitmap();
    /// The finder icon drawn on the bitmap.
    static QImage Icon();
    /// The finder's pointer during the drag (32 x 32) and its hot spot, the circle's middle.
    static QImage Zeiger();
    static QPoint ZeigerHotspot();

    QSize sizeHint() const override;

signals:
    /// The left button was pressed inside the bitmap.
    void Gedrueckt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
