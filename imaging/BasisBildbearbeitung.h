#pragma once
// CBasisBildbearbeitung: the base of every modal image-editing dialog. It shows the source
// picture and an edited copy side by side (panes 1123 and 1124) at one zoom and one visible
// part, zooms (3104, 3105, slider 2632), pans with the mouse, steps through the shown list
// (3121 to 3124), and lets the copy leave: "Kopie exportieren ..." (3109), "Vorschau" (3161) and
// "Import in Datenbank" (3127). The copy never replaces the source: neither the picture, its
// file nor its record change, and no undo entry is made. Closing the dialog discards the copy.
//
// A derived dialog builds its controls in its constructor (the base's with BaueBasisControls),
// supplies the editing through the six virtual operations and is run by exec() after SetBild.
// exec() runs OnInitDialog first; a picture that cannot be loaded ends the dialog there with
// IDCANCEL (Rejected) and m_bAbbruch set.
//
// Zoom: Zaehler : Nenner screen pixels per picture pixel, one of them 1, each 1..15, shared by
// all editing dialogs through [BasisBildbearbeitung] and written at every change.
//
// Ownership: the dialog owns its copy (a GdiBitmap value). The panes and the preview picture
// share the pixels of source and copy through QImage's implicit sharing, so nothing they show
// can dangle when the copy is recomputed or the source's bitmap freed. The source picture is
// borrowed from the document's shown list; its full bitmap is freed when navigation leaves it
// and when the dialog ends. GUI thread only; no thread, no timer.

#include "core/record/Bild.h"
#include "imaging/ImagingAnschluss.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/values/ColorRef.h"
#include "ui/controls/Regler.h"
#include "ui/dialogs/ResizeDialog.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <functional>
#include <optional>

class CBildArray;
class CBildButton;
class CMyBBBild;
class CMyQualityButton;
class QLabel;
class QPainter;
class QPushButton;

class CBasisBildbearbeitung : public CResizeDialog
{
    Q_OBJECT

public:
    /// What the conversion of a vector picture asks the user (width, height, do-not-enlarge,
    /// background); the answer comes back in the same struct.
    struct VektorWahl
    {
        int nBreite = 0;
        int nHoehe = 0;
        bool bNichtVergroessern = false;
        ColorRef hintergrund;
    };
    /// Asks for the conversion options; false when the user cancelled.
    using VektorFrage = std::function<bool(VektorWahl& wahl, QWidget* pParent)>;
    /// Chooses the visible part in the section dialog: `ausschnitt` (picture pixels) in, the
    /// chosen rectangle out; false when cancelled.
    using AusschnittFrage = std::function<bool(CBild& bild, QRect& ausschnitt, QWidget* pParent)>;

    /// `nIDD` is the derived dialog's template number; `pListe` the document's shown list
    /// (borrowed, may be null: no navigation).
    CBasisBildbearbeitung(int nIDD, CBildArray* pListe, ImagingDienste dienste, QWidget* parent = nullptr);
    ~CBasisBildbearbeitung() override;

    int IDD() const { return m_nIDD; }
    /// The source picture (borrowed); set before exec.
    void SetBild(CBild* pBild) { m_pBild = pBild; }
    CBild* GetBild() const { return m_pBild; }

    /// DoModal: OnInitDialog, then the modal loop unless loading ended the dialog already.
    int exec() override;

    // ---- the virtual operations of the derived dialogs ----

    /// 1 next, 2 last, -2 first, -1 previous picture of the shown list. The base resets the
    /// offset, moves the index, frees the bitmap it leaves, drops the copy of that picture (the
    /// copy pane stays empty), loads the new picture and does not recompute the copy. Overrides
    /// call the base first and return when m_bAbbruch is set.
    virtual void GoToBild(int nRichtung);
    /// The dialog's own controls to their defaults; as a rule recomputes the copy.
    virtual void InitControls() { }
    /// Extra drawing into the dialog, before the panes are drawn.
    virtual void DrawZusatz(QPainter& painter) { Q_UNUSED(painter) }
    /// The bitmap export, preview and import use; null makes them do nothing.
    virtual const GdiBitmap* GetBitmapKopie() const { return m_kopie ? &*m_kopie : nullptr; }
    /// True when the bitmap of GetBitmapKopie was turned or mirrored: its stored Orientation
    /// then becomes 1 on export and import.
    virtual bool IstKopieGedreht() const { return false; }
    /// The name the preview shows: the source's file path, "" without source.
    virtual QString GetBildName() const;
    /// Recomputes the copy; the base drops it. Overrides call the base first.
    virtual void BerechneKopie() { m_kopie.reset(); }
    /// Reads (true) the controls; false when a value is refused. The base has none.
    virtual bool UpdateData(bool bSpeichern = true)
    {
        Q_UNUSED(bSpeichern)
        return true;
    }

