#pragma once
// Rechner: the desktop's calculator, which the text search starts from its button
// "Rechner ...": the first of gnome-calculator, kcalc, galculator, qalculate-gtk and xcalc
// found in PATH (as the system-information program is found), started with an argument
// vector through CStartProg, never through a shell or a command string.
//
// Static and reentrant.

#include <QtCore/QString>
#include <QtCore/QStringList>

class Rechner
{
public:
    /// The calculator's full path, or empty when none is installed. `ordner` searched instead
    /// of PATH when not empty.
    static QString finden(const QStringList& ordner = QStringList());
    /// Starts the program `strProgramm` without arguments, detached; true when it started.
    static bool starten(const QString& strProgramm);
};
