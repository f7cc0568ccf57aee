#pragma once
// CParamUpdate: page 8 "Update" of the settings sheet: the update folder [UPDATE] Path, where
// start-up looks for a newer program. Any text is stored as it is, also a folder that does not
// exist (it may be a network folder that is not mounted now). "..." (3102) opens the program's
// folder dialog at the current text; a folder other than the text (compared without regard to
// case) replaces it. "Updateserver" (1013) is the base address [UPDATE] Server of the update server
// the version-check program asks; an empty text stands for the program's standard address.
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class QLineEdit;
class QPushButton;

class CParamUpdate : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamUpdate(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamUpdate() override;

    bool OnApply() override;

    QLineEdit* PfadEdit() const { return m_pPfad; }
    QPushButton* WaehlenKnopf() const { return m_pWaehlen; }
    QLineEdit* ServerEdit() const { return m_pServer; }

protected:
    void OnInitDialog() override;

private:
    void OnEdit();

    QLineEdit* m_pPfad = nullptr;
    QPushButton* m_pWaehlen = nullptr;
    QLineEdit* m_pServer = nullptr;
    bool m_bServerGeaendert = false;
};