    // ---- services of the derived dialogs ----

    /// Loads the source picture: false (and the dialog ended) for a missing file (message
    /// 304) and for a metafile where none is allowed (363) or whose conversion was cancelled.
    bool LadeBild();
    void ZeigeBilder();
    void ZeigeOriginal();
    void ZeigeKopie();
    /// The visible size in picture pixels (at least 1 x 1); (1, 1) without panes.
    QSize GetAusschnittGroesse() const;
    /// {offset, offset + visible size} in picture pixels.
    QRect GetAusschnitt() const;
    /// The picture the editing starts from: the converted vector picture when there is one,
    /// else the source's full bitmap (null image when none is loaded).
    QImage QuellBild() const;
    /// The loaded source's pixel size (not the size stored in the record, which may be stale).
    QSize BildGroesse() const;

    /// The zoom the dialog shows now.
    int ZoomZaehler() const { return m_nZoomZaehler; }
    int ZoomNenner() const { return m_nZoomNenner; }
    QPoint Offset() const { return m_ptOffset; }
    qsizetype BildIndex() const { return m_nBildIndex; }
    bool Abbruch() const { return m_bAbbruch; }
    CMyBBBild* OriginalCtrl() const { return m_pOriginal; }
    CMyBBBild* KopieCtrl() const { return m_pKopieCtrl; }
    /// The preview picture handed to the picture window.
    CBild& Vorschau() { return m_vorschau; }

    /// Zoom in and out one step (3104, 3105).
    void OnZoomIn();
    void OnZoomOut();
    void OnRuecksetzen();
    void OnExport();
    void OnVorschau();
    virtual void OnImport();

    /// The conversion question of vector pictures: a test's answer; unset, the conversion
    /// options dialog (FrageVektorWahl).
    void SetVektorFrage(VektorFrage frage) { m_vektorFrage = std::move(frage); }
    /// The conversion options dialog over `pParent`, showing the picture's size `wahl` holds;
    /// on OK the choice in `wahl`, false when cancelled.
    static bool FrageVektorWahl(VektorWahl& wahl, QWidget* pParent);
    /// The section dialog behind 1128; while none is set the button stays disabled.
    void SetAusschnittFrage(AusschnittFrage frage) { m_ausschnittFrage = std::move(frage); }

    // ---- the selection region (only with m_bBereichAuswahl) ----

    /// The shapes of the region.
    enum BereichForm { FORM_FREIHAND = 0, FORM_ELLIPSE = 1, FORM_KREIS = 2, FORM_RECHTECK = 3 };
    /// 0 free curve, 1 ellipse, 2 circle, 3 rectangle (with its drawing cursor); any other value
    /// keeps shape and cursor. The region is cleared in every case.
    void SetBereichForm(int nForm);
    int GetBereichForm() const { return m_nBereichForm; }
    /// The colour of the drawn outline.
    void SetBereichFarbe(ColorRef farbe) { m_bereichFarbe = farbe; }
    ColorRef GetBereichFarbe() const { return m_bereichFarbe; }
    /// True while the region has no points.
    bool IsBereichLeer() const { return m_bereichPunkte.isEmpty(); }
    /// The region's points in the source pane's coordinates.
    const QList<QPoint>& BereichPunkte() const { return m_bereichPunkte; }
    /// Builds the region into `pfad` (odd-even fill): in picture pixels with `bBild`, else in the
    /// source pane's coordinates. A free curve is a cubic spline through the largest 3k + 1 of
    /// its points, closed; one of fewer than 4 points gives an empty path, as no points do. A
    /// rectangle extends right and down from the first point, an ellipse and a circle are
    /// centred on it.
    void GetBereichPfad(QPainterPath& pfad, bool bBild) const;
    /// Shows the outline over the source pane (at least 2 points): the free curve as a polyline
    /// through its points, the other shapes as built. The path drawn stays in BereichOutline.
    void ZeichneBereich();
    const QPainterPath& BereichOutline() const { return m_bereichPfad; }
    /// The tracker moved or resized the region's rectangle to `rect` (pane coordinates).
    void OnBereichVerschoben(const QRect& rect);

