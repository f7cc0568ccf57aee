// The program's entry: the heap settings, the Qt application, the application object's
// start, the event loop and the end.

#include "platform/memory/HeapSettings.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/QtUebersetzung.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

int main(int argc, char* argv[])
{
    // Before anything allocates or a thread starts: the heap settings hold for the whole run.
    HeapSettings::applyForProgram();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvinax"));
    QtUebersetzung::Laden(&qapp);

    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    CKorvinaxApp app(CKorvinaxApp::ProzessUmgebung(arguments));
    int nErgebnis = 0;
    if (app.InitInstance())
        nErgebnis = QApplication::exec();
    const int nExit = app.ExitInstance();
    return nErgebnis != 0 ? nErgebnis : nExit;
}
