#pragma once
// CDlgBBRoteAugenNeu, "Rote Augen entfernen" (dialog 326, command 32933 "Rote Augen ..."): the user
// outlines an eye over the source picture (free hand, ellipse, circle or rectangle; the tracker
// moves and sizes it), "Ausführen" tones the red pixels inside down on the copy, and each such step
// can be taken back with "Zurücknehmen", the latest first. Steps accumulate on one copy until a
// reset or a move to another picture empties the list. "Toleranz" is kept in [BildRoteAugen].
//
// The older variant (CDlgBBRoteAugen) shares these mechanics and brings its own pixel rule. GUI
// thread only; timer 100 keeps "Ausführen" and "Zurücknehmen" current while the user draws.

#include "imaging/BasisBildbearbeitung.h"
#include "imaging/RoteAugenRegel.h"

#include <QtCore/QTimer>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;

class CDlgBBRoteAugenNeu : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    CDlgBBRoteAugenNeu(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBRoteAugenNeu() override;

    void GoToBild(int nRichtung) override;
    void InitControls() override;
    void BerechneKopie() override;
    void DrawZusatz(QPainter& painter) override;

    /// "Ausführen" (1389): one step over the drawn region, then the region is cleared.
    void OnAusfuehren();
    /// "Zurücknehmen" (2591): the latest step taken back.
    void OnZuruecknehmen();
    /// "Ausführen" while the region has points, "Zurücknehmen" while steps can be taken back.
    void UpdateButtons();

    const QList<UNDO_BEREICH>& UndoListe() const { return m_undo; }
    CRegler& Toleranz() { return m_toleranz; }
    QButtonGroup* Strichtyp() const { return m_pStrichtyp; }
    QButtonGroup* Strichfarbe() const { return m_pStrichfarbe; }
    QTimer& Timer() { return m_timer; }
    /// The outline colours of "Strichfarbe": green, blue, yellow.
    static ColorRef StrichFarbe(int n);

protected:
    /// For the older variant: template `nIDD`, without "Rechteck" and without "Toleranz".
    CDlgBBRoteAugenNeu(int nIDD, bool bAlt, CBildArray* pListe, ImagingDienste dienste, QWidget* parent);
    void OnInitDialog() override;
    void OnDestroy() override;
    /// One step's pixel rule on `bild` (the copy); the record of what it changed, none when it
    /// changed nothing.
    virtual std::optional<UNDO_BEREICH> PixelRegel(
        QImage& bild, const QPainterPath& pfad, const CRoteAugenRegel::Fortschritt& fortschritt);
    /// Shape and colour radios to their defaults (ellipse, green).
    void SetzeStrich();
    /// What every reset does after the controls: the list emptied, the region cleared, a fresh
    /// copy, the buttons, ellipse and green to the base.
    void InitControlsGemeinsam();
    /// The y below the shared controls, where the variant's own start.
    int FreiAb() const { return m_nFreiAb; }
    /// One step on the copy (made from the loaded picture when there is none yet).
    void EinSchritt(const QPainterPath& pfad);

private:
    void Baue(bool bAlt);

    CRegler m_toleranz;
    QButtonGroup* m_pStrichtyp = nullptr;
    QButtonGroup* m_pStrichfarbe = nullptr;
    QPushButton* m_pAusfuehren = nullptr;
    QPushButton* m_pZuruecknehmen = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressText = nullptr;
    QList<UNDO_BEREICH> m_undo;
    QTimer m_timer;
    int m_nFreiAb = 0;
};
