#pragma once
// The dialog "Bilder importieren" (136): the choices of "Bilder anzeigen" (CDlgShowBilder)
// and the type the pictures are stored as ("wie Originaltyp", BMP, GIF, PNG, TIF, JPG).
// The save-as group is disabled for a database that links its pictures, which stores no
// files. The folder text is kept in [Verzeichnis] Import.
//
// GUI thread only.

#include "admin/DlgShowBilder.h"

class QRadioButton;

class CDlgImport : public CDlgShowBilder
{
    Q_OBJECT

public:
    /// `bLinkDatenbank`: the current database links its pictures.
    explicit CDlgImport(QWidget* parent = nullptr, bool bLinkDatenbank = false);
    ~CDlgImport() override;

    /// The save-as type 0-5 (IMPORTOPTION::nSpeichernAls).
    int m_nSpeichernAls = 0;

    void OnInitDialog() override;

protected:
    void Uebernehmen() override;

private:
    QGroupBox* m_pGruppe = nullptr;
    QRadioButton* m_pAls[6] = {};
    bool m_bLink = false;
};
