/*
 * Paints a small sunken square with a cross hair on it and turns a left press on that square into
 * the signal Gedrueckt. One drawing routine supplies the cross hair for both the icon and the
 * pointer; the paint handler lays the icon over the separately drawn square. The static picture
 * functions build a new image at each call and share no state, so their order does not matter.
 */
#include "admin/WndSuchwerkzeug.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

/// The cross hair in a circle, `n` pixels wide, in `farbe`.
void Fadenkreuz(QPainter& maler, int n, const QColor& farbe)
{
    maler.setRenderHint(QPainter::Antialiasing, false);
    maler.setPen(QPen(farbe, 2));
    maler.setBrush(Qt::NoBrush);
    const int m = n / 2;
    maler.drawEllipse(QRect(3, 3, n - 6, n - 6));
    // The arms stop three pixels short of the middle, which stays open: for n = 19, m is 9 and
    // they run from 0 to 6 and from 12 to 18.
    maler.drawLine(m, 0, m, m - 3);
    maler.drawLine(m, m + 3, m, n - 1);
    maler.drawLine(0, m, m - 3, m);
    maler.drawLine(m + 3, m, n - 1, m);
}

} // namespace

CWndSuchwerkzeug::CWndSuchwerkzeug(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kGroesse, kGroesse);
    setToolTip(QStringLiteral("Mit gedrückter linker Maustaste auf das gewünschte Control ziehen"));
}

QImage CWndSuchwerkzeug::Bitmap()
{
    QImage bild(kGroesse, kGroesse, QImage::Format_RGB32);
    bild.fill(QColor(255, 255, 255));
    QPainter maler(&bild);
    // A sunken square: dark above and left, light below and right.
    maler.setPen(QColor(128, 128, 128));
    maler.drawLine(0, 0, kGroesse - 1, 0);
    maler.drawLine(0, 0, 0, kGroesse - 1);
    maler.setPen(QColor(64, 64, 64));
    maler.drawLine(1, 1, kGroesse - 2, 1);
    maler.drawLine(1, 1, 1, kGroesse - 2);
    maler.setPen(QColor(223, 223, 223));
    // At 29, one pixel inside the edge, so the white fill remains as the outermost line on the
    // right and below.
    maler.drawLine(1, kGroesse - 2, kGroesse - 2, kGroesse - 2);
    maler.drawLine(kGroesse - 2, 1, kGroesse - 2, kGroesse - 2);
    return bild;
}

QImage CWndSuchwerkzeug::Icon()
{
    QImage bild(kGroesse - 2 * kIconPos, kGroesse - 2 * kIconPos, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    Fadenkreuz(maler, bild.width(), QColor(0, 0, 0));
    return bild;
}

QImage CWndSuchwerkzeug::Zeiger()
{
    QImage bild(32, 32, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    // A white halo first, so the black cross hair shows on dark windows as well.
    maler.translate(1, 1);
    QImage halo(30, 30, QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    {
        QPainter h(&halo);
        Fadenkreuz(h, 30, QColor(255, 255, 255));
    }
    // With the translation by 1, the shifted halos start at 0 to 2 and end at 31 at most, so none
    // is clipped.
    for (const QPoint d : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) })
        maler.drawImage(d, halo);
    Fadenkreuz(maler, 30, QColor(0, 0, 0));
    return bild;
}

QPoint CWndSuchwerkzeug::ZeigerHotspot()
{
    // The translation by 1 plus half of the 30 pixels: 1 + 15 = 16.
    return { 16, 16 };
}

QSize CWndSuchwerkzeug::sizeHint() const
{
    return { kGroesse, kGroesse };
}

void CWndSuchwerkzeug::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    // Drawn as a square of the control's width.
    const int n = width();
    maler.drawImage(QRect(0, 0, n, n), Bitmap());
    maler.drawImage(QPoint(kIconPos, kIconPos), Icon());
}

void CWndSuchwerkzeug::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton
        && QRect(0, 0, width(), width()).contains(event->position().toPoint())) {
        event->accept();
        emit Gedrueckt();
        return;
    }
    // Other presses go to the base class, which ignores them so that the parent gets them.
    QWidget::mousePressEvent(event);
}
