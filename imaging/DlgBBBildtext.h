#pragma once
// CDlgBBBildtext, "Bildtexte" (dialog 453, command 32837 "Bildtext (Erweitert) ..."): the user lays
// any number of text objects ("Textrechtecke": a rectangle with a text, a font, three brushes, a
// border, an optional picture and its transparency) over the picture and exports, previews or
// imports the result as a new picture through the base. The picture and its objects live in the
// picture control CMyBildCtrl (1268); this dialog keeps the object combo (sorted, first row
// empty), shows and changes the selected object's properties, keeps the defaults of new objects in
// [BildText] ("Speichern" writes them) and has its own zoom for the control (n : d, each 1..9, or
// the whole picture).
//
// Keys: while the mouse cursor lies over the picture control, the arrow keys move the selected
// object by one pixel and with Shift change its width or height (never below 8); Insert runs
// "Neu", Delete "Löschen". The dialog watches key presses through an application event filter
// while it runs.
//
// The outside dialogs (brushes, font, rename, the context menu) run through replaceable functions,
// so tests answer them; the file dialogs run through ui/filedialogs. GUI thread only.

#include "core/image/Pinsel.h"
#include "core/util/UtilUmgebung.h"
#include "imaging/BasisBildbearbeitung.h"

#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <vector>

class CBildButton;
class CDlgBildtextHelper;
class CMyBildCtrl;
class CMyBrushCtrl;
class CMyStaticTitel;
class CRectItem;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSpinBox;

class CDlgBBBildtext : public CBasisBildbearbeitung
{
    Q_OBJECT

public:
    /// The defaults of new objects, as [BildText] holds them.
    struct Vorgaben
    {
        LogFont font;
        BRUSHDATEN brushBk;
        BRUSHDATEN brushRand;
        BRUSHDATEN brushSchrift;
        int nRandBreite = 0;
        QString strText;
        int nAlignment = 1;
        QString strBildDatei;
        int nAspekt = 1;
        int nAnpassen = 1;
        int nTransparenz = 255;
    };
    /// One row of the context menu (the fourth popup of menu 137): 0 for a separator.
    struct MenuZeile
    {
        int nID;
        const char16_t* text;
    };

    /// The brush dialog on a record: true when OK changed it.
    using PinselDialog = std::function<bool(QWidget* pParent, BRUSHDATEN& brush)>;
    /// The font dialog from a start font: the chosen font, nothing when cancelled.
    using SchriftDialog = std::function<std::optional<LogFont>(QWidget* pParent, const LogFont& start)>;
    /// Shows the context menu at a global point: the chosen command, 0 for none.
    using MenuZeigen = std::function<int(QMenu& menu, QPoint global)>;

    CDlgBBBildtext(CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CDlgBBBildtext() override;

    void GoToBild(int nRichtung) override;
    void InitControls() override;
    const GdiBitmap* GetBitmapKopie() const override;
    void BerechneKopie() override;
    bool UpdateData(bool bSpeichern = true) override;

    /// The defaults read from [BildText] (those of the table where a key is missing).
    static Vorgaben LeseVorgaben();
    const Vorgaben& AktuelleVorgaben() const { return m_vorgaben; }

    // ---- the commands ----
    void OnNeu();
    void OnKopieren();
    void OnLoeschen();
    void OnAllesLoeschen();
    void OnVordergrund();
    void OnHintergrund();
    void OnUmbenennen();
    void OnSpeichern();
    void OnSchrift();
    void OnPinsel(int nPinsel);
    void OnBildDatei();
    void OnTextquelle();
    void OnZoomGross();
    void OnZoomKlein();
    void OnZoom11();
    void OnZoomGanz();
    /// A command of the context menu (or its button) by number.
    void OnBefehl(int nID);
    /// Whether the context menu offers `nID` now.
    bool MenuAn(int nID) const;
    static const std::vector<MenuZeile>& KontextMenue();
    /// The answer to the rename dialog: true when `strNeu` may be used (no object has it, not blank).
    bool NameErlaubt(const QString& strNeu) const;

    /// The chosen field of the text-source window: 0 to 4 take that text of the current picture.
    void OnBildtextFeld(int nFeld);
    /// The selection display for `pObjekt` (null: none).
    void ZeigeAuswahl(CRectItem* pObjekt);

    // ---- for tests ----
    CMyBildCtrl* BildCtrl() const { return m_pBildCtrl; }
    CDlgBildtextHelper* Textquelle() const { return m_pHelper; }
    QComboBox* ObjektListe() const { return m_pObjekte; }
    QWidget* Ctrl(int nID) const;
    int ZoomN() const { return m_nZoomN; }
    int ZoomD() const { return m_nZoomD; }
    /// The label 1147 as shown.
    QString ZoomText() const;
    /// Sets the label and the pair from the whole-picture factor `x` (the rule of 3107).
    void SetzeZoomGanz(double x);
    QString StatusText() const;
    CRegler& TransparenzRegler() { return m_regler; }
    const BRUSHDATEN& DialogPinsel(int nPinsel) const;

    PinselDialog m_pinselDialog;
    SchriftDialog m_schriftDialog;
    MenuZeigen m_menuZeigen;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BaueControls();
    void OnBildCtrlMsg(int wParam, CRectItem* pObjekt);
    void OnKontextMenue();
    void OnObjektGewaehlt(int nZeile);
    void ZeigeWerte(bool bAn);
    void ZoomAnzeigen();
    void SetzeZoom(int nMode, double dFaktor);
    void NeuerName(QString& strName);
    void ZeileEinfuegen(const QString& strName, bool bWaehlen);
    int ZeileVon(const QString& strName) const;
    void WertAnObjekt(int nID);
    bool MausUeberBild() const;
    bool Taste(int nTaste, Qt::KeyboardModifiers mod);

    Vorgaben m_vorgaben;
    BRUSHDATEN m_brushSchrift;
    BRUSHDATEN m_brushBk;
    BRUSHDATEN m_brushRand;
    int m_nRandBreite = 0;
    QString m_strText;
    bool m_bAnpassen = true;
    int m_nAlignment = 1;
    QString m_strBildDatei;
    bool m_bAspekt = true;
    bool m_bPraezision = false;
    int m_nTransparenz = 255;
    int m_nZoomN = 1;
    int m_nZoomD = 1;
    int m_nNamenZaehler = 0;
    bool m_bGestartet = false;
    bool m_bSetzeWerte = false;

    CMyBildCtrl* m_pBildCtrl = nullptr;
    CDlgBildtextHelper* m_pHelper = nullptr;
    CRegler m_regler;
    CMyStaticTitel* m_pHinweis = nullptr;
    QSpinBox* m_pRandBreite = nullptr;
    CMyBrushCtrl* m_pProbeSchrift = nullptr;
    CMyBrushCtrl* m_pProbeBk = nullptr;
    CMyBrushCtrl* m_pProbeRand = nullptr;
    QComboBox* m_pObjekte = nullptr;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QCheckBox* m_pAnpassen = nullptr;
    QCheckBox* m_pAspekt = nullptr;
    QCheckBox* m_pPraezision = nullptr;
    QLineEdit* m_pBildDatei = nullptr;
    QButtonGroup* m_pAusrichtung = nullptr;
    QLabel* m_pZoomText = nullptr;
    QLabel* m_pStatus = nullptr;
    CBildButton* m_pZoomIn = nullptr;
    CBildButton* m_pZoomOut = nullptr;
    bool m_bFilter = false;
};
