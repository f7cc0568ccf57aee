#include "platform/x11/X11Griff.h"

#include "platform/x11/X11Fenster.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#ifdef KORVINAX_HAVE_X11_FENSTER
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace {

constexpr int kLeseMs = 10; // events read along with a reply wait at most this long

} // namespace

#ifdef KORVINAX_HAVE_X11_FENSTER

namespace {

bool s_griffFehler = false;

int GriffFehler(Display*, XErrorEvent*)
{
    s_griffFehler = true;
    return 0;
}

/// A 1-bit pixmap of `bild`: the bits where `bit` holds (X bitmap order, least significant first).
Pixmap Bitmap(Display* d, const QImage& bild, bool (*bit)(QRgb))
{
    const int nZeile = (bild.width() + 7) / 8;
    QByteArray daten(nZeile * bild.height(), '\0');
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bit(bild.pixel(x, y)))
                daten[y * nZeile + x / 8] = char(daten[y * nZeile + x / 8] | (1 << (x % 8)));
    return XCreateBitmapFromData(
        d, DefaultRootWindow(d), daten.constData(), unsigned(bild.width()), unsigned(bild.height()));
}

/// Drops this program's pointer grab on Qt's own connection (the press's implicit grab) and waits
/// until the server has done it, so the grab of our connection can follow.
void QtGriffLoesen(QWindow* fenster)
{
    if (fenster)
        fenster->setMouseGrabEnabled(false);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

struct X11Griff::Verbindung
{
    Display* d = nullptr;
    Cursor zeiger = 0;
    XErrorHandler alterHandler = nullptr;
    std::unique_ptr<QSocketNotifier> melder;
    QTimer timer;
};

X11Griff::X11Griff(QObject* parent)
    : QObject(parent)
{
}

X11Griff::~X11Griff()
{
    X11Griff::Loslassen();
}

bool X11Griff::Fangen(QWindow* fenster, const QImage& zeiger, QPoint hotspot)
{
    Loslassen();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    auto p = std::make_unique<Verbindung>();
    p->d = d;
    // Requests of this connection never end the program: a failure only means no grab.
    p->alterHandler = XSetErrorHandler(&GriffFehler);
    s_griffFehler = false;
    if (!zeiger.isNull()) {
        const QImage bild = zeiger.convertToFormat(QImage::Format_ARGB32);
        const Pixmap quelle = Bitmap(d, bild, [](QRgb c) { return qAlpha(c) > 127 && qGray(c) < 128; });
        const Pixmap maske = Bitmap(d, bild, [](QRgb c) { return qAlpha(c) > 127; });
        XColor schwarz {};
        XColor weiss {};
        weiss.red = weiss.green = weiss.blue = 0xffff;
        p->zeiger = XCreatePixmapCursor(
            d, quelle, maske, &schwarz, &weiss, unsigned(hotspot.x()), unsigned(hotspot.y()));
        XFreePixmap(d, quelle);
        XFreePixmap(d, maske);
    }
    QtGriffLoesen(fenster);
    const Window root = DefaultRootWindow(d);
    int nZeiger = GrabNotViewable;
    // Qt's ungrab has reached the server; a pointer grab of another program may still be ending.
    for (int i = 0; i < 3 && nZeiger != GrabSuccess; ++i)
        nZeiger = XGrabPointer(d, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
            GrabModeAsync, GrabModeAsync, None, p->zeiger, CurrentTime);
    const int nTasten = nZeiger == GrabSuccess
        ? XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime)
        : -1;
    XSync(d, False);
    if (nZeiger != GrabSuccess || nTasten != GrabSuccess || s_griffFehler) {
        m_p = std::move(p);
        Loslassen();
        return false;
    }
    p->melder = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
    connect(p->melder.get(), &QSocketNotifier::activated, this, &X11Griff::Lesen);
    p->timer.setInterval(kLeseMs);
    connect(&p->timer, &QTimer::timeout, this, &X11Griff::Lesen);
    p->timer.start();
    m_p = std::move(p);
    return true;
}

void X11Griff::Loslassen()
{
    if (!m_p)
        return;
    std::unique_ptr<Verbindung> p = std::move(m_p);
    p->timer.stop();
    p->melder.reset();
    XUngrabKeyboard(p->d, CurrentTime);
    XUngrabPointer(p->d, CurrentTime);
    if (p->zeiger)
        XFreeCursor(p->d, p->zeiger);
    XSync(p->d, False);
    // Closing the connection would free any grab that is left as well.
    XCloseDisplay(p->d);
    XSetErrorHandler(p->alterHandler);
}

bool X11Griff::Gefangen() const
{
    return m_p != nullptr;
}

void X11Griff::Lesen()
{
    // Moves are many: only the last of a batch counts. A release or a key ends the batch, as the
    // receiver may let the grab go.
    std::optional<QPoint> bewegt;
    while (m_p && XPending(m_p->d) > 0) {
        XEvent e {};
        XNextEvent(m_p->d, &e);
        if (e.type == MotionNotify) {
            bewegt = QPoint(e.xmotion.x_root, e.xmotion.y_root);
        } else if (e.type == ButtonRelease && e.xbutton.button == Button1) {
            if (bewegt)
                emit Bewegt(*bewegt);
            emit Losgelassen(QPoint(e.xbutton.x_root, e.xbutton.y_root));
            return;
        } else if (e.type == KeyPress) {
            if (bewegt)
                emit Bewegt(*bewegt);
            emit Taste(XLookupKeysym(&e.xkey, 0) == XK_Escape ? int(Qt::Key_Escape) : 0);
            return;
        }
    }
    if (bewegt)
        emit Bewegt(*bewegt);
}

#else // without libX11: no grab

struct X11Griff::Verbindung
{
};

X11Griff::X11Griff(QObject* parent)
    : QObject(parent)
{
}

X11Griff::~X11Griff() = default;

bool X11Griff::Fangen(QWindow*, const QImage&, QPoint)
{
    return false;
}

void X11Griff::Loslassen() { }

bool X11Griff::Gefangen() const
{
    return false;
}

void X11Griff::Lesen() { }

#endif

quint64 X11Griff::FensterUnter(QPoint punkt, const QSet<quint64>& eigene)
{
    return X11Fenster::fensterUnter(punkt, eigene).value_or(0);
}

std::optional<QRect> X11Griff::Rechteck(quint64 id)
{
    return X11Fenster::rahmenRechteck(id);
}
