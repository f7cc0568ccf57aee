/*
 * Reads windows, window properties and the pointer image from the X server, or gives empty answers
 * when built without KORVINAX_HAVE_X11_FENSTER. A query takes the connection from Anzeige, puts a
 * FehlerFalle on the stack and then works through the helpers, which turn a failed request into an
 * empty value. Since such a value does not tell "absent" from "failed", the query asks Fehler()
 * before it hands out what it gathered. Connection and error flag are statics shared by all
 * queries, so two traps must not live at once: the second would reset the first one's flag.
 */
#include "platform/x11/X11Fenster.h"

#include <QtGui/QGuiApplication>

#ifdef KORVINAX_HAVE_X11_FENSTER
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#endif

#include <cstring>

#ifdef KORVINAX_HAVE_X11_FENSTER

namespace {

constexpr int kMaxTitel = 1024;

// Stays null when the platform is not xcb or the display did not open; callers test for that
// before any request.
Display* s_display = nullptr;
bool s_versucht = false;
// Set by FehlerMerken and cleared when a FehlerFalle starts; it means something only while such a
// trap lives.
bool s_fehler = false;

// Returning from the handler is what keeps the program running, as Xlib's default handler exits.
// Xlib ignores the returned value.
int FehlerMerken(Display*, XErrorEvent*)
{
    s_fehler = true;
    return 0;
}

/// Catches the errors of the requests made while it lives; restores the handler before.
class FehlerFalle
{
public:
    explicit FehlerFalle(Display* d)
        : m_d(d)
    {
        // Errors arrive asynchronously. This round trip delivers those of earlier requests to the
        // previous handler, so they are not counted against this trap.
        XSync(m_d, False);
        s_fehler = false;
        m_alt = XSetErrorHandler(&FehlerMerken);
    }
    ~FehlerFalle()
    {
        // Errors of requests still under way must arrive while FehlerMerken is installed; without
        // this round trip they would hit the restored handler.
        XSync(m_d, False);
        XSetErrorHandler(m_alt);
    }
    // A copy would put the old handler back a second time, possibly in the middle of another trap.
    FehlerFalle(const FehlerFalle&) = delete;
    FehlerFalle& operator=(const FehlerFalle&) = delete;

