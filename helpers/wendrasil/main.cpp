// The updater "Wendrasil": started by the program with the job file's path as its only argument.

#include "helpers/wendrasil/WendrasilDlg.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendrasil"));
    // The command line after the program's name, as the job reads it.
    const QStringList argumente = QApplication::arguments().mid(1);
    CWendrasilDlg dlg(argumente.join(u' '));
    dlg.exec();
    return 0;
}
