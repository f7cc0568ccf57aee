#pragma once
// CParamUpdate: page 8 "Update" of the settings sheet: the update folder [UPDATE] Path, where
// start-up looks for a newer program. Any text is stored as it is, also a folder that does not
// exist (it may be a network folder that is not mounted now). "..." (3102) opens the program's
// folder dialog at the current text; a folder other than the text (compared without regard to
// case) replaces it.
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

protected:
    void OnInitDialog() override;

private:
    void OnEdit();

    QLineEdit* m_pPfad = nullptr;
    QPushButton* m_pWaehlen = nullptr;
};