    /// True when a request since the start failed.
    bool Fehler()
    {
        // Requests without a reply report their failure late, so the flag is reliable only after
        // the server has worked through everything sent so far.
        XSync(m_d, False);
        return s_fehler;
    }

private:
    Display* m_d;
    XErrorHandler m_alt = nullptr;
};

Display* Anzeige()
{
    if (!s_versucht) {
        // Set before the attempt, so a failed open is remembered and not tried again on every
        // call.
        s_versucht = true;
        // The platform is checked first because a Wayland session can offer an X display too,
        // which would list only the windows of X programs.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            s_display = XOpenDisplay(nullptr);
    }
    return s_display;
}

Atom AtomVon(Display* d, const char* name)
{
    // False for only_if_exists creates a missing atom, so the result can be compared and requested
    // without a test for None.
    return XInternAtom(d, name, False);
}

/// The items of property `name` of type `typ` (format 32 as longs, 8 as bytes); empty on any error.
QByteArray Eigenschaft(Display* d, Window w, Atom name, Atom typ, int* pFormat = nullptr, long nMax = 65536)
{
    // nMax counts 32-bit units, whatever the format: the default of 65536 reads at most 262144
    // bytes, and a longer property is cut there.
    Atom tatsaechlich = 0;
    int format = 0;
    unsigned long n = 0;
    unsigned long rest = 0;
    unsigned char* daten = nullptr;
    QByteArray ergebnis;
    if (XGetWindowProperty(d, w, name, 0, nMax, False, typ, &tatsaechlich, &format, &n, &rest, &daten)
            == Success
        && daten && tatsaechlich == typ && n > 0) {
        // Xlib hands out format 32 items as C longs, not as 4-byte values: with 8-byte longs, 3
        // items fill 24 bytes. Counting 4 bytes each would lose half of them.
        const qsizetype groesse = format == 32 ? qsizetype(n * sizeof(long))
            : format == 16                     ? qsizetype(n * 2)
                                               : qsizetype(n);
        ergebnis = QByteArray(reinterpret_cast<const char*>(daten), groesse);
    }
    // Freed outside the success branch, because Xlib can return a buffer for an empty property as
    // well.
    if (daten)
        XFree(daten);
    if (pFormat)
        *pFormat = format;
    return ergebnis;
}

// Reads a format 32 property as numbers. A missing property, another type or another format gives
// an empty list, so callers must test before they use first() or an index.
QList<unsigned long> Langwerte(Display* d, Window w, Atom name, Atom typ)
{
    int format = 0;
    const QByteArray b = Eigenschaft(d, w, name, typ, &format);
    QList<unsigned long> werte;
    if (format != 32)
        return werte;
    const qsizetype n = b.size() / qsizetype(sizeof(long));
    for (qsizetype i = 0; i < n; ++i) {
        long v = 0;
        // Copied bytewise, so the byte array needs no particular alignment for long.
        std::memcpy(&v, b.constData() + i * sizeof(long), sizeof(long));
        werte.append(static_cast<unsigned long>(v));
    }
    return werte;
}

// Prefers the UTF-8 title and falls back to WM_NAME when that one is missing or empty. WM_NAME is
// decoded by its stated encoding: UTF-8 if it says so, Latin-1 otherwise.
QString Titel(Display* d, Window w)
{
    QString titel;
    const QByteArray utf8 = Eigenschaft(d, w, AtomVon(d, "_NET_WM_NAME"), AtomVon(d, "UTF8_STRING"));
    if (!utf8.isEmpty()) {
        titel = QString::fromUtf8(utf8);
    } else {
        // Zeroed, so the test of text.value further down also holds when XGetWMName fails.
        XTextProperty text {};
        if (XGetWMName(d, w, &text) && text.value && text.nitems > 0) {
            const QByteArray bytes(reinterpret_cast<const char*>(text.value), qsizetype(text.nitems));
            titel = text.encoding == AtomVon(d, "UTF8_STRING") ? QString::fromUtf8(bytes)
                                                               : QString::fromLatin1(bytes);
        }
        if (text.value)
            XFree(text.value);
    }
    // A property may hold several strings separated by NUL; only the first one counts as the
    // title.
    const qsizetype ende = titel.indexOf(QChar(0));
    if (ende >= 0)
        titel.truncate(ende);
    return titel.left(kMaxTitel);
}

// A window manager sets WM_STATE on the client windows it manages, which tells a client from the
// frame around it. The property's type is the atom of the same name.
bool HatWmState(Display* d, Window w)
{
    Atom wmState = AtomVon(d, "WM_STATE");
    return !Eigenschaft(d, w, wmState, wmState).isEmpty();
}

bool Minimiert(Display* d, Window w)
{
    const QList<unsigned long> zustand = Langwerte(d, w, AtomVon(d, "_NET_WM_STATE"), XA_ATOM);
    if (zustand.contains(AtomVon(d, "_NET_WM_STATE_HIDDEN")))
        return true;
    // Second source for window managers that do not set the hidden state: the first item of
    // WM_STATE is the state number.
    Atom wmState = AtomVon(d, "WM_STATE");
    const QList<unsigned long> wm = Langwerte(d, w, wmState, wmState);
    return !wm.isEmpty() && wm.first() == IconicState;
}

/// The children of `w`, the bottom of the stacking order first (as XQueryTree lists them); none on
/// an error.
QList<Window> Kinder(Display* d, Window w)
{
    Window wurzel = 0;
    Window eltern = 0;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &n))
        return {};
    const QList<Window> liste(kinder, kinder + n);
    if (kinder)
        XFree(kinder);
    return liste;
}

