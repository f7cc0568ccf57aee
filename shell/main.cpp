// The program's entry. The application object, main frame and views do not exist
// yet; until they do, the program says so instead of pretending to start.

#include "platform/memory/HeapSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char* argv[])
{
    // Before anything allocates or a thread starts: the heap settings hold for the whole run.
    HeapSettings::applyForProgram();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    err << QString::fromUtf8("Korvinax kann noch nicht gestartet werden: Das Hauptfenster ist noch nicht "
                             "gebaut. Gebaut sind bisher die Bibliotheken und ihre Tests.\n");
    return 1;
}
