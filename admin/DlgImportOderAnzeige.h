#pragma once
// The dialog "Import oder Anzeige" (227): what happens with dropped or pasted picture files
// and folders, importing them into the current database or only showing them, and whether
// dropped folders are searched with their sub-folders. Without a writable database only
// showing is offered.
//
// GUI thread only.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CDlgImportOderAnzeige : public QDialog
{
    Q_OBJECT

public:
    /// `nDateien` picture files and `nOrdner` folders were dropped; `strDatenbank` is the
    /// current database's display name, `bSchreibbar` whether it is open and writable.
    CDlgImportOderAnzeige(
        int nDateien, int nOrdner, const QString& strDatenbank, bool bSchreibbar, QWidget* parent = nullptr);
    ~CDlgImportOderAnzeige() override;

    /// 0 import, 1 only show.
    int m_nAuswahl = 0;
    bool m_bRekursiv = false;

    void OnInitDialog();
    int DoModal();

    QRadioButton* ImportButton() const { return m_pImport; }
    QRadioButton* AnzeigeButton() const { return m_pAnzeige; }
    QCheckBox* RekursivBox() const { return m_pRekursiv; }

public slots:
    void accept() override;

private:
    void OnNurAnzeigen();

    int m_nDateien;
    int m_nOrdner;
    bool m_bSchreibbar;
    QRadioButton* m_pImport = nullptr;
    QRadioButton* m_pAnzeige = nullptr;
    QLineEdit* m_pDatenbank = nullptr;
    QCheckBox* m_pRekursiv = nullptr;
};
