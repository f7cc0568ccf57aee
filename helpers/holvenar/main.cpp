// The version-check program "Holvenar": started by the main program without arguments.

#include "helpers/holvenar/HolvenarApp.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Holvenar"));
    QApplication::setQuitOnLastWindowClosed(false);
    CHolvenarApp holvenar;
    return holvenar.Run();
}
