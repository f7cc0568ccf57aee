#pragma once
// CBildFileSaveDialog: the picture save dialog. Below Qt's fields stand the quality button
// (ctl_1303, shows the JPEG quality; a click chooses another) and the check box
// "Speichern mit allen Bildeigenschaften" (ctl_1387).
//
// The caller sets m_nQualitaet and m_bMitEigenschaften before showing and reads them
// afterwards. With m_bMitEigenschaften 0 the check box is hidden and the INI is never
// touched; otherwise the box starts from [SaveOptions] SaveProperties and a click writes
// it there (a read-only INI keeps its value). GUI thread only.

#include "ui/filedialogs/MyFileOpenDialog.h"

class CMyQualityButton;
class PrivateProfile;
class QCheckBox;

class CBildFileSaveDialog : public CMyFileOpenDialog
{
public:
    /// `ini` receives SaveProperties; null = the program INI. It must outlive the dialog.
    explicit CBildFileSaveDialog(const FileDialogAnfrage& anfrage, PrivateProfile* ini = nullptr);
    ~CBildFileSaveDialog() override;

    int m_nQualitaet = 100;
    bool m_bMitEigenschaften = true;

    CMyQualityButton* QualitaetsKnopf() const { return m_pQualitaet; }
    QCheckBox* EigenschaftenBox() const { return m_pEigenschaften; }

protected:
    void OnInitDone() override;

private:
    void QualitaetGeklickt();
    void EigenschaftenGeklickt(bool bAn);

    PrivateProfile* m_pIni = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    QCheckBox* m_pEigenschaften = nullptr;
};
