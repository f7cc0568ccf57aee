/*
 * Builds the extra row of the picture save dialog and keeps its two values in step with the
 * controls. The constructor creates and wires the controls, but their values arrive only in
 * OnInitDone, so the caller can still set the public members after construction. From then on each
 * click updates a member, which the caller reads once the dialog has closed.
 */
#include "ui/filedialogs/BildFileSaveDialog.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "ui/UiIds.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>

CBildFileSaveDialog::CBildFileSaveDialog(const FileDialogAnfrage& anfrage, PrivateProfile* ini)
    : CMyFileOpenDialog(anfrage)
    , m_pIni(ini)
{
    auto* zusatz = new QWidget(this);
    zusatz->setObjectName(QStringLiteral("dlg_%1").arg(Res::IDD_BILD_SPEICHERN));
    auto* zeile = new QHBoxLayout(zusatz);
    zeile->setContentsMargins(0, 0, 0, 0);
    m_pQualitaet = new CMyQualityButton(zusatz);
    m_pQualitaet->setObjectName(QStringLiteral("ctl_%1").arg(Res::IDC_SPEICHER_QUALITAETSKNOPF));
    zeile->addWidget(m_pQualitaet);
    m_pEigenschaften = new QCheckBox(QStringLiteral("Speichern mit allen Bildeigenschaften"), zusatz);
    m_pEigenschaften->setObjectName(QStringLiteral("ctl_%1").arg(Res::IDC_MIT_EIGENSCHAFTEN));
    zeile->addWidget(m_pEigenschaften);
    zeile->addStretch(1);
    // Row indexes start at 0, so rowCount() names the first free row: with 4 rows the new one gets
    // index 4, across all columns.
    if (QGridLayout* grid = Grid())
        grid->addWidget(zusatz, grid->rowCount(), 0, 1, grid->columnCount());

    // The button is unbound: the dialog keeps the quality and the caller stores it.
    connect(m_pQualitaet, &QPushButton::clicked, this, &CBildFileSaveDialog::QualitaetGeklickt);
    // clicked, not toggled: only the user's click writes the INI, never the start value.
    connect(m_pEigenschaften, &QCheckBox::clicked, this, &CBildFileSaveDialog::EigenschaftenGeklickt);
}

CBildFileSaveDialog::~CBildFileSaveDialog() = default;

void CBildFileSaveDialog::OnInitDone()
{
    // On entry the flag says whether to offer the box; afterwards it holds the box's state. A
    // caller's true with a stored 0 thus ends as false, with the box visible but unchecked.
    if (m_bMitEigenschaften) {
        PrivateProfile* ini = m_pIni ? m_pIni : CIniFile::ProgramProfile();
        const int wert = ini ? CIniFile::GetInt(*ini, SettingsKeys::SaveOptions::SaveProperties)
                             : CIniFile::GetProgramInt(SettingsKeys::SaveOptions::SaveProperties);
        m_bMitEigenschaften = wert != 0;
        m_pEigenschaften->setChecked(m_bMitEigenschaften);
        m_pEigenschaften->show();
    } else {
        m_pEigenschaften->hide();
    }
    m_pQualitaet->SetQualitaet(m_nQualitaet);
}

void CBildFileSaveDialog::QualitaetGeklickt()
{
    // Hands over the member again, so a value changed since OnInitDone is the one the button
    // starts from.
    m_pQualitaet->SetQualitaet(m_nQualitaet);
    m_nQualitaet = m_pQualitaet->ChooseQualitaet();
}

void CBildFileSaveDialog::EigenschaftenGeklickt(bool bAn)
{
    m_bMitEigenschaften = bAn;
    // The writer leaves a read-only INI alone.
    if (m_pIni)
        CIniFile::WriteInt(*m_pIni, SettingsKeys::SaveOptions::SaveProperties, bAn ? 1 : 0);
    else
        CIniFile::WriteProgramInt(SettingsKeys::SaveOptions::SaveProperties, bAn ? 1 : 0);
}
