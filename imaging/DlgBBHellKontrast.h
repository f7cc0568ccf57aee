#pragma once
// CDlgBBHellKontrast, "Kontrast, Helligkeit, Farbsättigung, Farbton, Gamma" (dialog 456, command
// 32966): the five most used picture settings with a live preview, and optional sharpening. Unlike
// the other editing dialogs it shows no source and copy side by side: it draws one preview of the
// adjusted picture itself and computes the full-size copy only when export, picture window or
// import ask for it (GetBitmapKopie), so the copy always matches the sliders.
//
// Each slider row has a "Zoom" box: ticked, the slider spans only a tenth of its full range on
// either side of its position, for fine steps. The shown values are slider positions divided by
// the row's divisor, with a decimal comma.
//
// The preview is a fitted copy of the picture; its sharpened form is kept per sharpening choice,
// so a slider move costs only the colour pass over the preview. The copy has the loaded picture's
// own size. Nothing is stored in the settings. GUI thread only.

#include "core/image/BildAttribute.h"
#include "core/image/BildBaender.h"
#include "imaging/BasisBildbearbeitung.h"

#include <array>

class QCheckBox;
class QRadioButton;

class CDlgBBHellKontrast : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The slider rows, in the order of the dialog's table.
    enum Zeile { KONTRAST, HELLIGKEIT, SAETTIGUNG, FARBTON, GAMMA, ANZAHL_ZEILEN };

    CDlgBBHellKontrast(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBHellKontrast() override;

    void GoToBild(int nRichtung) override;
    void InitControls() override;
    const GdiBitmap* GetBitmapKopie() const override;
    void BerechneKopie() override;
    bool UpdateData(bool bSpeichern = true) override;

    CRegler& GetRegler(Zeile z) { return m_regler[std::size_t(z)]; }
    QCheckBox* ZoomBox(Zeile z) const { return m_pZoom[std::size_t(z)]; }
    /// 0 "ohne", 1 "wenig", 2 "normal", 3 "stark".
    int Schaerfe() const { return m_nSchaerfe; }
    void SetSchaerfe(int nWahl);

    /// The row's slider re-ranged (Zoom narrowing or full range); with `bReset` it goes back to
    /// its default with Zoom ticked, and the preview follows.
    void SetzeRegler(Zeile z, bool bReset);
    /// The colour matrix and gamma of the current slider values.
    const BildAttribute& Attribute() const { return m_attribute; }
    void ApplyAttribute();

    /// Where the preview is drawn (empty when the dialog leaves no room for it).
    QRect VorschauRect() const { return m_rectVorschau; }
    /// The fitted, unsharpened preview picture (null without one).
    const QImage& VorschauBild() const { return m_vorschauBild; }
    /// The preview as drawn: sharpened as chosen, then through the attributes.
    QImage VorschauGezeichnet();

    /// `bild` sharpened for choice `nWahl` (red, green and blue only); the picture itself for
    /// "ohne" and when the filter gives nothing.
    static QImage Geschaerft(const QImage& bild, int nWahl);
    /// The attributes for contrast k, brightness h, saturation s, hue phi (degrees) and gamma.
    static BildAttribute BaueAttribute(float k, float h, float s, float phi, float gamma);
    /// The preview's place: from `linksOben` down to 10 pixels above the settings group (top
    /// `nGruppeOben`), as far from the right edge of a client `nBreite` wide as from the left;
    /// empty (size 0 at `linksOben`) when that leaves no room.
    static QRect VorschauRechteck(QPoint linksOben, int nGruppeOben, int nBreite);
    /// The narrowed or full range of a row at `nPos`: {min, max}.
    static std::pair<int, int> Bereich(Zeile z, int nPos, bool bZoom);

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void NeuesVorschauBild();
    void InvalidateVorschau();

    std::array<CRegler, ANZAHL_ZEILEN> m_regler;
    std::array<QCheckBox*, ANZAHL_ZEILEN> m_pZoom {};
    std::array<QRadioButton*, 4> m_pSchaerfe {};
    int m_nSchaerfe = 0;
    BildAttribute m_attribute;
    QRect m_rectVorschau;
    bool m_bVorschauBekannt = false;
    QImage m_vorschauBild;
    // The sharpened preview of the last choice: same pixels on every slider move.
    QImage m_geschaerft;
    qint64 m_nGeschaerftSchluessel = 0;
    int m_nGeschaerftWahl = 0;
    // The preview as last drawn: the next slider move fills the same pixels when nobody
    // holds them any more.
    QImage m_gezeichnet;
    // The workers of the colour pass over the preview, kept while the dialog is open: a slider
    // move starts no threads.
    imaging::CBandWorkers m_baender;
};