    /// Zoom read from [BasisBildbearbeitung]: each value clamped to 1..15, a pair with both
    /// above 1 becomes 1 : 1.
    static void LeseZoom(int& nZaehler, int& nNenner);

protected:
    /// Builds the controls the base handles, as a dialog template would: labels "Original"
    /// and "Kopie" above the panes 1123 and 1124 of `pane` size side by side from `oben`, below
    /// them the zoom row (3105, 2632, 3104, 1147, 1128) and the navigation (3121 to 3124), and
    /// at `knoepfe` a column of `nBreite` wide buttons starting after `nFrei` free rows for the
    /// dialog's own: 1127, 3109, 3161, 3127, 3128 and "Abbrechen". The bottom of the zoom row.
    int BaueBasisControls(QPoint oben, QSize pane, QPoint knoepfe, int nBreite, int nFrei);
    /// A push button `nID` with `text` at `rect` (no default button: Enter never clicks it).
    QPushButton* Knopf(int nID, const QString& text, const QRect& rect);

    /// The main window's hooks the dialog was made with.
    const ImagingDienste& Dienste() const { return m_dienste; }
    /// Runs by exec before the modal loop. Derived dialogs extend it (base first).
    virtual void OnInitDialog();
    void EndDialog(int nErgebnis);
    /// Frees the source's bitmap and the copy; ends by done(). Derived versions end with it.
    virtual void OnDestroy();

    void done(int r) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void ResetBereich();
    void UpdateNavigation();
    void UpdateZoomButtons();
    void SetZoomRegler();
    void SaveZoom();
    void KonvertiereVektorbild();

    CBild* m_pBild = nullptr;
    /// The edited copy; empty until computed.
    std::optional<GdiBitmap> m_kopie;
    bool m_bBereichAuswahl = false;
    bool m_bVektorErlaubt = false;
    bool m_bAbbruch = false;

private:
    void OnRegler(CRegler* pRegler);
    void OnAusschnitt();
    void ZoomGeaendert();
    QWidget* Ctrl(int nID) const;

    int m_nIDD;
    CBildArray* m_pListe;
    ImagingDienste m_dienste;
    CBild m_vorschau;
    qsizetype m_nBildIndex = -1;
    int m_nZoomZaehler = 1;
    int m_nZoomNenner = 1;
    QPoint m_ptOffset;

    CMyBBBild* m_pOriginal = nullptr;
    CMyBBBild* m_pKopieCtrl = nullptr;
    QRect m_rectOriginal;
    QRect m_rectKopie;
    bool m_bBildCtrls = false;
    // The selection region: shape, points (source pane's coordinates), outline shown, colour.
    int m_nBereichForm = FORM_FREIHAND;
    QList<QPoint> m_bereichPunkte;
    QPainterPath m_bereichPfad;
    ColorRef m_bereichFarbe;
    bool m_bBereichZeichnen = false;
    bool m_bTrackerGedrueckt = false;
    QCursor m_cursorZeichnen;
    // What the panes show: shallow copies of the source's and the copy's pixels.
    QImage m_originalAnzeige;
    QImage m_kopieAnzeige;
    CBildButton* m_pAusschnitt = nullptr;
    CBildButton* m_pZoomIn = nullptr;
    CBildButton* m_pZoomOut = nullptr;
    CRegler m_zoomRegler;
    bool m_bZoomRegler = false;
    CMyQualityButton* m_pQualitaet = nullptr;

    QPoint m_ptMaus;
    bool m_bVerschiebenOriginal = false;
    bool m_bVerschiebenKopie = false;
    QCursor m_cursorVerschieben;

    bool m_bKonvertiert = false;
    QImage m_vektorBitmap;
    VektorWahl m_vektorWahl;
    VektorFrage m_vektorFrage;
    AusschnittFrage m_ausschnittFrage;

    bool m_bVerbunden = false; // the navigation is connected (once, whatever runs follow)
    bool m_bBeendet = false;
    bool m_bZerstoert = false;
};