/// The client window below `w` (depth first) that carries WM_STATE; 0 when none does.
Window ClientUnter(Display* d, Window w, int tiefe)
{
    // With the first call at 0, the search looks at five levels below the starting window, which
    // bounds the number of round trips.
    if (tiefe > 4)
        return 0;
    const QList<Window> kinder = Kinder(d, w);
    // A whole level is tested before any child is entered, so a client directly below wins over
    // one nested deeper in a sibling.
    for (const Window k : kinder)
        if (HatWmState(d, k))
            return k;
    for (const Window k : kinder)
        if (const Window gefunden = ClientUnter(d, k, tiefe + 1))
            return gefunden;
    return 0;
}

// Takes the window manager's own list when there is one, and otherwise searches the children of
// the root. Both run from the bottom of the stacking order up.
QList<Window> Kandidaten(Display* d)
{
    const Window root = DefaultRootWindow(d);
    QList<Window> liste;
    const QList<unsigned long> stapel
        = Langwerte(d, root, AtomVon(d, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    if (!stapel.isEmpty()) {
        for (unsigned long w : stapel)
            liste.append(Window(w));
        return liste;
    }
    for (const Window k : Kinder(d, root)) {
        XWindowAttributes a {};
        // Windows with override_redirect, typically menus and tooltips, bypass the window manager
        // and are no top-level windows in the sense of this list.
        if (!XGetWindowAttributes(d, k, &a) || a.map_state != IsViewable || a.override_redirect)
            continue;
        if (HatWmState(d, k)) {
            liste.append(k);
        } else if (Window client = ClientUnter(d, k, 0)) {
            liste.append(client);
        } else if (!Titel(d, k).isEmpty()) {
            liste.append(k); // no window manager: the top-level window itself
        }
    }
    return liste;
}

// For the bytes "xterm", NUL, "XTerm", NUL the first NUL is at 5, so the rest starts at 6 and is
// cut at its own NUL: "XTerm". Without any NUL there is no class name and the result is empty.
QString Klasse(Display* d, Window w)
{
    // WM_CLASS: instance name, NUL, class name, NUL.
    const QByteArray b = Eigenschaft(d, w, XA_WM_CLASS, XA_STRING);
    const qsizetype null = b.indexOf('\0');
    if (null < 0)
        return QString();
    QByteArray klasse = b.mid(null + 1);
    const qsizetype ende = klasse.indexOf('\0');
    if (ende >= 0)
        klasse.truncate(ende);
    return QString::fromLatin1(klasse).left(512);
}

void KinderSammeln(Display* d, Window w, int tiefe, QList<X11Fenster::KindInfo>& liste)
{
    if (tiefe > 64)
        return;
    const QList<Window> fenster = Kinder(d, w);
    // XQueryTree lists from the bottom of the stacking order: the top comes first here.
    for (qsizetype i = fenster.size() - 1; i >= 0; --i) {
        const Window k = fenster.at(i);
        XWindowAttributes a {};
        // Skipping a child that is not viewable skips its whole subtree too, since nothing below
        // an unmapped window can be viewable.
        if (!XGetWindowAttributes(d, k, &a) || a.map_state != IsViewable)
            continue;
        // Descending before the append is what puts descendants ahead of their parent in the list.
        KinderSammeln(d, k, tiefe + 1, liste);
        liste.append({ quint64(k), Titel(d, k).left(512), Klasse(d, k) });
    }
}

/// The rectangle of `w` on the screen (without a manager's frame); false on an error.
bool Bildschirmrechteck(Display* d, Window w, QRect& r)
{
    XWindowAttributes a {};
    if (!XGetWindowAttributes(d, w, &a))
        return false;
    // The window's origin (0, 0) translated to the root gives its place on the screen, however
    // deeply it is nested.
    int x = 0;
    int y = 0;
    Window kind = 0;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind))
        return false;
    r = QRect(x, y, a.width, a.height);
    return true;
}

