/*
 * Asks for a number and closes with OK only when it lies between 1 and the count given at
 * construction. DoModal refreshes title and field before each run, and accept is the one place
 * that checks the input and writes m_nBildnummer, so a cancelled dialog keeps the old number.
 */
#include "shell/dialogs/DlgGotoBildnummer.h"

#include "core/diag/Rueckmeldung.h"
#include "shell/ShellIds.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgGotoBildnummer::CDlgGotoBildnummer(int nAnzahlBilder, QWidget* parent)
    : QDialog(parent)
    , m_nAnzahl(nAnzahlBilder)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_GOTO_BILDNUMMER));
    setWindowTitle(u"Gehe zur Bildnummer"_s);

    m_pNummer = new QLineEdit(this);
    m_pNummer->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BILDNUMMER));
    m_pNummer->setMinimumWidth(160);

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(u"Bildnummer:"_s, this));
    zeile->addWidget(m_pNummer, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addLayout(OkAbbrechen(this).zeile);
}

CDlgGotoBildnummer::~CDlgGotoBildnummer() = default;

void CDlgGotoBildnummer::InitDialog()
{
    setWindowTitle(u"%1  (1 bis %2)"_s.arg(u"Gehe zur Bildnummer"_s).arg(m_nAnzahl));
    m_pNummer->setText(QString::number(m_nBildnummer));
    // With the old number selected, the first digit typed replaces it.
    m_pNummer->selectAll();
    m_pNummer->setFocus();
}

int CDlgGotoBildnummer::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgGotoBildnummer::accept()
{
    // Read wide, so that a number beyond 32 bits is refused rather than wrapped into range.
    bool ok = false;
    // Empty or non-numeric text leaves ok false, while " 7 " is read as 7. In 32 bits 4294967297
    // would wrap to 1 and pass.
    const qlonglong nummer = m_pNummer->text().trimmed().toLongLong(&ok, 10);
    // With an empty list the count is 0, so no number is accepted.
    if (!ok || nummer < 1 || nummer > m_nAnzahl) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDNUMMER_BEREICH, { 1, m_nAnzahl });
        m_pNummer->setFocus();
        m_pNummer->selectAll();
        return;
    }
    m_nBildnummer = quint32(nummer);
    QDialog::accept();
}
