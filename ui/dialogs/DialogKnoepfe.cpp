/*
 * Creates the two buttons as children of the dialog and connects them to it, then returns them
 * with their row.
 */
#include "ui/dialogs/DialogKnoepfe.h"

#include "core/diag/Rueckmeldung.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

DialogKnoepfe OkAbbrechen(QDialog* dialog)
{
    DialogKnoepfe k;
    k.ok = new QPushButton(u"OK"_s, dialog);
    k.ok->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    k.ok->setDefault(true);
    k.abbrechen = new QPushButton(u"Abbrechen"_s, dialog);
    k.abbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    QObject::connect(k.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(k.abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
    // The layout has no owner until the caller adds it to another; the buttons already belong to
    // the dialog.
    k.zeile = new QHBoxLayout;
    k.zeile->addStretch(1);
    k.zeile->addWidget(k.ok);
    k.zeile->addWidget(k.abbrechen);
    return k;
}
