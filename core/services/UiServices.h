#pragma once
// What the core tells and asks the user, and the screens and dialogs it reaches through the program.
// One group of what the program installs into the core (CoreServices::ui); a file that
// reads only this group includes only this header and reads it through current().

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class CRueckmeldung;
struct MONITORDATEN;

struct UiServices
{
    /// What the core tells and asks the user (core/diag/Rueckmeldung.h); null: nothing is
    /// shown, nothing aborted, questions answer "cancel".
    CRueckmeldung* feedback = nullptr;
    /// The screens window positions are fitted to; empty: the system's screens.
    std::function<QList<MONITORDATEN>()> monitorSource;
    /// The file dialog of the property files (CBildEigenschaftDatei); empty: an empty path
    /// counts as cancelled.
    std::function<QString(bool save, const QString& startPath, const QString& filter)> propertyFileDialog;

    /// This group of the installed set (CoreServices::current().ui).
    static const UiServices& current();
};
