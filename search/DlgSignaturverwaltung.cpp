/*
 * Reads the stored last signature into the dialog and writes the confirmed one back. DoModal runs
 * InitDialog before exec, so each opening reads the store afresh and replaces what an earlier run
 * left in m_csLetzte and m_csNeu. NaechsteSignatur is pure text work and touches neither widgets
 * nor the store. While the user types, the text lives only in the edit; m_csNeu keeps the proposal
 * until accept gets past the write.
 */
#include "search/DlgSignaturverwaltung.h"

#include "core/diag/Rueckmeldung.h"
#include "core/list/Bilddatenhelper.h"
#include "resources/StringIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgSignaturverwaltung::CDlgSignaturverwaltung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Signaturverwaltung"_s);
    m_pLetzte = new QLineEdit(this);
    m_pLetzte->setObjectName(ctlName(IDC_LETZTE));
    m_pLetzte->setReadOnly(true);
    m_pNeu = new QLineEdit(this);
    m_pNeu->setObjectName(ctlName(IDC_NEU));
    auto* pOk = new QPushButton(u"OK"_s, this);
    pOk->setObjectName(ctlName(1));
    pOk->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(2));

    auto* felder = new QFormLayout;
    felder->addRow(u"Letzte vergebene Signatur"_s, m_pLetzte);
    felder->addRow(u"Neue Signatur"_s, m_pNeu);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(pOk);
    knoepfe->addWidget(pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);
    resize(380, 120);

    // The override below runs on OK, so the write comes before closing; Abbrechen goes to the base
    // reject and stores nothing.
    connect(pOk, &QPushButton::clicked, this, &CDlgSignaturverwaltung::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSignaturverwaltung::reject);
}

CDlgSignaturverwaltung::~CDlgSignaturverwaltung() = default;

QString CDlgSignaturverwaltung::NaechsteSignatur(const QString& letzte)
{
    qsizetype anfang = letzte.size();
    // Only ASCII digits count, as the carry below relies on '9' being the last of them. For
    // "A-0099" anfang stops at 2.
    while (anfang > 0 && letzte[anfang - 1] >= u'0' && letzte[anfang - 1] <= u'9')
        --anfang;
    if (anfang == letzte.size())
        return letzte + u'1';
    // Add one to the digit run from its end; a carry out of the first digit widens it.
    QString ergebnis = letzte;
    qsizetype i = ergebnis.size();
    // "A-0099" turns both nines into 0, then raises the 0 at index 3 and returns.
    while (i > anfang) {
        --i;
        if (ergebnis[i] != u'9') {
            ergebnis[i] = QChar(ergebnis[i].unicode() + 1);
            return ergebnis;
        }
        ergebnis[i] = u'0';
    }
    // Reached only when the whole run was nines: "B99" is "B00" here and becomes "B100".
    ergebnis.insert(anfang, u'1');
    return ergebnis;
}

void CDlgSignaturverwaltung::InitDialog()
{
    m_csLetzte = CBilddatenhelper::GetLastSignatur();
    m_csNeu = NaechsteSignatur(m_csLetzte);
    m_pLetzte->setText(m_csLetzte);
    m_pNeu->setText(m_csNeu);
}

int CDlgSignaturverwaltung::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgSignaturverwaltung::accept()
{
    const QString neu = m_pNeu->text();
    if (!neu.isEmpty() && !CBilddatenhelper::SetLastSignatur(neu)) {
        const QString pfad = CBilddatenhelper::GetKeyWortIniPath();
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER,
            { pfad, CBilddatenhelper::SchreibfehlerText(pfad) });
        return;
    }
    m_csNeu = neu;
    QDialog::accept();
}
