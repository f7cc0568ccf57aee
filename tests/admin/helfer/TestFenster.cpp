// A program of the capture tests, in a process of its own: one window "Korvinax Testfenster",
// 300 x 200, filled with RGB (12, 200, 34), at the position the arguments give ("x y"; default
// 200 150). With "--kinder" it also has native child windows (X child windows): "Knopf A"
// (RGB 200, 0, 0; on top), "Feld B" (RGB 0, 0, 200) and a hidden one with a visible child of its
// own; it prints "<name>=<X window id>" for each, then "bereit". A line "weg" on its standard
// input destroys "Knopf A", a line "rot" paints the window red. It runs until it is ended.

#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <unistd.h>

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
        } else if (knopf && QByteArray(zeile).startsWith("weg")) {
            delete knopf;
            knopf = nullptr;
            std::printf("weg\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
