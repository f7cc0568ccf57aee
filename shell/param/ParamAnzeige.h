#pragma once
// CParamAnzeige: page 7 "Anzeigemode" of the settings sheet: the interpolation mode of
// thumbnails ([Anzeige] ModeThumb, combo 1466) and of large pictures ([Anzeige] ModeBig,
// combo 1463), each one of the eight modes 0-7 ("Standard" ... "Bicubic (hohe Qualität)") with
// its number as item data. A stored number that is none of them shows "Standard".
//
// Each combo has its own changed flag and only a changed one is written. The picture view
// reads both keys whenever it draws; so that a change shows at once, applying a changed
// thumbnail mode while the grid shows a non-empty list sends hint 11, and a changed large
// mode while a single picture shows sends hint 10 with that picture. Nothing else is sent.
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class QComboBox;

class CParamAnzeige : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamAnzeige(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamAnzeige() override;

    bool OnApply() override;

    /// The eight modes in list order: text and number.
    struct Modus
    {
        const char16_t* text;
        int nNummer;
    };
    static const Modus kModi[8];

    QComboBox* ThumbCombo() const { return m_pThumb; }
    QComboBox* BigCombo() const { return m_pBig; }

protected:
    void OnInitDialog() override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    static void Fuelle(QComboBox* pCombo, int nWert);
    /// Shows the changed mode at once (hint 11 in the grid, hint 10 in single-picture mode).
    void Auffrischen();

    bool m_bBigGeaendert = false;
    bool m_bThumbGeaendert = false;
    QComboBox* m_pThumb = nullptr;
    QComboBox* m_pBig = nullptr;
};
