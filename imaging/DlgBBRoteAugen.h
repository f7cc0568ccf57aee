#pragma once
// CDlgBBRoteAugen, "Rote Augen entfernen" (dialog 237, command 32884 "Rote Augen (Alt)..."): the older
// red-eye tool beside the newer one. Region, steps, undo and buttons work as in CDlgBBRoteAugenNeu
// (without "Rechteck"); the pixel rule works in hue, lightness and saturation: red pixels lose
// their colour, a ring along the outline takes the iris colour, light ones become a glint, the
// rest the pupil's lightness; the outline is softened afterwards. A fixed colour may replace every
// pixel inside instead. Nothing of this dialog is stored in the settings.
//
// The softening adds a random 0..2 to each pixel from one generator seeded once per dialog;
// SetZufallsStart makes it repeat. GUI thread only.

#include "imaging/DlgBBRoteAugenNeu.h"

#include <array>
#include <random>

class QCheckBox;

class CDlgBBRoteAugen : public CDlgBBRoteAugenNeu
{
    Q_OBJECT

public:
    /// The slider pairs, in the order of the dialog's table.
    enum Regler {
        FARBTOLERANZ,
        FARBSAETTIGUNG,
        IRISGROESSE,
        PUPILLENHELLIGKEIT,
        GLANZHELLIGKEIT,
        GLANZGROESSE,
        RANDUNSCHAERFE,
        ANZAHL_REGLER
    };
    /// Picks a colour starting from the given one; empty when cancelled.
    using FarbWahl = std::function<std::optional<ColorRef>(ColorRef start, QWidget* pParent)>;

    CDlgBBRoteAugen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBRoteAugen() override;

    void InitControls() override;
    void DrawZusatz(QPainter& painter) override;

    CRegler& GetRegler(Regler r) { return m_regler[std::size_t(r)]; }
    QCheckBox* FesteFarbeBox() const { return m_pFest; }
    ColorRef IrisFarbe() const { return m_irisFarbe; }
    ColorRef FesteFarbe() const { return m_festeFarbe; }
    /// The parameters as the sliders, colours and box hold them now.
    ROTE_AUGEN_ALT Parameter();

    /// Seeds the generator of the softening anew.
    void SetZufallsStart(unsigned nStart) { m_zufall.seed(nStart); }
    /// The colour dialog behind the two "..." buttons (QColorDialog unless set).
    void SetFarbWahl(FarbWahl wahl) { m_farbWahl = std::move(wahl); }
    /// "..." (2522 fixed colour, 2523 iris colour).
    void OnFarbe(bool bIris);

protected:
    void OnInitDialog() override;
    std::optional<UNDO_BEREICH> PixelRegel(
        QImage& bild, const QPainterPath& pfad, const CRoteAugenRegel::Fortschritt& fortschritt) override;

private:
    std::array<CRegler, ANZAHL_REGLER> m_regler;
    QCheckBox* m_pFest = nullptr;
    QRect m_rectIris;
    QRect m_rectFest;
    ColorRef m_irisFarbe = ColorRef::fromRgb(204, 204, 204);
    ColorRef m_festeFarbe = ColorRef::fromRgb(204, 204, 204);
    std::mt19937 m_zufall;
    FarbWahl m_farbWahl;
};
