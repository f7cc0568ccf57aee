/*
 * Shows the print and page setup dialogs through one replaceable function. Both entry points pack
 * their arguments into a request, which goes to the runner from SetRunner or, while none is set,
 * to Qt's modal dialogs in RunDefault.
 */
#include "ui/filedialogs/DruckDialoge.h"

#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

namespace {

// A function-local static is built on first use, so setting a runner during static initialisation
// works too.
DruckDialoge::Runner& druckRunner()
{
    static DruckDialoge::Runner s_druckRunner;
    return s_druckRunner;
}

bool druckDialogZeigen(DruckDialogAnfrage::Art art, QPrinter& drucker, QWidget* pParent)
{
    DruckDialogAnfrage anfrage;
    anfrage.art = art;
    anfrage.pDrucker = &drucker;
    anfrage.pParent = pParent;
    return druckRunner() ? druckRunner()(anfrage) : DruckDialoge::RunDefault(anfrage);
}

} // namespace

void DruckDialoge::SetRunner(Runner runnerFunction)
{
    druckRunner() = std::move(runnerFunction);
}

bool DruckDialoge::RunDefault(const DruckDialogAnfrage& anfrage)
{
    // Without a printer the result is false, the same as a cancelled dialog.
    if (!anfrage.pDrucker)
        return false;
    if (anfrage.art == DruckDialogAnfrage::Einrichten) {
        QPageSetupDialog dialog(anfrage.pDrucker, anfrage.pParent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(anfrage.pDrucker, anfrage.pParent);
    return dialog.exec() == QDialog::Accepted;
}

bool DruckDialoge::DruckDialog(QPrinter& drucker, QWidget* pParent)
{
    return druckDialogZeigen(DruckDialogAnfrage::Drucken, drucker, pParent);
}

bool DruckDialoge::DruckerEinrichten(QPrinter& drucker, QWidget* pParent)
{
    return druckDialogZeigen(DruckDialogAnfrage::Einrichten, drucker, pParent);
}
