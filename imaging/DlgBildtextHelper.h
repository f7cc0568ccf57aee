#pragma once
// CDlgBildtextHelper, "Auswahl Bildtext" (dialog 188): the small modeless window beside the
// picture-text dialogs. It shows five database texts of the current picture (description, origin,
// search terms 1 and 2, remark) read-only and lets the user choose which of them gives the picture
// text, or none ("aus keinem der Felder", the start).
//
// The owner hands it the current picture with SetBild (again after every change of picture) and
// hears the choice through FeldGewaehlt: on every click of a radio button and after every SetBild,
// so a chosen field follows the picture. Index 0 Beschreibung, 1 Herkunft, 2 Suchbegriff 1,
// 3 Suchbegriff 2, 4 Bemerkung, 5 none.
//
// The window borrows the picture; GUI thread only.

#include <QtWidgets/QDialog>

#include <array>

class CBild;
class QButtonGroup;
class QLineEdit;

class CDlgBildtextHelper : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kKeinFeld = 5;

    explicit CDlgBildtextHelper(QWidget* parent = nullptr);
    ~CDlgBildtextHelper() override;

    /// Shows the window modeless over `pParent`; a window of another parent is made again for it.
    void ShowModeless(QWidget* pParent);
    /// The chosen field, 0 to 5.
    int Feld() const { return m_nFeld; }
    /// Chooses a field as a click on its radio button would (the choice is reported).
    void SetFeld(int nFeld);
    /// The text the picture's field `nFeld` holds (0 to 4); empty otherwise.
    static QString FeldText(const CBild& bild, int nFeld);
    QLineEdit* TextFeld(int nFeld) const { return m_pTexte.at(size_t(nFeld)); }

public slots:
    /// The current picture (null empties the five fields); the choice is reported again.
    void SetBild(CBild* pBild);

signals:
    void FeldGewaehlt(int nFeld);

private:
    int m_nFeld = kKeinFeld;
    QButtonGroup* m_pGruppe = nullptr;
    std::array<QLineEdit*, 5> m_pTexte {};
};
