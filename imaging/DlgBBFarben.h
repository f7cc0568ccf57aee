#pragma once
// CDlgBBFarben, "Farben" (dialog 156, command 32811 "Farben / Kontrast ..."): changes the colours
// of a copy of the current picture through colour matrices: per-channel offsets and scales,
// rotations between the colour planes, gamma, a threshold, and a weighted grey conversion. The
// base (CBasisBildbearbeitung) shows source and copy, navigates and lets the copy leave; this
// dialog adds its eleven slider pairs, two check boxes and how it computes the copy.
//
// The copy has the size of the loaded picture, never the size stored in the record (a stale
// stored size once stretched or cropped it). Nothing of this dialog is stored in the settings.
// GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;

class CDlgBBFarben : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The slider pairs, in the order of the dialog's table.
    enum Regler {
        ADD_ROT,
        ADD_GRUEN,
        ADD_BLAU,
        MUL_ROT,
        MUL_GRUEN,
        MUL_BLAU,
        ROT_RG,
        ROT_GB,
        ROT_BR,
        SCHWELLE,
        GAMMA,
        ANZAHL_REGLER
    };

    CDlgBBFarben(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBFarben() override;

    void InitControls() override;
    void BerechneKopie() override;

    CRegler& GetRegler(Regler r) { return m_regler[std::size_t(r)]; }
    QCheckBox* SchwellwertBox() const { return m_pSchwellwert; }
    QCheckBox* SchwarzWeissBox() const { return m_pSchwarzWeiss; }

    /// "Ausführen" (1389): the copy again, both panes again.
    void OnAusfuehren();
    /// "Schwarz-Weiss Bild" (2906): the weights 51, 100, 19 and offsets and rotations off, or
    /// back to 100, 100, 100 with everything on. The copy waits for "Ausführen".
    void OnSchwarzWeiss();

    /// The gamma of the first pass for gamma slider position `nPos`: nPos x 0.02, at least 0.01.
    static float Gamma(int nPos);

protected:
    void OnInitDialog() override;

private:
    void Graustufen(QImage& bild, float wr, float wg, float wb);

    std::array<CRegler, ANZAHL_REGLER> m_regler;
    QCheckBox* m_pSchwellwert = nullptr;
    QCheckBox* m_pSchwarzWeiss = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressText = nullptr;
};
