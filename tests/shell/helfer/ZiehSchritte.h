#pragma once
// The mouse of a drag that a test runs on a real X server: once the drag loop has started
// (QDrag::exec), the moves towards a point of the screen and the release there, as a user's
// hand makes them. The events go through the application, where the platform's drag loop
// takes them; the loop speaks the X drag protocol with whatever window lies under the point,
// in this process or another. Shared by the drag-source helper and the tests of the grid.

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>

namespace ziehschritte {

/// Plans the moves over `ziel` (global coordinates) and the release there, sent to `fenster`
/// (any window of this process); call it right before the drag starts. The release comes
/// `nLoslassenMs` after the start, when the target has long answered the last move.
inline void NachPunkt(QWindow* fenster, QPoint ziel, int nLoslassenMs = 1200)
{
    const QPointer<QWindow> pFenster(fenster);
    const auto senden = [pFenster](QEvent::Type typ, QPoint global) {
        if (!pFenster)
            return;
        const bool bLos = typ == QEvent::MouseButtonRelease;
        QMouseEvent ereignis(typ, pFenster->mapFromGlobal(global), global,
            bLos ? Qt::LeftButton : Qt::NoButton, bLos ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(pFenster, &ereignis);
    };
    // Several moves: the first enters the target's window, the later ones land on the point.
    const QPoint schritte[]
        = { ziel - QPoint(40, 30), ziel - QPoint(10, 5), ziel, ziel + QPoint(1, 1), ziel };
    int nMs = 150;
    for (const QPoint& pt : schritte) {
        QTimer::singleShot(nMs, [senden, pt] { senden(QEvent::MouseMove, pt); });
        nMs += 150;
    }
    QTimer::singleShot(
        std::max(nMs, nLoslassenMs), [senden, ziel] { senden(QEvent::MouseButtonRelease, ziel); });
}

} // namespace ziehschritte
