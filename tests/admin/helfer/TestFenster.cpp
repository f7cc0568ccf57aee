// A program of the capture tests, in a process of its own: one window "Korvinax Testfenster",
// 300 x 200, filled with RGB (12, 200, 34), at the position the arguments give ("x y"; default
// 200 150). With "--kinder" it also has native child windows (X child windows): "Knopf A"
// (RGB 200, 0, 0; on top), "Feld B" (RGB 0, 0, 200) and a hidden one with a visible child of its
// own; it prints "<name>=<X window id>" for each, then "bereit". A line "weg" on its standard
// input destroys "Knopf A", a line "rot" paints the window red, a line "greifen" tries to grab pointer
// and keyboard (as a second client would), lets them go again and prints "greifen=<pointer> <keyboard>"
// (1: it got them). It runs until it is ended.

#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace {

QWidget* Farbfeld(QWidget* parent, const QColor& farbe, const QRect& rect)
{
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_NativeWindow);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setGeometry(rect);
    return w;
}

/// Grabs pointer and keyboard on the root window as any client would, and lets them go again:
/// whether each grab succeeded (another client's grab makes it fail).
std::pair<bool, bool> Greifen()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return { false, false };
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    bool zeiger = false;
    bool tasten = false;
    if (auto* r = xcb_grab_pointer_reply(c,
            xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr)) {
        zeiger = r->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(r);
    }
    if (auto* r = xcb_grab_keyboard_reply(c,
            xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr)) {
        tasten = r->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(r);
    }
    if (zeiger)
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (tasten)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    return { zeiger, tasten };
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int x = args.size() > 2 ? args.at(1).toInt() : 200;
    const int y = args.size() > 2 ? args.at(2).toInt() : 150;
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Korvinax Testfenster"));
    fenster.setAutoFillBackground(true);
    QPalette p = fenster.palette();
    p.setColor(QPalette::Window, QColor(12, 200, 34));
    fenster.setPalette(p);
    fenster.setFixedSize(300, 200);
    fenster.move(x, y);
    QWidget* knopf = nullptr;
    if (args.contains(QStringLiteral("--kinder"))) {
        QWidget* versteckt = Farbfeld(&fenster, Qt::yellow, QRect(20, 110, 120, 70));
        QWidget* innen = Farbfeld(versteckt, Qt::cyan, QRect(10, 10, 40, 30));
        QWidget* feld = Farbfeld(&fenster, QColor(0, 0, 200), QRect(150, 20, 120, 60));
        knopf = Farbfeld(&fenster, QColor(200, 0, 0), QRect(20, 20, 100, 40));
        fenster.show();
        versteckt->hide();
        innen->show();
        std::printf("Knopf A=%llu\nFeld B=%llu\nVersteckt=%llu\nInnen=%llu\n",
            static_cast<unsigned long long>(knopf->winId()), static_cast<unsigned long long>(feld->winId()),
            static_cast<unsigned long long>(versteckt->winId()),
            static_cast<unsigned long long>(innen->winId()));
    } else {
        fenster.show();
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&] {
        char zeile[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, zeile, sizeof zeile - 1);
        if (n <= 0) {
            eingabe.setEnabled(false);
            return;
        }
        if (QByteArray(zeile).startsWith("rot")) {
            QPalette rot = fenster.palette();
            rot.setColor(QPalette::Window, QColor(255, 0, 0));
            fenster.setPalette(rot);
            fenster.update();
            std::printf("rot\n");
            std::fflush(stdout);
        } else if (QByteArray(zeile).startsWith("greifen")) {
            const auto [zeiger, tasten] = Greifen();
            std::printf("greifen=%d %d\n", int(zeiger), int(tasten));
            std::fflush(stdout);
        } else if (knopf && QByteArray(zeile).startsWith("weg")) {
            delete knopf;
            knopf = nullptr;
            std::printf("weg\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
