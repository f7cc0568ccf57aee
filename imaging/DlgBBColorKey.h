#pragma once
// CDlgBBColorKey, "Transparenz" (dialog 157, command 32812): every pixel of the current picture whose
// red, green and blue each lie within a chosen interval is replaced by a brush, as a rule a fully
// transparent colour, so that the copy can be saved as a PNG with transparency. The base
// (CBasisBildbearbeitung) shows source and copy, navigates and lets the copy leave.
//
// The copy is a 32-bit ARGB picture of the loaded picture's size, filled with the brush; the source
// is drawn over it through the colour key of BildAttribute (the keyed pixels let the brush show
// through, the others cover it). A brush that paints nothing (type 9) leaves the keyed pixels
// transparent.
//
// The six interval fields are spin boxes 0..255. A change the user makes is checked once
// (0 <= von <= bis <= 255 per channel): a valid set computes and shows both pictures, an invalid one
// shows message 236 and keeps the previous copy. The dialog writes all six fields with their
// signals blocked (at reset and after F2) and checks once afterwards, so the message is only ever
// the answer to the user's own entry. F2 over the dialog takes the colour shown under the mouse
// (the dialog's own rendering at the pointer) as the centre of three intervals of +-5.
//
// The brush comes from [Dlg_Transparent] TransBrush (missing: opaque magenta) and goes back there
// when the dialog ends, unless the picture could not be loaded (then it was never read). The
// intervals are not stored. GUI thread only.

#include "core/image/Pinsel.h"
#include "imaging/BasisBildbearbeitung.h"

#include <array>
#include <functional>

class CMyBrushCtrl;
class CMyStaticTitel;
class QLineEdit;
class QSpinBox;

class CDlgBBColorKey : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    enum Kanal { ROT = 0, GRUEN = 1, BLAU = 2, KANAELE };

    CDlgBBColorKey(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBColorKey() override;

    void InitControls() override;
    void BerechneKopie() override;
    void GoToBild(int nRichtung) override;
    bool UpdateData(bool bSpeichern = true) override;

    QSpinBox* Von(Kanal k) const { return m_pVon[std::size_t(k)]; }
    QSpinBox* Bis(Kanal k) const { return m_pBis[std::size_t(k)]; }
    /// The read-only fields of the colour under the mouse (1432 to 1434).
    QLineEdit* Anzeige(Kanal k) const { return m_pAnzeige[std::size_t(k)]; }
    CMyBrushCtrl* PinselProbe() const { return m_pProbe; }
    const BRUSHDATEN& Pinsel() const { return m_brush; }

    /// The brush dialog behind "Auswählen"; true when the user took a brush (tests answer it).
    using PinselFrage = std::function<bool(BRUSHDATEN& brush, QWidget* pParent)>;
    void SetPinselFrage(PinselFrage frage) { m_pinselFrage = std::move(frage); }

    /// "Auswählen" (1145): the brush dialog; after OK the sample and the copy show the new brush.
    void OnAuswaehlen();
    /// The colour the dialog shows at `pos` (dialog coordinates) into 1432 to 1434; emptied where
    /// no colour can be read.
    void ZeigeFarbe(QPoint pos);
    /// F2: each channel's interval becomes the shown value +-5 (clamped to 0..255), then one check.
    void OnF2();
    /// A change of the interval fields: checked, then computed and shown, or message 236.
    void OnIntervallGeaendert();

    /// The copy of `quelle`: a new ARGB32 picture of its size filled with `brush`, the source drawn
    /// over it with the pixels whose channels lie within von..bis (per channel, inclusive) keyed
    /// out (no key without intervals). Rows run in bands on `threads` (0: every core).
    static QImage Ersetze(const QImage& quelle, const BRUSHDATEN& brush, const std::array<int, KANAELE>* pVon,
        const std::array<int, KANAELE>* pBis, int threads = 0);

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// Writes the six fields from the intervals, with their change signals blocked.
    void SchreibeIntervalle();
    bool IntervalleGueltig() const;

    std::array<int, KANAELE> m_nVon {};
    std::array<int, KANAELE> m_nBis {};
    std::array<QSpinBox*, KANAELE> m_pVon {};
    std::array<QSpinBox*, KANAELE> m_pBis {};
    std::array<QLineEdit*, KANAELE> m_pAnzeige {};
    CMyBrushCtrl* m_pProbe = nullptr;
    CMyStaticTitel* m_pHinweis = nullptr;
    CMyStaticTitel* m_pF2 = nullptr;
    BRUSHDATEN m_brush;
    PinselFrage m_pinselFrage;
    bool m_bInit = false; ///< the controls are set up: changes of the fields count from now on
    bool m_bPinselGelesen = false; ///< the brush came from the settings: it may go back there
    bool m_bMausDrin = false; ///< the pointer was last seen inside the dialog
};
