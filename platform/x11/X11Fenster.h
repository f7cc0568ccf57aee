#pragma once
// X11Fenster: what the screen capture needs to know of other programs' windows on an X11
// display: the top-level windows with their titles, owners and states, a window's rectangle
// on the screen (with the window manager's frame) and the mouse pointer's image.
//
// Its own connection to the display named by DISPLAY (opened on first use, kept for the
// program's life), so no Xlib state is shared with Qt's xcb connection. Every request on a
// foreign window runs under a scoped error handler: a window that vanished between two
// requests gives an empty answer instead of Xlib's default handler ending the program.
//
// Window ids are the X window ids. Only on the xcb platform; elsewhere (Wayland, offscreen)
// verfuegbar() is false and every call answers empty. GUI thread only.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <optional>

namespace X11Fenster {

/// One top-level window as the list of windows sees it.
struct FensterInfo
{
    quint64 id = 0; ///< the X window id (the client window, not the manager's frame)
    QString titel; ///< _NET_WM_NAME, else WM_NAME; at most 1024 characters
    qint64 pid = 0; ///< _NET_WM_PID; 0 when the window does not say
    bool sichtbar = false; ///< mapped and viewable
    bool minimiert = false; ///< _NET_WM_STATE_HIDDEN or WM_STATE iconic
};

/// One child window ("control") of a window.
struct KindInfo
{
    quint64 id = 0;
    QString text; ///< _NET_WM_NAME, else WM_NAME; at most 512 characters
    QString klasse; ///< the class name in WM_CLASS; empty when unset
};

/// The mouse pointer as the server draws it.
struct Zeiger
{
    QImage bild; ///< premultiplied ARGB
    QPoint position; ///< on the screen
    QPoint hotspot; ///< inside `bild`
};

/// True on the xcb platform with a display that opens.
bool verfuegbar();

/// The top-level client windows in stacking order (bottom first): from
/// _NET_CLIENT_LIST_STACKING, else the root's mapped children (their client below them
/// with WM_STATE, else the child itself when it has a title, as without a window manager).
QList<FensterInfo> fensterListe();

/// Whether window `id` still exists.
bool existiert(quint64 id);
/// Whether window `id` is minimised (false when it does not exist).
bool istMinimiert(quint64 id);
/// The rectangle of window `id` on the screen, the manager's frame extents included;
/// empty when the window no longer exists.
std::optional<QRect> rahmenRechteck(quint64 id);

/// The visible child windows of `id`, children from the top of the stacking order down, each
/// child's own visible descendants listed before it (a child of an unmapped parent is not
/// visible). Empty when `id` no longer exists.
QList<KindInfo> steuerelemente(quint64 id);

/// The window the capture's finder picks at `punkt`: the deepest viewable window under it (asked of
/// the server from the root down), then that window's descendants depth-first (children from the
/// top of the stacking order down, each before its own descendants, mapped or not): the first whose
/// rectangle holds `punkt`, else that window itself. Empty when one of `eigene` (this program's
/// windows) lies on the way down, or when a window vanished meanwhile.
std::optional<quint64> fensterUnter(QPoint punkt, const QSet<quint64>& eigene);

/// The pointer's current image, position and hot spot (XFixes); empty without the extension.
std::optional<Zeiger> zeiger();

} // namespace X11Fenster
