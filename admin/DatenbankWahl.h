#pragma once
// CDatenbankWahl: the administration library's side of IDatenbankWahl, the chooser
// (CDlgKuvoAuswahl) in its check-box mode. CAdminBefehle holds one for the main window's
// life. GUI thread only.

#include "admin/DlgKuvoAuswahl.h"
#include "ui/DatenbankWahl.h"

#include <functional>

class CDatenbankWahl final : public IDatenbankWahl
{
public:
    /// Runs the prepared dialog and returns its result code; empty: its DoModal. Tests work
    /// the dialog through it.
    using Ausfuehren = std::function<int(CDlgKuvoAuswahl& dlg)>;

    explicit CDatenbankWahl(CDlgKuvoAuswahl::Anschluss anschluss = {}, Ausfuehren ausfuehren = {});

    bool WaehleDatenbanken(QWidget* pParent, QStringList& keys) override;

private:
    CDlgKuvoAuswahl::Anschluss m_anschluss;
    Ausfuehren m_ausfuehren;
};