/// The first descendant of `w` (children top first, each before its own) whose rectangle holds
/// `punkt`; 0 when none does.
Window NachfahrAn(Display* d, Window w, QPoint punkt, int tiefe)
{
    if (tiefe > 64)
        return 0;
    const QList<Window> fenster = Kinder(d, w);
    for (qsizetype i = fenster.size() - 1; i >= 0; --i) {
        const Window k = fenster.at(i);
        QRect r;
        if (Bildschirmrechteck(d, k, r) && r.contains(punkt))
            return k;
        // A child that misses the point is still searched: rectangles are taken unclipped, so a
        // descendant may reach beyond its parent.
        if (const Window tiefer = NachfahrAn(d, k, punkt, tiefe + 1))
            return tiefer;
    }
    return 0;
}

} // namespace

std::optional<quint64> X11Fenster::fensterUnter(QPoint punkt, const QSet<quint64>& eigene)
{
    Display* d = Anzeige();
    if (!d)
        return std::nullopt;
    FehlerFalle falle(d);
    // From the root down to the deepest viewable window under the point: the server names the
    // viewable child that holds it, level by level (as the pointer's own query does).
    Window w = DefaultRootWindow(d);
    // Each round goes one level down; the bound ends the walk even if the window tree changes
    // meanwhile.
    for (int i = 0; i < 64; ++i) {
        Window kind = 0;
        int x = 0;
        int y = 0;
        if (!XTranslateCoordinates(d, DefaultRootWindow(d), w, punkt.x(), punkt.y(), &x, &y, &kind))
            return std::nullopt;
        if (kind == 0)
            break;
        // Tested at every level, so a window of this program covering the point ends the search
        // instead of being looked through.
        if (eigene.contains(quint64(kind)))
            return std::nullopt;
        w = kind;
    }
    // Still at the root means that only the desktop background lies under the point.
    if (w == DefaultRootWindow(d))
        return std::nullopt;
    Window ziel = NachfahrAn(d, w, punkt, 0);
    if (!ziel)
        ziel = w;
    if (falle.Fehler())
        return std::nullopt;
    return quint64(ziel);
}

QList<X11Fenster::KindInfo> X11Fenster::steuerelemente(quint64 id)
{
    QList<KindInfo> liste;
    Display* d = Anzeige();
    if (!d || id == 0)
        return liste;
    FehlerFalle falle(d);
    KinderSammeln(d, Window(id), 0, liste);
    if (falle.Fehler())
        liste.clear(); // a window vanished while it was walked: nothing half
    return liste;
}

bool X11Fenster::verfuegbar()
{
    return Anzeige() != nullptr;
}

QList<X11Fenster::FensterInfo> X11Fenster::fensterListe()
{
    QList<FensterInfo> liste;
    Display* d = Anzeige();
    if (!d)
        return liste;
    FehlerFalle falle(d);
    for (Window w : Kandidaten(d)) {
        // Cleared for each window, so one that vanished drops only its own entry and not those
        // after it.
        s_fehler = false;
        FensterInfo info;
        info.id = w;
        XWindowAttributes a {};
        if (!XGetWindowAttributes(d, w, &a))
            continue;
        info.sichtbar = a.map_state == IsViewable;
        info.titel = Titel(d, w);
        const QList<unsigned long> pid = Langwerte(d, w, AtomVon(d, "_NET_WM_PID"), XA_CARDINAL);
        info.pid = pid.isEmpty() ? 0 : qint64(pid.first());
        info.minimiert = Minimiert(d, w);
        // Asked after the last read: a window that vanished halfway is left out rather than listed
        // with an empty title or pid 0.
        if (!falle.Fehler())
            liste.append(info);
    }
    return liste;
}

