#pragma once
// A fake Plasma shell for the wallpaper's tests on the tests' private session bus: keeps the
// scripts it is asked to run.

#include <QtCore/QObject>
#include <QtCore/QStringList>

class FakePlasmaShell : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    QStringList skripte;

public Q_SLOTS:
    void evaluateScript(const QString& strSkript) { skripte.append(strSkript); }
};
