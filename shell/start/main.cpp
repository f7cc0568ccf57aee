// The program's entry: the heap settings, the Qt application, the application object's
// start, the event loop and the end. The end comes from the main window's close, also when
// the session ends or SIGTERM/SIGHUP arrives (SitzungsEnde, installed by the application).

#include "platform/memory/HeapSettings.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/QtUebersetzung.h"
#include "shell/start/SchrittSteuerung.h"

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
    // Only for the tests that start this binary: a step file named by KORVINAX_SCHRITTE.
    std::unique_ptr<SchrittSteuerung> pSchritte;
    if (app.InitInstance()) {
        pSchritte = SchrittSteuerung::AusUmgebung([&app] { return app.Hauptfenster(); });
        if (pSchritte)
            pSchritte->Starte();
        nErgebnis = QApplication::exec();
    }
    pSchritte.reset();
    const int nExit = app.ExitInstance();
    return nErgebnis != 0 ? nErgebnis : nExit;
}
