// Stands in for another program's window on the same X display (a file manager, a second
// window of this program): it offers the bytes of files as data of the given types, drags
// them to a point of the screen and writes the action the drag ended with (Qt::DropAction as a
// number) to its standard output.
//
//     korvinax_ziehquelle <x> <y> <type> <file> [<type> <file> ...]

#include "tests/shell/helfer/ZiehSchritte.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5 || (args.size() - 3) % 2 != 0) {
        std::fprintf(stderr, "korvinax_ziehquelle <x> <y> <type> <file> [<type> <file> ...]\n");
        return 2;
    }
    const QPoint ziel(args[1].toInt(), args[2].toInt());
    auto* daten = new QMimeData;
    for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
        QFile datei(args[i + 1]);
        if (!datei.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i + 1]));
            return 2;
        }
        daten->setData(args[i], datei.readAll());
    }

    // Away from the target, in the screen's lower right.
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Ziehquelle"));
    fenster.setGeometry(1300, 750, 200, 150);
    fenster.show();
    QTimer::singleShot(400, &fenster, [&] {
        QPointer<QDrag> drag = new QDrag(&fenster);
        drag->setMimeData(daten);
        ziehschritte::NachPunkt(fenster.windowHandle(), ziel);
        const Qt::DropAction ergebnis = drag->exec(Qt::CopyAction);
        std::printf("%d\n", int(ergebnis));
        std::fflush(stdout);
        // The drag loop returns at the release; a receiver fetches the data after that. The
        // platform keeps the drag until the receiver says it has finished (or gives up on it),
        // and so does this program.
        if (!drag) {
            QCoreApplication::exit(0);
            return;
        }
        QObject::connect(drag, &QObject::destroyed, &fenster, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(20000, &fenster, [] { QCoreApplication::exit(0); });
    });
    return app.exec();
}
