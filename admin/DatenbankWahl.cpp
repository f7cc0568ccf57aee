/*
 * Runs the chooser with check boxes and passes back its keys; unless the dialog ends with
 * Accepted, the caller's list stays as it was.
 */
#include "admin/DatenbankWahl.h"

CDatenbankWahl::CDatenbankWahl(CDlgKuvoAuswahl::Anschluss anschluss, Ausfuehren ausfuehren)
    : m_anschluss(std::move(anschluss))
    , m_ausfuehren(std::move(ausfuehren))
{
}

bool CDatenbankWahl::WaehleDatenbanken(QWidget* pParent, QStringList& keys)
{
    CDlgKuvoAuswahl dlg(pParent, m_anschluss);
    dlg.m_bCheckBoxen = true;
    const int r = m_ausfuehren ? m_ausfuehren(dlg) : dlg.DoModal();
    if (r != QDialog::Accepted)
        return false;
    keys = dlg.m_arrKeys;
    return true;
}
