#pragma once
// The dialog "Gehe zur Bildnummer": asks for a picture number within the shown list. The
// title says the range ("Gehe zur Bildnummer  (1 bis 25)"); OK takes only a number from 1 to
// the number of pictures, otherwise message 992 and the dialog stays open.
//
// The opener passes the number of pictures in the active document's shown list. GUI thread
// only.

#include <QtWidgets/QDialog>

class QLineEdit;

class CDlgGotoBildnummer : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgGotoBildnummer(int nAnzahlBilder, QWidget* parent = nullptr);
    ~CDlgGotoBildnummer() override;

    /// The picture number (1-based): the field starts with it; after OK the chosen one.
    quint32 m_nBildnummer = 1;

    /// Fills the field and the title (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    QLineEdit* NummerFeld() const { return m_pNummer; }

public slots:
    /// OK: checks the range (message 992 outside it).
    void accept() override;

private:
    int m_nAnzahl;
    QLineEdit* m_pNummer = nullptr;
};
