#pragma once
// CHtmlPageLayout1: page "Layout Bildseite" (dialog 178) of the gallery sheet: titles and heading
// of the picture pages, the header lines over each picture (which of the 18 fields, in which
// order, aligned how, how long, in which colour, with a free text), the picture box or the
// picture's own size, the picture quality (a quality button that writes its own key), sharpening
// and the links to the source copies.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

#include <array>

class CBildButton;
class CMyCheckListBox;
class CMyQualityButton;
class QRadioButton;

class CHtmlPageLayout1 : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageLayout1(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageLayout1() override;

    bool Pruefen() override;
    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// Takes the check list into the header bits and the order text ("4,2,1,...").
    void UebernehmeKopfzeilen(quint32& nBits, QString& strSort) const;

    CMyCheckListBox* Liste() const { return m_pListe; }
    CBildButton* AufKnopf() const { return m_pAuf; }
    CBildButton* AbKnopf() const { return m_pAb; }
    CMyQualityButton* QualitaetKnopf() const { return m_pQualitaet; }

protected:
    void OnInitDialog() override;

private:
    /// The values of the page, in the settings file's order of its block.
    struct Werte
    {
        int nQualitaet = 90;
        ColorRef farbeUeberschrift, farbeKopf;
        quint32 nBits = 0;
        QString strSort;
        int nBreite = 800, nHoehe = 800, bOriginal = 0;
        QString strUeberschrift, strKopfText;
        int nMaxChar = 80;
        QString strTitel;
        int nScharf = 0, nAlign = 1, bMitOriginal = 0;
        QString strLinktext;
        int bLinkImBild = 0;
    };
    Werte Holen() const;
    void Zeigen(const Werte& w);
    void ZustaendeSetzen();

    QLineEdit* m_pTitel = nullptr;
    QLineEdit* m_pUeberschrift = nullptr;
    QLabel* m_pFarbeUeberschrift = nullptr;
    CMyCheckListBox* m_pListe = nullptr;
    CBildButton* m_pAuf = nullptr;
    CBildButton* m_pAb = nullptr;
    std::array<QRadioButton*, 3> m_align {};
    QLabel* m_pFarbeKopf = nullptr;
    QLineEdit* m_pMaxChar = nullptr;
    QLineEdit* m_pKopfText = nullptr;
    QLineEdit* m_pBreite = nullptr;
    QLineEdit* m_pHoehe = nullptr;
    QCheckBox* m_pOriginal = nullptr;
    CMyQualityButton* m_pQualitaet = nullptr;
    std::array<QRadioButton*, 4> m_scharf {};
    QCheckBox* m_pMitOriginal = nullptr;
    QLineEdit* m_pLinktext = nullptr;
    QCheckBox* m_pLinkImBild = nullptr;
    ColorRef m_farbeUeberschrift;
    ColorRef m_farbeKopf;
};
