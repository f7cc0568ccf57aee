#pragma once
// CDlgBBManipulation, "Bildhelligkeit" (dialog 194, command 32843): brightens or darkens the whole
// picture, only its shadows or only its highlights, then applies contrast and gamma, and shows the
// brightness histograms of source picture and copy. The base (CBasisBildbearbeitung) shows source
// and copy side by side, navigates and lets the copy leave; this dialog adds its sliders, the two
// thresholds, the histograms and how it computes the copy.
//
// Brightness of a pixel: L = (30 R + 59 G + 11 B) / 100. A highlight change acts on pixels above
// the highlight threshold and grows with their distance from it; a shadow change likewise below the
// shadow threshold. The copy has the loaded picture's own size, never the size stored in the record.
// The copy's histogram follows the copy only on "Histogramm". Nothing is stored in the settings.
// GUI thread only; the passes run in row bands on all cores.

#include "imaging/BasisBildbearbeitung.h"

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSpinBox;

class CDlgBBManipulation : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The three brightness sliders.
    enum Helligkeit { GESAMT, SCHATTEN, LICHTER, ANZAHL_HELLIGKEIT };

    /// What the pixel pass changes: brightness values -100..100, thresholds in percent.
    struct Werte
    {
        int nGesamt = 0;
        int nSchatten = 0;
        int nLichter = 0;
        int nSchwelleSchatten = 30;
        int nSchwelleLichter = 70;
    };
    using Histogramm = std::array<std::int64_t, 256>;
    /// Called on the caller's thread with the rows done; false stops.
    using Fortschritt = std::function<bool(int nZeilen)>;

    CDlgBBManipulation(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBManipulation() override;

    void InitControls() override;
    void DrawZusatz(QPainter& painter) override;
    void BerechneKopie() override;
    bool UpdateData(bool bSpeichern = true) override;

    /// "Ausführen" (1389).
    void OnAusfuehren();
    /// "Histogramm" (1403).
    void OnHistogramm();

    QSlider* HelligkeitsRegler(Helligkeit h) const { return m_pSlider[std::size_t(h)]; }
    QLineEdit* HelligkeitsFeld(Helligkeit h) const { return m_pEdit[std::size_t(h)]; }
    QSpinBox* SchwelleSchatten() const { return m_pSchwelleSchatten; }
    QSpinBox* SchwelleLichter() const { return m_pSchwelleLichter; }
    CRegler& GammaRegler() { return m_gamma; }
    CRegler& KontrastRegler() { return m_kontrast; }
    const Werte& GetWerte() const { return m_werte; }
    const Histogramm& HistogrammOriginal() const { return m_histoOriginal; }
    const Histogramm& HistogrammKopie() const { return m_histoKopie; }
    bool HatHistogrammOriginal() const { return m_bHistoOriginal; }
    bool HatHistogrammKopie() const { return m_bHistoKopie; }
    QRect HistogrammFlaeche() const { return m_rectHisto; }

    /// The pixel pass on `bild` (made ARGB32), in row bands on `threads` threads (0: all cores).
    static void Pixelpass(QImage& bild, const Werte& w, int threads = 0, const Fortschritt& fortschritt = {});
    /// Contrast slider position `nKontrast` and gamma position `nGamma` (both 0..100) drawn onto
    /// `bild`; with both at 50 the picture is returned unchanged.
    static QImage KontrastGamma(const QImage& bild, int nKontrast, int nGamma, int threads = 0);
    /// The whole copy in one pass over row bands: `quelle`'s pixels through the pixel pass (when a
    /// brightness value is not 0), then contrast and gamma as KontrastGamma gives them, written into a
    /// new ARGB32 picture of the source's size; the same bytes as those two steps one after the
    /// other. Null for a null source or a stop.
    static QImage Berechne(const QImage& quelle, const Werte& w, int nKontrast, int nGamma, int threads = 0,
        const Fortschritt& fortschritt = {});
    /// The counts of L over every pixel, those of 0 and 255 cleared. False for a null picture.
    static bool Zaehle(
        const QImage& bild, Histogramm& histo, int threads = 0, const Fortschritt& fortschritt = {});
    /// The bucket size for a histogram area `nBreite` wide: 0 when there is no room for one column.
    static int Eimergroesse(int nBreite);

protected:
    void OnInitDialog() override;

private:
    void SchreibeBereiche();
    void SliderBewegt(Helligkeit h, int nWert);
    void FeldVerlassen(Helligkeit h);
    bool ZaehleMitAnzeige(const QImage& bild, Histogramm& histo);
    void ZeigeFortschritt(int nZeilen, int nHoehe);

    std::array<QSlider*, ANZAHL_HELLIGKEIT> m_pSlider {};
    std::array<QLineEdit*, ANZAHL_HELLIGKEIT> m_pEdit {};
    QSpinBox* m_pSchwelleSchatten = nullptr;
    QSpinBox* m_pSchwelleLichter = nullptr;
    QLabel* m_pBereichSchatten = nullptr;
    QLabel* m_pBereichLichter = nullptr;
    CRegler m_gamma;
    CRegler m_kontrast;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressText = nullptr;
    Werte m_werte;
    QRect m_rectSkala;
    QRect m_rectHisto;
    QRect m_rectHistoSkala;
    bool m_bRechtecke = false;
    Histogramm m_histoOriginal {};
    Histogramm m_histoKopie {};
    bool m_bHistoOriginal = false;
    bool m_bHistoKopie = false;
};
