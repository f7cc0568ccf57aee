#pragma once
// CHtmlPageLayout: page "Layout Miniaturbilder" (dialog 177) of the gallery sheet: titles and
// heading of the index pages, thumbnail box, pictures per row and rows per page, the caption under
// each thumbnail (none, a field of the picture, the file name or a free text of at most 99
// characters), the table's columns and border, and the thumbnail quality (a quality button that
// writes its own key; the page applies it only to the run).
//
// Leaving the page checks that the columns are at least as large as the thumbnails.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

#include <array>

class CMyQualityButton;
class QRadioButton;
class QSpinBox;

class CHtmlPageLayout : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageLayout(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageLayout() override;

    /// The range checks and the columns against the thumbnails (OnKillActive).
    bool Pruefen() override;
    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// The caption mode the radios show (0-6).
    int UnterschriftModus() const;
    void SetUnterschriftModus(int nModus);
    CMyQualityButton* QualitaetKnopf() const { return m_pQualitaet; }

protected:
    void OnInitDialog() override;

private:
    /// The values of the page, in the settings file's order of its block.
    struct Werte
    {
        QString strUnterschriftText, strUeberschrift, strTitel;
        int nAnzProZeile = 5, nModus = 0, nMaxChar = 20, nMiniBreite = 80, nMiniHoehe = 80, nQualitaet = 90,
            nSpaltenbreite = 86, nSpaltenhoehe = 86, nTabellenrand = 1, nZeilenProSeite = 4;
        ColorRef farbeUeberschrift, farbeUnterschrift;
    };
    /// The values as the controls show them (numbers out of range as typed).
    Werte Holen() const;
    void Zeigen(const Werte& w);
    void ZustaendeSetzen();

    QLineEdit* m_pTitel = nullptr;
    QLineEdit* m_pUeberschrift = nullptr;
    QLabel* m_pFarbeUeberschrift = nullptr;
    QLineEdit* m_pMiniBreite = nullptr;
    QLineEdit* m_pMiniHoehe = nullptr;
    QLineEdit* m_pAnzProZeile = nullptr;
    QLineEdit* m_pZeilenProSeite = nullptr;
    std::array<QRadioButton*, 7> m_modus {};
    QLineEdit* m_pText = nullptr;
    QLineEdit* m_pMaxChar = nullptr;
    QLabel* m_pFarbeUnterschrift = nullptr;
    QLineEdit* m_pSpaltenbreite = nullptr;
    QLineEdit* m_pSpaltenhoehe = nullptr;
    QLineEdit* m_pTabellenrand = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    ColorRef m_farbeUeberschrift;
    ColorRef m_farbeUnterschrift;
};
