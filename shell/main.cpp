// The program's entry. The application object, main frame and views do not exist
// yet; until they do, the program says so instead of pretending to start.

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    err << QString::fromUtf8("Korvinax kann noch nicht gestartet werden: Das Hauptfenster ist noch nicht "
                             "gebaut. Gebaut sind bisher die Bibliotheken und ihre Tests.\n");
    return 1;
}
