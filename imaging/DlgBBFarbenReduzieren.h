#pragma once
// CDlgBBFarbenReduzieren, "Farben reduzieren" (dialog 368, command 32949): the copy of the current
// picture as a palette picture of at most 256 colours (QImage::Format_Indexed8), for GIF files or
// indexed PNGs. Three ways: an octree palette fitted to the picture (8..256 colours), the fixed
// web-safe 6 x 6 x 6 colour cube (always 256 entries) and grey levels (2..256). The base
// (CBasisBildbearbeitung) shows source and copy, navigates and lets the copy leave; export keeps
// the palette, the import stores a JPEG made from it.
//
// Every opening (and "Rücksetzen") starts on the colour cube with the count disabled; choosing a
// mode puts the count back to 256 without computing. The reduction runs on the GUI thread under the
// long-operation pump, so the bar (1149) and its percentage (1167) repaint while it works. The copy
// has the loaded picture's size. Nothing is stored in the settings. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <array>

class QLabel;
class QProgressBar;
class QRadioButton;

class CDlgBBFarbenReduzieren : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The dialog's modes, in the order of its radios.
    enum Modus { OCTREE = 0, STANDARD = 1, GRAU = 2, ANZAHL_MODI };

    CDlgBBFarbenReduzieren(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBFarbenReduzieren() override;

    void InitControls() override;
    void BerechneKopie() override;
    void GoToBild(int nRichtung) override;
    bool UpdateData(bool bSpeichern = true) override;

    int GetModus() const { return m_nModus; }
    CRegler& Anzahl() { return m_anzahl; }
    QRadioButton* Radio(Modus modus) const { return m_pRadio[std::size_t(modus)]; }
    QProgressBar* Fortschritt() const { return m_pProgress; }
    QLabel* FortschrittText() const { return m_pProgressText; }

    /// "Ausführen" (1389): the copy again, shown.
    void OnAusfuehren();
    /// A radio: the count's range for the chosen mode at 256, enabled for octree and grey.
    void OnModus();

private:
    int m_nModus = -1;
    CRegler m_anzahl;
    std::array<QRadioButton*, ANZAHL_MODI> m_pRadio {};
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressText = nullptr;
};
