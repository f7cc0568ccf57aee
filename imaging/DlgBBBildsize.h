#pragma once
// CDlgBBBildsize, "Bildgröße / Bildausschnitt" (dialog 318, command 32926 "Bild&größe /
// Bildausschnitt / Bilddrehen...", the main window as parent): makes a new picture from the
// current one in three stages.
//   1. The working picture: a full-size ARGB copy of the source, turned by quarter turns or by a
//      free angle, and mirrored (rebuilt by "Ausführen", navigation and at the start).
//   2. The section ("Ausschnitt"): a rectangle of the working picture in working-picture pixels,
//      shown as the crop rectangle of the tracker control (1268) and as four numbers.
//   3. The output ("Ausgabe"): the section scaled to the output size with the chosen
//      interpolation, computed only for "Vorschau", "Exportieren ..." and "Import in Datenbank".
//
// The output list (3114) sets the mode: 1 a fixed size, 2 other sizes, 3 a 1:1 copy with a
// common factor, 4 a ratio. The section never leaves the working picture: a value that would
// take it out, an output beyond 65,535 pixels a side or the full-picture budget, and an angle that
// is no finite number are refused with message 644 and the previous value comes back.
//
// The working picture lives in the base's copy (m_kopie); the tracker control borrows it. The
// output is a second bitmap that GetBitmapKopie computes on demand. The base's panes do not
// exist here, so its zoom, panning and side-by-side display stay idle; this dialog zooms and
// scrolls its tracker control itself. [BildSize] Size and Mode keep the output row and the
// interpolation across runs. GUI thread only.

#include "imaging/BasisBildbearbeitung.h"
#include "imaging/BildsizeRechnung.h"
#include "imaging/DlgDrehwinkel.h"

#include <QtCore/QRect>

class CMyTrackerCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;

