/*
 * Adds a row of six radio buttons to the base dialog, the checked button's index being the result;
 * OnInitDialog and Uebernehmen each run the base version first and then deal with that row.
 */
#include "admin/DlgImport.h"

#include "admin/AdminIds.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgImport::CDlgImport(QWidget* parent, bool bLinkDatenbank)
    : CDlgShowBilder(parent, true)
    , m_bLink(bLinkDatenbank)
{
    m_pGruppe = new QGroupBox(u"Importierte Bilder abspeichern als"_s, this);
    m_pGruppe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IMPORT_ALS_GRUPPE));
    const QString texte[6] = { u"wie Originaltyp"_s, u"BMP"_s, u"GIF"_s, u"PNG"_s, u"TIF"_s, u"JPG"_s };
    auto* zeile = new QHBoxLayout(m_pGruppe);
    for (int i = 0; i < 6; ++i) {
        m_pAls[i] = new QRadioButton(texte[i], m_pGruppe);
        // The control ids must run consecutively from IDC_IMPORT_ALS_ORIGINAL in the order of the
        // texts.
        m_pAls[i]->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IMPORT_ALS_ORIGINAL + i));
        zeile->addWidget(m_pAls[i]);
    }
    // Goes in before the column's last item, which stays at the bottom.
    m_pSpalte->insertWidget(m_pSpalte->count() - 1, m_pGruppe);
}

CDlgImport::~CDlgImport() = default;

void CDlgImport::OnInitDialog()
{
    CDlgShowBilder::OnInitDialog();
    m_pAls[0]->setChecked(true);
    // A linking database stores no files, so there is no type to store them as.
    m_pGruppe->setEnabled(!m_bLink);
}

void CDlgImport::Uebernehmen()
{
    CDlgShowBilder::Uebernehmen();
    // A disabled group keeps button 0 checked from OnInitDialog, so a linking database yields 0.
    m_nSpeichernAls = 0;
    for (int i = 0; i < 6; ++i)
        if (m_pAls[i]->isChecked())
            m_nSpeichernAls = i;
}
