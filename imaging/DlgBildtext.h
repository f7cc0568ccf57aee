#pragma once
// CDlgBildtext, "Bildtext" (dialog 181, command 32959 "Bildtext ..."): writes one caption box into
// the current picture: a text with its font, a background, border and letter brush, a border
// width, a line alignment, one of nine places plus a shift and an inner margin. The picture is
// shown scaled into the drawing area (1268) with the box over it; the left mouse button drags the
// box (it jumps to the click, and is kept inside the picture while it moves). The copy with the
// box drawn in leaves through the base: "Kopie exportieren ...", "Vorschau", "Import in
// Datenbank". [Text] keeps every setting; it is written when the dialog closes.
//
// The box is measured, placed and drawn by CTextKasten at picture resolution, so the batch
// conversion's caption and this dialog agree. The box as shown is the picture box times the
// display scale.
//
// The brush and font dialogs run through replaceable functions, so tests answer them. GUI thread.

#include "core/image/TextKasten.h"
#include "core/util/UtilUmgebung.h"
#include "imaging/BasisBildbearbeitung.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <functional>
#include <optional>

class CDlgBildtextHelper;
class QButtonGroup;
class QPlainTextEdit;
class QSpinBox;

class CDlgBildtext : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The brush dialog on a record: true when OK changed it.
    using PinselDialog = std::function<bool(QWidget* pParent, BRUSHDATEN& brush)>;
    /// The font dialog from a start font: the chosen font, nothing when cancelled.
    using SchriftDialog = std::function<std::optional<LogFont>(QWidget* pParent, const LogFont& start)>;

    /// The settings of [Text].
    struct Einstellungen
    {
        LogFont font;
        BRUSHDATEN brushBk;
        BRUSHDATEN brushRand;
        BRUSHDATEN brushSchrift;
        int nRandBreite = 0; ///< 0-99
        int nOffsetX = 20; ///< 0-1000
        int nOffsetY = 0; ///< 0-1000
        int nPosition = 7; ///< 0-8
        int nXPos = 0;
        int nYPos = 0;
        int nAusrichtung = 1;
        QString strBildtext;
        Einstellungen();
    };

    CDlgBildtext(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBildtext() override;

    void GoToBild(int nRichtung) override;
    const GdiBitmap* GetBitmapKopie() const override;
    bool UpdateData(bool bSpeichern = true) override;

    /// [Text] read with its defaults; numbers outside the dialog's ranges are held to them.
    static Einstellungen LeseEinstellungen();
    const Einstellungen& Werte() const { return m_werte; }

    // ---- the operations ----
    void PrepareBitmaps();
    void MeasureText();
    void RenderText();
    void PlaceText();
    void KeepTextInside();
    /// The copy with the box drawn in (held by the dialog); null without a picture.
    const GdiBitmap* ComposeCopy();
    void OnSchrift();
    void OnPinsel(int nID);
    void OnTextquelle();
    /// The chosen field of the text-source window: 0 to 4 take that text of the current picture.
    void OnBildtextFeld(int nFeld);

    // ---- for tests ----
    QWidget* Ctrl(int nID) const;
    QWidget* Flaeche() const { return m_pFlaeche; }
    CDlgBildtextHelper* Textquelle() const { return m_pHelper; }
    QRect RectBild() const { return m_rectBild; }
    QRect RectText() const { return m_rectText; }
    QRect RectTextBild() const { return m_rectTextBild; }
    double Scale() const { return m_dScale; }
    bool TextPasst() const { return m_bTextPasst; }
    const QImage& TextBild() const { return m_textBild; }

    PinselDialog m_pinselDialog;
    SchriftDialog m_schriftDialog;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    friend class CBildtextFlaeche;
    void BaueControls();
    void ZeigeWerte();
    void SchreibeEinstellungen() const;
    TextKastenStil Stil() const;
    void Redraw();
    void MalFlaeche(QPainter& painter);
    void MausDruck(QPoint pt);
    void MausZug(QPoint pt);
    void MausLos();

    Einstellungen m_werte;
    QFont m_font;
    QImage m_anzeige; // the display copy (the picture's pixels)
    std::optional<GdiBitmap> m_ergebnis; // the result copy
    QImage m_textBild; // the box at picture resolution
    QRect m_rectArea;
    QRect m_rectBild;
    double m_dScale = 1.0;
    QRect m_rectText;
    QRect m_rectTextBild;
    bool m_bTextPasst = true;
    bool m_bZiehen = false;
    QPoint m_ptLetzt;
    bool m_bInitialisiert = false;
    bool m_bSetzeWerte = false;

    QWidget* m_pFlaeche = nullptr;
    CDlgBildtextHelper* m_pHelper = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QSpinBox* m_pRandBreite = nullptr;
    QSpinBox* m_pOffsetX = nullptr;
    QSpinBox* m_pOffsetY = nullptr;
    QSpinBox* m_pXPos = nullptr;
    QSpinBox* m_pYPos = nullptr;
    QButtonGroup* m_pPosition = nullptr;
    QButtonGroup* m_pAusrichtung = nullptr;
};
