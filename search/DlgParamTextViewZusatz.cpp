/*
 * Lets the user switch two yes/no settings. InitDialog brings them from the INI into the members
 * and on into the check boxes, and accept takes the way back. Cancelling runs QDialog::reject, so
 * it leaves both the members and the INI as InitDialog found or set them.
 */
#include "search/DlgParamTextViewZusatz.h"

#include "core/ini/IniFile.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgParamTextViewZusatz::CDlgParamTextViewZusatz(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Parameter"_s);
    m_pFarbe = new QCheckBox(u"Grüne Hintergrundfarbe"_s, this);
    m_pFarbe->setObjectName(ctlName(IDC_FARBE));
    m_pSpeicherabfrage = new QCheckBox(u"Speicherabfrage vor Datenänderung "_s, this);
    m_pSpeicherabfrage->setObjectName(ctlName(IDC_SPEICHERABFRAGE));
    auto* pOk = new QPushButton(u"OK"_s, this);
    pOk->setObjectName(ctlName(1));
    pOk->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(2));

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(pOk);
    knoepfe->addWidget(pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFarbe);
    layout->addWidget(m_pSpeicherabfrage);
    layout->addStretch(1);
    layout->addLayout(knoepfe);

    connect(pOk, &QPushButton::clicked, this, &CDlgParamTextViewZusatz::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgParamTextViewZusatz::reject);
}

CDlgParamTextViewZusatz::~CDlgParamTextViewZusatz() = default;

void CDlgParamTextViewZusatz::InitDialog()
{
    // Any number but 0 counts as on: a stored 2 ticks the box, and accept would write it back as
    // 1.
    m_bFarbe = CIniFile::GetProgramInt(kFarbe) != 0;
    m_bSpeicherabfrage = CIniFile::GetProgramInt(kSpeicherabfrage) != 0;
    m_pFarbe->setChecked(m_bFarbe);
    m_pSpeicherabfrage->setChecked(m_bSpeicherabfrage);
}

int CDlgParamTextViewZusatz::DoModal()
{
    // Reading again on each run drops ticks left over from an earlier, cancelled run.
    InitDialog();
    return exec();
}

void CDlgParamTextViewZusatz::accept()
{
    // The members take the state of the boxes, not what the INI holds afterwards, so the caller
    // gets the user's choice even if nothing could be written.
    m_bFarbe = m_pFarbe->isChecked();
    m_bSpeicherabfrage = m_pSpeicherabfrage->isChecked();
    CIniFile::WriteProgramInt(kFarbe, m_bFarbe ? 1 : 0);
    CIniFile::WriteProgramInt(kSpeicherabfrage, m_bSpeicherabfrage ? 1 : 0);
    QDialog::accept();
}
