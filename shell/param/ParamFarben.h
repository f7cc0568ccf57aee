#pragma once
// CParamFarben: page 2 "Farben" of the settings sheet: the seven colours of [Farben], each
// shown as a sample: the backgrounds of the full-screen display, of a thumbnail cell and of a
// selected cell (brushes, ARGB), the frame colours of normal and selected cells (COLORREF
// 0x00BBGGRR, drawn opaque), and the title statics' background brush and text colour, shown on
// the sample title 2537.
//
// The frame colours and the title's text colour are chosen in the colour dialog
// (CParamAnschluss::farbDialog), the four brushes in the brush dialog (CDlgPinsel, which chooses
// its colours through the same farbDialog). A choice made in a dialog marks the page changed; applying a
// changed page rewrites all seven keys (RandNormal, RandAusgewaehlt, ThumbnailBrush, ThumbnailSelBrush,
// VollbildBrush, BrushBk, Schrift) and the picture view rebuilds its cell pens and brushes and
// repaints at once. Other title statics pick the colours up when they are next made; the
// full-screen window when it next opens.
//
// GUI thread only.

#include "core/image/Pinsel.h"
#include "platform/values/ColorRef.h"
#include "shell/param/ParamAnschluss.h"
#include "ui/param/ParamSeite.h"

#include <array>

class CMyStaticTitel;
class QPushButton;

class CParamFarben : public CParamSeite
{
    Q_OBJECT

public:
    explicit CParamFarben(const CParamAnschluss& anschluss, QWidget* parent = nullptr);
    ~CParamFarben() override;

    bool OnApply() override;

    /// The samples in the order they are painted.
    enum Probe { PROBE_VOLLBILD, PROBE_THUMB, PROBE_THUMB_SEL, PROBE_RAND_NORMAL, PROBE_RAND_SEL, PROBEN };
    /// The placeholder a sample is painted on.
    QWidget* ProbeFeld(Probe probe) const { return m_proben[size_t(probe)]; }
    /// The button of control `nID` (1093, 1095, 1097, 1099, 1101, 1289, 1291).
    QPushButton* Knopf(int nID) const;
    CMyStaticTitel* BeispielTitel() const { return m_pTitel; }

    ColorRef RandNormal() const { return m_randNormal; }
    ColorRef RandAusgewaehlt() const { return m_randAusgewaehlt; }
    ColorRef Schrift() const { return m_schrift; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    // The sheet's attachment, which outlives the page.
    const CParamAnschluss& m_param;
    void ZeichneProbe(Probe probe);
    void OnRand(Probe probe);
    void OnSchrift();

    std::array<QWidget*, PROBEN> m_proben {};
    ColorRef m_randNormal;
    ColorRef m_randAusgewaehlt;
    ColorRef m_schrift;
    BRUSHDATEN m_brushBk;
    BRUSHDATEN m_brushVollbild;
    BRUSHDATEN m_brushThumb;
    BRUSHDATEN m_brushThumbSel;
    CMyStaticTitel* m_pTitel = nullptr;
};
