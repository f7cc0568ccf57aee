#pragma once
// CDlgBBZusammensetzen, "Bild zusammensetzen" (dialog 451, command 32952): composes the shown or
// the marked pictures of the main window into one new picture, a grid of cells of the first
// picture's size with a background brush under every picture. The result is the dialog's
// edited copy, which the base exports, previews or imports as a new picture; the first picture
// becomes the dialog's picture, so an import takes its texts.
//
// The composition is made on the work pipeline under the long-operation pump (the bar moves,
// Esc stops and leaves nothing composed). A composition beyond 65,535 pixels a side or the
// full-picture budget is refused with message 450 before anything is made. The dialog works on
// the shown list taken at its start; it has no navigation. [Dlg_Zusammensetzen] keeps the brush
// and the grid, written by "Ausführen". GUI thread only.

#include "core/image/Pinsel.h"
#include "imaging/BasisBildbearbeitung.h"

#include <QtGui/QImage>

#include <functional>

class CMyBitmapCtrl;
class CMyBrushCtrl;
class QLabel;
class QProgressBar;
class QRadioButton;
class QSpinBox;

class CDlgBBZusammensetzen : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// `pListe` is the document's shown list (borrowed for the dialog's life).
    CDlgBBZusammensetzen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBZusammensetzen() override;

    void BerechneKopie() override;
    bool UpdateData(bool bSpeichern = true) override;
    QString GetBildName() const override { return QString(); }

    /// From `nIndex` on, the next picture of the list (with "marked" chosen, the next marked
    /// one); `nIndex` is left behind it. Null at the end.
    CBild* NextBild(qsizetype& nIndex) const;
    /// The marked count with "marked" chosen, else the shown list's count.
    qsizetype GetAnzahl() const;
    /// Composes the chosen pictures (see the class comment); nothing without a picture.
    void Zusammensetzen();
    /// "Ausführen": the settings are taken and written, then the composition is made.
    void OnAusfuehren();
    /// "Auswählen": the brush dialog; after OK the sample shows the new brush.
    void OnAuswaehlen();

    int Auswahl() const { return m_nAuswahl; }
    int Spalten() const { return m_nSpalten; }
    int Zeilen() const { return m_nZeilen; }
    const BRUSHDATEN& Hintergrund() const { return m_brushHintergrund; }
    /// What the bitmap control shows: the composition fitted into it.
    const QImage& Anzeige() const { return m_anzeige; }
    CMyBitmapCtrl* BitmapCtrl() const { return m_pBitmapCtrl; }

    /// The brush dialog behind "Auswählen"; true when the user took a brush (tests answer it).
    using PinselFrage = std::function<bool(BRUSHDATEN& brush, QWidget* pParent)>;
    void SetPinselFrage(PinselFrage frage) { m_pinselFrage = std::move(frage); }
    /// Threads of the composition (0: every core).
    void SetThreads(int nThreads) { m_nThreads = nThreads; }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ReadSettings();
    void WriteSettings();
    void ZeigeWerte();

    CBildArray* m_pListe;
    int m_nAuswahl = 0;
    int m_nSpalten = 4;
    int m_nZeilen = 4;
    qsizetype m_nMarkiert = 0;
    BRUSHDATEN m_brushHintergrund;
    QImage m_gesamt; ///< the composition until it becomes the base's copy
    QImage m_anzeige; ///< the composition fitted into the bitmap control
    QRect m_rectArea;
    bool m_bNeuZusammensetzen = false; ///< a recomposition after a resize is queued

    QRadioButton* m_pAngezeigt = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    QSpinBox* m_pSpalten = nullptr;
    QSpinBox* m_pZeilen = nullptr;
    CMyBrushCtrl* m_pProbe = nullptr;
    CMyBitmapCtrl* m_pBitmapCtrl = nullptr;
    QLabel* m_pZelle = nullptr;
    QLabel* m_pGesamt = nullptr;
    QProgressBar* m_pProgress = nullptr;
    PinselFrage m_pinselFrage;
    int m_nThreads = 0;
};
