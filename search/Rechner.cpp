/*
 * Picks a calculator by trying a fixed list of program names in order of preference, and launches
 * a given path; the empty path of a failed search can go straight to starten, which then returns
 * false.
 */
#include "search/Rechner.h"

#include "core/util/UtilProzess.h"

#include <QtCore/QStandardPaths>

QString Rechner::finden(const QStringList& ordner)
{
    static const char* const kRechner[]
        = { "gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc" };
    for (const char* name : kRechner) {
        const QString strPfad = QStandardPaths::findExecutable(QString::fromLatin1(name), ordner);
        if (!strPfad.isEmpty())
            return strPfad;
    }
    return QString();
}

bool Rechner::starten(const QString& strProgramm)
{
    if (strProgramm.isEmpty())
        return false;
    CStartProg::STARTPROGDATEN daten;
    daten.program = strProgramm;
    return CStartProg::Start(daten) == 0;
}
