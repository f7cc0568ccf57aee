/*
 * Builds the widgets and layouts of a tree chooser dialog and wires its buttons. Bauen creates the
 * parts with the dialog or the search group as parent, so Qt deletes them with the dialog and the
 * pointers in the returned struct own nothing. Object names made by ctlName from the control ids
 * link the steps: Bauen gives them to the buttons, and Knopf finds a button again by them.
 * Verbinden comes after Bauen, since it needs the tree and the button list filled there.
 */
#include "search/AuswahlRahmen.h"

#include "core/diag/Rueckmeldung.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

CAuswahlRahmen CAuswahlRahmen::Bauen(QDialog& dlg, std::span<const AuswahlKnopf> zeile, const QString& strUnd,
    const QString& strOder, bool bMitGruppe, const QString& strHinweis, QSize minimum)
{
    CAuswahlRahmen r;
    r.pBaum = new CNeuTreeCtrl(&dlg);
    r.pBaum->setObjectName(ctlName(Res::IDC_TT_BAUM));

    r.pGruppe = new QGroupBox(QStringLiteral("Suchkriterium"), &dlg);
    r.pGruppe->setObjectName(ctlName(Res::IDC_TT_GRUPPE));
    r.pUnd = new QRadioButton(strUnd, r.pGruppe);
    r.pUnd->setObjectName(ctlName(Res::IDC_TT_UND));
    r.pOder = new QRadioButton(strOder, r.pGruppe);
    r.pOder->setObjectName(ctlName(Res::IDC_TT_ODER));
    auto* gruppe = new QVBoxLayout(r.pGruppe);
    gruppe->addWidget(r.pUnd);
    gruppe->addWidget(r.pOder);
    // Hidden before the layout is measured, so that it takes no room.
    if (!bMitGruppe)
        r.pGruppe->hide();

    r.pListe = new QListWidget(&dlg);
    r.pListe->setObjectName(ctlName(Res::IDC_TT_LISTE));
    r.pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    r.pListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    r.pHinweis = new QLabel(strHinweis, &dlg);
    r.pHinweis->setObjectName(ctlName(Res::IDC_TT_TITEL));
    r.pHinweis->setWordWrap(true);

    for (const AuswahlKnopf& def : zeile) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), &dlg);
        knopf->setObjectName(ctlName(def.nId));
        // Each button as wide as its text: the row makes the dialog wide enough for all.
        knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        r.knoepfe.append(knopf);
    }
    // Either is null when the caller's row lacks that button; then no default button is set, or
    // the row gets no stretch.
    QPushButton* ok = Knopf(r.knoepfe, CRueckmeldung::IDOK);
    QPushButton* abbrechen = Knopf(r.knoepfe, CRueckmeldung::IDCANCEL);
    if (ok)
        ok->setDefault(true);

    // 5 pixels to the edges and between the parts, 8 between buttons.
    auto* links = new QVBoxLayout;
    links->setSpacing(5);
    links->addWidget(r.pBaum, 1);
    links->addWidget(r.pGruppe);
    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(5);
    rechts->addWidget(r.pListe, 1);
    rechts->addWidget(r.pHinweis);
    auto* oben = new QHBoxLayout;
    oben->setSpacing(5);
    oben->addLayout(links, 1);
    oben->addLayout(rechts, 1);
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->setSpacing(8);
    // Buttons keep the order of the caller's row. The stretch goes in just before Abbrechen and
    // pushes it to the right, together with whatever follows it.
    for (QPushButton* knopf : std::as_const(r.knoepfe)) {
        if (knopf == abbrechen)
            knopfZeile->addStretch(1);
        knopfZeile->addWidget(knopf);
    }
    auto* alles = new QVBoxLayout(&dlg);
    alles->setContentsMargins(5, 5, 5, 5);
    alles->setSpacing(5);
    alles->addLayout(oben, 1);
    alles->addLayout(knopfZeile);
    // Never smaller than the German texts need: an explicit minimum would override the
    // layout's own.
    dlg.setMinimumSize(minimum.expandedTo(alles->minimumSize()));
    return r;
}

// Compares object names, so nId must be the id the button was named with; if two buttons share a
// name, the first in the list wins.
QPushButton* CAuswahlRahmen::Knopf(const QList<QPushButton*>& knoepfe, int nId)
{
    const QString name = ctlName(nId);
    for (QPushButton* knopf : knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
}

void CAuswahlRahmen::Verbinden(QDialog& dlg, const std::function<void()>& listeNeu) const
{
    // The lambdas capture this pointer and not the struct, so the frame object may go out of scope
    // while the dialog lives on.
    CNeuTreeCtrl* baum = pBaum;
    // The row should hold every button looked up here: for a missing one Knopf gives null, and
    // connect then prints a warning and makes no connection.
    QObject::connect(Knopf(knoepfe, CRueckmeldung::IDOK), &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(Knopf(knoepfe, CRueckmeldung::IDCANCEL), &QPushButton::clicked, &dlg, &QDialog::reject);
    // The tree is changed before listeNeu runs, so that the rebuild finds its new state. The
    // lambda keeps its own copy of listeNeu; whatever that captures must live as long as the
    // button can be clicked.
    QObject::connect(
        Knopf(knoepfe, Res::IDC_TT_NICHTS_MARKIEREN), &QPushButton::clicked, &dlg, [baum, listeNeu] {
            baum->SetCheckRecursive(nullptr, false, 0);
            listeNeu();
        });
    QObject::connect(Knopf(knoepfe, Res::IDC_TT_ALLE_AUF), &QPushButton::clicked, &dlg,
        [baum] { baum->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true); });
    QObject::connect(Knopf(knoepfe, Res::IDC_TT_ALLE_ZU), &QPushButton::clicked, &dlg,
        [baum] { baum->ExpandRecursive(nullptr, CNeuTreeCtrl::ZUKLAPPEN, true); });
    // Without a selected item the click does nothing; passing the null on would make it the same
    // call as the button for the whole tree.
    QObject::connect(Knopf(knoepfe, Res::IDC_TT_AUF), &QPushButton::clicked, &dlg, [baum] {
        if (QTreeWidgetItem* item = baum->GetSelectedItem())
            baum->ExpandRecursive(item, CNeuTreeCtrl::AUFKLAPPEN, true);
    });
    QObject::connect(Knopf(knoepfe, Res::IDC_TT_ZU), &QPushButton::clicked, &dlg, [baum] {
        if (QTreeWidgetItem* item = baum->GetSelectedItem())
            baum->ExpandRecursive(item, CNeuTreeCtrl::ZUKLAPPEN, true);
    });
}
