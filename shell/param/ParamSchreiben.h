#pragma once
// CParamSchreiben: page 1 "Bildqualität" of the settings sheet. Two quality buttons (full
// pictures [Write] BitmapQuality, thumbnails [Write] ThumbnailQuality) store the value chosen in
// their dialog at once, whether or not the sheet is confirmed later; the page itself never
// writes them. Check box 1438 ([Write] Intern) makes thumbnails come from the picture file's
// embedded one; applying it writes the key and switches the process-wide thumbnail method at
// once (CParamAnschluss::setThumbnailIntern).
//
// GUI thread only.

#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

class CMyQualityButton;
class QCheckBox;
class QLabel;

class CParamSchreiben : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamSchreiben(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamSchreiben() override;

    bool OnApply() override;

    CMyQualityButton* VollbildQualitaet() const { return m_pVollbild; }
    CMyQualityButton* MiniaturQualitaet() const { return m_pMiniatur; }
    QCheckBox* InternCheck() const { return m_pIntern; }
    QLabel* MiniaturHinweis() const { return m_pHinweis; }

protected:
    void OnInitDialog() override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    void OnIntern();

    CMyQualityButton* m_pVollbild = nullptr;
    CMyQualityButton* m_pMiniatur = nullptr;
    QLabel* m_pHinweis = nullptr;
    QCheckBox* m_pIntern = nullptr;
};