bool X11Fenster::existiert(quint64 id)
{
    Display* d = Anzeige();
    if (!d || id == 0)
        return false;
    FehlerFalle falle(d);
    XWindowAttributes a {};
    const bool ok = XGetWindowAttributes(d, Window(id), &a) != 0;
    return ok && !falle.Fehler();
}

bool X11Fenster::istMinimiert(quint64 id)
{
    Display* d = Anzeige();
    if (!d || id == 0)
        return false;
    FehlerFalle falle(d);
    const bool minimiert = Minimiert(d, Window(id));
    return minimiert && !falle.Fehler();
}

std::optional<QRect> X11Fenster::rahmenRechteck(quint64 id)
{
    Display* d = Anzeige();
    if (!d || id == 0)
        return std::nullopt;
    FehlerFalle falle(d);
    XWindowAttributes a {};
    if (!XGetWindowAttributes(d, Window(id), &a))
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window kind = 0;
    if (!XTranslateCoordinates(d, Window(id), DefaultRootWindow(d), 0, 0, &x, &y, &kind))
        return std::nullopt;
    QRect r(x, y, a.width, a.height);
    const QList<unsigned long> rand = Langwerte(d, Window(id), AtomVon(d, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    // The property holds left, right, top, bottom, while adjust wants left, top, right, bottom.
    // Extents 4, 4, 24, 4 turn a 200x150 window at (100, 100) into 208x178 at (96, 76). Without
    // exactly four values the bare window rectangle stands.
    if (rand.size() == 4)
        r.adjust(-int(rand[0]), -int(rand[2]), int(rand[1]), int(rand[3]));
    if (falle.Fehler())
        return std::nullopt;
    return r;
}

std::optional<X11Fenster::Zeiger> X11Fenster::zeiger()
{
    Display* d = Anzeige();
    if (!d)
        return std::nullopt;
    int ereignis = 0;
    int fehler = 0;
    // XFixes requests need the extension on the server, so it is queried before the image is asked
    // for.
    if (!XFixesQueryExtension(d, &ereignis, &fehler))
        return std::nullopt;
    FehlerFalle falle(d);
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c)
        return std::nullopt;
    Zeiger z;
    // XFixes reports the place of the hot spot, so the image's top left corner lies at position
    // minus hotspot.
    z.position = QPoint(c->x, c->y);
    z.hotspot = QPoint(c->xhot, c->yhot);
    z.bild = QImage(c->width, c->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < c->height; ++y) {
        auto* zeile = reinterpret_cast<quint32*>(z.bild.scanLine(y));
        // Copied pixel by pixel because the source steps by a long, which can be 8 bytes, and the
        // image by 4; a memcpy of the row would mix them up.
        for (int x = 0; x < c->width; ++x)
            zeile[x] = quint32(c->pixels[y * c->width + x]); // unsigned long holds 32-bit ARGB
    }
    // The pixels lie in the same allocation as the structure, so this one call frees both.
    XFree(c);
    if (falle.Fehler())
        return std::nullopt;
    return z;
}

#else // without libX11 and XFixes: no foreign windows

bool X11Fenster::verfuegbar()
{
    return false;
}
QList<X11Fenster::FensterInfo> X11Fenster::fensterListe()
{
    return {};
}
bool X11Fenster::existiert(quint64)
{
    return false;
}
bool X11Fenster::istMinimiert(quint64)
{
    return false;
}
std::optional<QRect> X11Fenster::rahmenRechteck(quint64)
{
    return std::nullopt;
}
QList<X11Fenster::KindInfo> X11Fenster::steuerelemente(quint64)
{
    return {};
}
std::optional<quint64> X11Fenster::fensterUnter(QPoint, const QSet<quint64>&)
{
    return std::nullopt;
}
std::optional<X11Fenster::Zeiger> X11Fenster::zeiger()
{
    return std::nullopt;
}

#endif
