// A program of the capture tests, in a process of its own: one window "Korvinax Testfenster",
// 300 x 200, filled with RGB (12, 200, 34), at the position the arguments give ("x y"; default
// 200 150). It runs until it is ended.

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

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
    fenster.show();
    return app.exec();
}
