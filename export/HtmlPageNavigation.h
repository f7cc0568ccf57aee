#pragma once
// CHtmlPageNavigation: page "Navigation" (dialog 209) of the gallery sheet: navigation as text or
// as images, the two brushes and the size of the images, tooltips, and a preview of the five
// buttons (previous, up, next, previous disabled, next disabled, 5 pixels apart) while "als Bild"
// is chosen. At the start of every run it draws and saves the buttons (ErzeugeNavBilder).
//
// The brush buttons open the brush dialog on the page's brush (enabled with "als Bild" only).
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlNavBilder.h"
#include "export/HtmlSeite.h"

#include <QtCore/QRect>

class QRadioButton;

class CHtmlPageNavigation : public CHtmlSeite
{
    Q_OBJECT

public:
    /// The brush dialog on `daten`: true when OK changed it.
    using PinselDialog = std::function<bool(QWidget* parent, BRUSHDATEN& daten)>;

    CHtmlPageNavigation(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageNavigation() override;

    /// Replaces the brush dialog (tests); empty: CDlgPinsel.
    void SetPinselDialog(PinselDialog dialog) { m_pinselDialog = std::move(dialog); }
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    bool Pruefen() override;
    bool OnApply() override;

    /// Always reports the tooltip flag; with "als Text" returns false at once; otherwise reports
    /// the size, saves the five buttons into `strOrdner` and returns true when all were saved.
    bool ErzeugeNavBilder(const QString& strOrdner, bool& bTooltips, int& nBreite, int& nHoehe);

    /// The page's drawing data as the controls show them.
    HtmlNavKnopfDaten KnopfDaten() const { return m_daten; }
    bool AlsBild() const;
    QRect VorschauRechteck() const { return m_vorschau; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    /// Takes the sizes (with the range check) and repaints the preview.
    bool GroesseUebernehmen();
    void ZustaendeSetzen();
    /// Opens the brush dialog on `daten`; a changed brush marks the page and repaints the preview.
    void PinselWaehlen(BRUSHDATEN& daten);

    QRadioButton* m_pText = nullptr;
    QRadioButton* m_pBild = nullptr;
    QPushButton* m_pHintergrund = nullptr;
    QPushButton* m_pVordergrund = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QCheckBox* m_pTooltips = nullptr;
    QWidget* m_pVorschauPlatz = nullptr;
    QRect m_vorschau;
    HtmlNavKnopfDaten m_daten;
    PinselDialog m_pinselDialog;
};
