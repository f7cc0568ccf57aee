// The updater "Wendrasil": started by the program with the job file's path as its only argument.

#include "helpers/wendrasil/WendrasilApp.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendrasil"));
    CWendrasilApp wendrasil(QApplication::arguments().mid(1));
    return wendrasil.Run();
}
