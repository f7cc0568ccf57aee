#pragma once
// The small pictures of the full-screen window, painted by code: the short-version marker
// (picture 454, 25 x 25: a white card with a blue "K"), the pause sign of a paused slide show
// (IDB_KNOPF, 25 x 25: two white bars on a dark grey button) and the window's own mouse cursor
// (cursor 379: a white arrow with a black edge, shown only when the user turns the cursor on).
//
// GUI thread for the cursor (QCursor needs the GUI application); the marker on any thread.

#include <QtGui/QCursor>
#include <QtGui/QImage>

class CVollbildSymbole
{
public:
    CVollbildSymbole() = delete;

    /// Edge of the short-version marker in pixels.
    static constexpr int kMarkerKante = 25;

    /// The short-version marker, opaque, kMarkerKante x kMarkerKante.
    static QImage KurzfassungMarker();
    /// Edge of the pause sign in pixels.
    static constexpr int kPauseKante = 25;
    /// The pause sign, opaque, kPauseKante x kPauseKante.
    static QImage PauseZeichen();
    /// The window's cursor, hot spot at the arrow's tip.
    static QCursor VollbildCursor();
};
