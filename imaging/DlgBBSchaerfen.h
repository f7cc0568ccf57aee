#pragma once
// CDlgBBSchaerfen, "Scharfzeichnen" (dialog 265, command 32911): the copy of the current picture
// sharpened by an unsharp mask (QGaussFilter) of a chosen radius and depth. Two slider pairs,
// "Radius" (2663/2664) and "Tiefe" (2665/2666), run from 0,00 to 4,00 in hundredths; moving them
// changes nothing until "Ausführen" (1389) computes the copy again and shows it. A radius or a depth
// of 0 gives an unchanged clone of the picture.
//
// The filter runs on the GUI thread under the long-operation pump (it spreads its rows over all
// cores itself): after each of its nine steps the bar (1149, 0 to 9) moves one on and Esc in this
// dialog is read, which stops the work at that step. A copy that cannot be made, stopped ones
// included, gives message 450 and leaves the copy pane empty. Esc while the filter runs only
// stops it; it does not close the dialog. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"

#include <cstdint>

class CMyWaitCursor;
class LongOperationPump;
class QProgressBar;

class CDlgBBSchaerfen : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    CDlgBBSchaerfen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBSchaerfen() override;

    void InitControls() override;
    void BerechneKopie() override;
    void GoToBild(int nRichtung) override;

    CRegler& Radius() { return m_reglerRadius; }
    CRegler& Tiefe() { return m_reglerTiefe; }
    QProgressBar* Fortschritt() const { return m_pProgress; }
    /// The filter's steps reported during the last computation.
    int Schritte() const { return m_nSchritt; }

    /// "Ausführen" (1389): the copy again, shown.
    void OnAusfuehren();

    /// The filter's callback: the bar one step on; nonzero (stop) once Esc reached the dialog.
    static int FortschrittCallback(std::intptr_t lUser);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CRegler m_reglerRadius;
    CRegler m_reglerTiefe;
    QProgressBar* m_pProgress = nullptr;
    int m_nSchritt = 0;
    // Set only while the filter runs.
    CMyWaitCursor* m_pWarten = nullptr;
    LongOperationPump* m_pPumpe = nullptr;
};