class CDlgBBBildsize : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    CDlgBBBildsize(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBBildsize() override;

    /// The output: the section of the working picture scaled to the output size with the
    /// interpolation of 3115. Null while a field holds a refused value, the section or the output
    /// is empty, or the output is beyond the limits (message 644).
    const GdiBitmap* GetBitmapKopie() const override;
    bool IstKopieGedreht() const override { return m_bGedreht; }
    void GoToBild(int nRichtung) override;
    /// Reads the fields (true) or shows the members (false). Reading refuses a field that holds
    /// no valid number, or a changed value that breaks the rules, with message 644.
    bool UpdateData(bool bSpeichern = true) override;

    // ---- what the controls do (public for the tests, as a user's click reaches them) ----

    /// Rebuilds the working picture with rotation row data `r` (0..3 or kFreierWinkel), the
    /// mirrors and the free angle; false without a loadable source.
    bool BerechneArbeitsbild(int r);
    void OnAusgabeZeile(); // 3114
    void OnDrehung(); // 3116
    void OnAusfuehren(); // 3119
    void OnEinsZuEins(); // 3108
    void OnZoomGross(); // 3104
    void OnZoomKlein(); // 3105
    void OnZoom11(); // 3106
    void OnZoomGanz(); // 3107
    void OnLinksOben(); // 3134
    void OnRechtsUnten(); // 3135
    void OnPraezision(); // 3136
    /// "..." (3192): the angle window over this dialog, writing into "Winkel (Grad)" (3118).
    void OnDrehwinkel();
    /// The angle window (its window exists from the first "..." until it is closed).
    CDlgDrehwinkel& Drehwinkel() { return m_drehwinkel; }
    void OnReglerPos(int nPos); // 3137
    /// The tracker control's notice: 1 moved, 2 drawn or sized, 0 the view scrolled.
    void OnTrackerMsg(int wParam);

    // ---- state ----

    const QImage& Arbeitsbild() const;
    QRect Ausschnitt() const { return QRect(int(m_nX), int(m_nY), int(m_nBreite), int(m_nHoehe)); }
    QSize AusgabeGroesse() const { return QSize(m_nAusBreite, m_nAusHoehe); }
    int AusgabeModus() const { return m_nAusgabeModus; }
    double FaktorX() const { return m_dFaktorX; }
    double FaktorY() const { return m_dFaktorY; }
    bool ZoomGanz() const { return m_bZoomGanz; }
    double ZoomGanzFaktor() const { return m_dZoomGanz; }
    int ZoomZaehler() const { return m_nZaehler; }
    int ZoomNenner() const { return m_nNenner; }
    QSize AnzeigeGroesse() const { return m_anzeige; }
    int LetzterRotateFlipTyp() const { return m_nRotateFlipTyp; }
    CMyTrackerCtrl* Tracker() const { return m_pTracker; }
    CRegler& FaktorRegler() { return m_regler; }
    /// Puts `rect` (working-picture pixels) into the tracker (SetzeAusschnitt); reads it back.
    void SetzeAusschnitt(const QRect& rect);
    QRect LeseAusschnitt() const;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Art { ART_X, ART_Y, ART_BREITE, ART_HOEHE, ART_BEIDE };

    void BaueControls();
    QWidget* Ctrl(int nID) const;
    QLineEdit* Edit(int nID) const;
    void ZeigeArbeitsbild();
    void FreiDrehen();
    void AusschnittAnpassen(double dGrad);
    void WendeModusAn();
    void UpdateAusschnittFelder();
    void UpdateFaktorLabels();
    void UpdateButtons();
    void UpdateAnpassen();
    void SetzeReglerAusFaktoren();
    void FaktorUpdate(Art art);
    void RechneFaktoren();
    void StilSetzen();
    void ScrolleZu(bool bLinksOben);
    void OnScroll(QScrollBar* pBar, int nNeu);
    void SetzeScrollIntern(QScrollBar* pBar, int nWert);
    void AnzeigeNeu();
    /// The edit handlers: the field's text taken when it was changed; false when refused.
    bool OnAusschnittEdit(int nID);
    bool OnAusgabeEdit(int nID);
    bool PruefeWinkel();
    /// Message 644, `nID` gets `nAlt` back and the focus.
    void Verweigern(int nID, qint64 nAlt);
    /// The field's number; nullopt when it holds none.
    std::optional<qint64> Zahl(int nID) const;
    QSize ArbeitsGroesse() const;

    CMyTrackerCtrl* m_pTracker = nullptr;
    CDlgDrehwinkel m_drehwinkel;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    QComboBox* m_pAusgabeListe = nullptr;
    QComboBox* m_pMethode = nullptr;
    QComboBox* m_pDrehung = nullptr;
    QCheckBox* m_pSpiegelX = nullptr;
    QCheckBox* m_pSpiegelY = nullptr;
    QCheckBox* m_pPraezision = nullptr;
    QCheckBox* m_pAnpassen = nullptr;
    CRegler m_regler;

    mutable std::optional<GdiBitmap> m_ausgabe;
    QRect m_rectTracker; // the tracker control's home, dialog coordinates
    QSize m_anzeige; // display size of the working picture
    bool m_bZoomGanz = true;
    double m_dZoomGanz = 0.0;
    int m_nZaehler = 1;
    int m_nNenner = 1;
    unsigned m_nX = 0, m_nY = 0, m_nBreite = 0, m_nHoehe = 0;
    int m_nAusBreite = 0, m_nAusHoehe = 0;
    int m_nAusgabeModus = 0;
    int m_nVerhBreite = 0, m_nVerhHoehe = 0;
    double m_dFaktorX = 0.0, m_dFaktorY = 0.0;
    double m_dWinkel = 0.0;
    QString m_strWinkel = QStringLiteral("0.0");
    int m_nRotateFlipTyp = 0;
    bool m_bGedreht = false;
    bool m_bDeckend = false; // the working picture has no transparent or blended pixel
    bool m_bImportErlaubt = false;
    bool m_bVorschauErlaubt = false;
    bool m_bBeschaeftigt = false; // a refusal's message is up: focus changes are not edits
    bool m_bScrollIntern = false;
    int m_nAltH = 0, m_nAltV = 0;
    bool m_bGestartet = false;
};
