#pragma once
// CEigenschaftsBlatt: the base of the modal property sheets whose pages a feature library makes
// (the web gallery's sheet). Every page is a CParamSeite and is made (reads its settings) when the
// sheet opens, so all page windows exist while the sheet is open. The OK button is hidden; the
// sheet is closed with "Abbrechen", and what the pages hold reaches the INI file only when a page
// applies them (AlleSeitenUebernehmen, called by the run the sheet offers).
//
// Leaving a page checks it first (CParamSeite::Pruefen, the OnKillActive of the page): a page that
// refuses stays in front. Applying runs the pages' OnApply in page order and stops at the first
// that refuses; the later pages are not applied.
//
// A local object of its caller for one modal run. GUI thread only.

#include <QtWidgets/QDialog>

class CParamSeite;
class QAbstractButton;
class QDialogButtonBox;
class QTabWidget;

class CEigenschaftsBlatt : public QDialog
{
    Q_OBJECT

public:
    /// An empty sheet with the caption `strCaption`.
    explicit CEigenschaftsBlatt(const QString& strCaption, QWidget* parent = nullptr);
    ~CEigenschaftsBlatt() override;

    /// Adds `pSeite` as the next page (the sheet takes it over).
    void AddPage(CParamSeite* pSeite);
    /// Makes every page (each reads its settings once) and brings page 0 to the front.
    void SeitenErzeugen();

    /// OnApply of every page in page order; false at the first page that refuses (it is brought
    /// to the front; the later pages are not applied).
    bool AlleSeitenUebernehmen();

    int SeitenAnzahl() const;
    CParamSeite* Seite(int nIndex) const;
    QTabWidget* Tabs() const { return m_pTabs; }
    QAbstractButton* AbbrechenKnopf() const;
    /// Disables or enables "Abbrechen" (while a run works).
    void SetAbbrechenAktiv(bool bAktiv);

private:
    void OnSeitenwechsel(int nTab);

    QTabWidget* m_pTabs = nullptr;
    QDialogButtonBox* m_pKnoepfe = nullptr;
    int m_nAktuell = -1;
    bool m_bZurueck = false;
    bool m_bOffen = false;
};
