#pragma once
// CHtmlPageHintergrund: page "Hintergrund" (dialog 179) of the gallery sheet: for the index pages
// and for the picture pages each a background image or colour, and a background sound. With
// "Farbe" chosen the group's image edit is disabled.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

#include <array>

class QRadioButton;

class CHtmlPageHintergrund : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageHintergrund(const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageHintergrund() override;

    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

protected:
    void OnInitDialog() override;

private:
    /// One group: 0 the index pages, 1 the picture pages.
    struct Gruppe
    {
        QRadioButton* pBild = nullptr;
        QRadioButton* pFarbe = nullptr;
        QLineEdit* pBildEdit = nullptr;
        QLineEdit* pSoundEdit = nullptr;
        QLabel* pFeld = nullptr;
        ColorRef farbe;
    };
    /// The values of one group.
    struct Werte
    {
        int nWahl = 0; ///< 0 image, 1 colour
        QString strBild, strSound;
        ColorRef farbe { 0xFFFFFFu };
    };
    Werte Holen(int i) const;
    void Zeigen(int i, const Werte& w);
    void ZustaendeSetzen();

    std::array<Gruppe, 2> m_gruppen;
};
