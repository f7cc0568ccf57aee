#pragma once
// CEigenschaftsBlatt: the base of the modal property sheets whose pages a feature library makes
// (the web gallery's sheet). Every page is a CParamSeite and is made (reads its settings) when the
// sheet opens, so all page windows exist while the sheet is open. The OK button is hidden; the
// sheet is closed with "Abbrechen", and what the pages hold reaches the INI file only when a page
// applies them (AlleSeitenUebernehmen, called by the run the sheet offers).
//
// A sheet may instead offer "OK" (MitOk) and make its pages only when they are first shown
// (SeiteZeigen): OK checks every shown page, applies them in page order and closes the sheet;
// a page never shown is neither checked nor applied, so it writes nothing.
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

    /// Makes only page `nSeite` (it reads its settings) and brings it to the front; the other
    /// pages are made when the user first shows them.
    void SeiteZeigen(int nSeite);
    /// Adds "OK" (control 1): it runs OnOk.
    void MitOk();
    /// Checks every page that was shown, then applies them in page order and closes the sheet
    /// as accepted. False, the sheet open on the page that refused, when a check or an apply
    /// fails (nothing is written when a check fails).
    bool OnOk();

    /// OnApply of every page that was made, in page order; false at the first page that
    /// refuses (it is brought to the front; the later pages are not applied).
    bool AlleSeitenUebernehmen();

    int SeitenAnzahl() const;
    CParamSeite* Seite(int nIndex) const;
    QTabWidget* Tabs() const { return m_pTabs; }
    QAbstractButton* AbbrechenKnopf() const;
    /// "OK"; null unless MitOk was called.
    QAbstractButton* OkKnopf() const;
    /// Disables or enables "Abbrechen" (while a run works).
    void SetAbbrechenAktiv(bool bAktiv);

private:
    void OnSeitenwechsel(int nTab);
    /// Brings page `nIndex` to the front without checking the page left, the focus back on
    /// the field that page last gave it.
    void ZurueckAuf(int nIndex);

    QTabWidget* m_pTabs = nullptr;
    QDialogButtonBox* m_pKnoepfe = nullptr;
    int m_nAktuell = -1;
    bool m_bZurueck = false;
    bool m_bOffen = false;
};
