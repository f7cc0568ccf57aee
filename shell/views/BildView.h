#pragma once
// CBildView: the lower pane of the main window's splitter. It shows the document's shown
// list either as a grid of framed thumbnail cells (grid mode, 11) or one picture alone
// (single-picture mode, 10), scrolls both, keeps the selection (flag 0x2 of each picture)
// under mouse and keys, and shows the picture under the mouse in the status bar.
//
// Grid geometry, with w x h the thumbnail edge and c the column count: the pitch is
// (w + 9, h + 9); cell i sits at column i mod c, row i div c; its background is
// (w + 7) x (h + 7) with three frame lines; its hit rectangle is (w + 10) x (h + 10) without
// its right and bottom edges; the grid adds 3 pixels at the right and bottom. Columns are
// added while the total height would reach the height cap (what a scroll bar holds).
//
// What it needs of the main window, the zoom bar and the full-screen window comes through
// `Anschluss`, filled by the main frame; every function is optional. The document is given
// at construction; the frame adds the view to it (after the text pane, which must see the
// selection hint the view sends while handling the list hint) and the view takes itself off
// in its destructor.
//
// Thumbnails the database holds are read while a cell is painted. Pictures without a
// stored thumbnail (shown from disk) are decoded off the GUI thread by the core's thumbnail
// maker (two workers of the view's own); meanwhile the cell shows its background and frame.
// Every list change (hints 11 and 15) cancels the maker, which then delivers nothing asked
// for the old list, so no result reaches a picture that left the list.
//
// Drops: the view owns one drop target (CMyDropTarget), registered on its viewport at the
// first initial update; the frame connects its DropData. The target is busy while the view's
// own drag runs, so the view never takes its own pictures.
//
// Clicks: with pictures selected, a left click's selection is applied when the button is
// released without a drag having started, after hint 13 (the drag of the selection starts
// from the same press). Without a selection it is applied on the press.
//
// GUI thread only.

#include "core/image/ThumbnailMaker.h"
#include "shell/doc/KorvinaxView.h"
#include "shell/views/GitterAudio.h"
#include "shell/views/HelperDrawThumbnail.h"

#include <QtCore/QHash>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QAbstractScrollArea>
#include <functional>
#include <limits>
#include <utility>

class CBild;
class CBildArray;
class CMyDropTarget;
class CKorvinaxDoc;
class QMenu;
struct ZOOM_INFO;

class CBildView : public QAbstractScrollArea, public IKorvinaxView
{
    Q_OBJECT

public:
    /// Display modes (m_nModus).
    static constexpr int MODUS_KEINER = 0;
    static constexpr int MODUS_EINZELBILD = 10;
    static constexpr int MODUS_GITTER = 11;

    /// The largest total grid height: what a scroll bar's range holds.
    static constexpr int HOEHE_GRENZE = std::numeric_limits<int>::max();

    /// What the view asks of the main window, the zoom bar and the full-screen window.
    struct Anschluss
    {
        /// The program-wide thumbnail edge (CKorvinaxApp::GetThumbnailZelle); missing: 100 x 100.
        std::function<QSize()> thumbnailZelle;
        /// The zoom bar's zoom (CMyDialogBarZoom::GetZoomInfo); missing: natural size.
        std::function<void(ZOOM_INFO&)> zoomInfo;
        /// The zoom bar's "Vollbild" box (CMyDialogBarZoom::IsVollbild); missing: unticked.
        std::function<bool()> isVollbild;
        /// CMyDialogBarZoom::UpdateSlider with the view's mode.
        std::function<void(int)> updateSlider;
        /// Status panes: 0, 145 (as text and as a pixel size), 148, 146.
        std::function<void(const QString&)> setStatusText;
        std::function<void(const QString&)> setBildGroesseText;
        std::function<void(int, int)> setBildGroesse;
        std::function<void(const QString&)> setBildNummerText;
        std::function<void(qsizetype)> setAnzahlMarkiert;
        /// The picture view's context menu (CMainFrameBefehle::KontextMenue).
        std::function<QMenu*()> kontextMenue;
        /// Posts a main-window command (Delete posts 32794).
        std::function<void(int)> befehl;
        /// The full-screen window: shows the picture (hint 10 with "Vollbild"); missing:
        /// the view shows it in single-picture mode.
        std::function<void(CBild*)> vollbild;
        /// The full-screen window's show of a freshly loaded list (hint 16); missing: the
        /// view shows the picture in single-picture mode.
        std::function<void(CBild*)> vollbildStandard;
        /// True when `pSender` is the full-screen window (its hint 10 is shown here).
        std::function<bool(const IKorvinaxView*)> istVollbildFenster;
        /// True when an audio file belongs to the picture file at the path; missing: a
        /// ".wav" or ".mp3" file beside it (CGitterAudio).
        std::function<bool(const QString&)> hatAudioDatei;
        /// The drag of the selected pictures, started when the mouse leaves the press
        /// rectangle with the left button held; true when it ended with an effect (the
        /// click is then finished). Missing: no drag, the click applies on release.
        std::function<bool()> ziehen;
    };

    explicit CBildView(CKorvinaxDoc& doc, QWidget* parent = nullptr);
    ~CBildView() override;

    void SetAnschluss(Anschluss anschluss);
    /// Sets only the full-screen window's two functions (`vollbild`, `istVollbildFenster`):
    /// the presentation library attaches after the frame filled the rest.
    void SetVollbildAnschluss(
        std::function<void(CBild*)> vollbild, std::function<bool(const IKorvinaxView*)> istVollbildFenster);
    /// Sets only the full-screen window's show of a freshly loaded list (`vollbildStandard`,
    /// hint 16), which the presentation library attaches.
    void SetVollbildStandard(std::function<void(CBild*)> vollbildStandard);

    /// The first update of a document: in the first of the process the cell geometry, the
    /// shown list and the cell pens (from `ini`, the program INI when null); every time the
    /// saved grid position, the picture and the mode are reset and hint 15 handled. The
    /// frame's initial update opens the database or the named file afterwards.
    void OnInitialUpdate(PrivateProfile* ini = nullptr);
    /// The view's drop target (a child of the view); it takes drops once the first initial
    /// update has registered it on the viewport.
    CMyDropTarget* DropZiel() const { return m_pDropZiel; }
    void OnUpdate(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt) override;

    // ---- geometry (content coordinates unless said) ----

    int GetModus() const { return m_nModus; }
    CBild* GetBild() const { return m_pBild; }
    int GetSpalten() const { return m_nSpalten; }
    QSize GetThumbEdge() const;
    /// The cell pitch (w + 9, h + 9).
    QSize GetRaster() const;
    /// The hit rectangle of cell `index` (0-based).
    QRect GetZellRect(qsizetype index) const;
    /// The total grid size for `n` pictures with the current column count.
    QSize GetGesamtGroesse(qsizetype n) const;
    /// Columns for the current client width: width div pitch, at least 1.
    int BerechneSpalten() const;
    /// 1-based number of the cell at client point (x, y): -1 beyond the list or, when
    /// `bStreng`, outside that cell's hit rectangle; not strict, n beyond the list.
    qsizetype TrefferIndex(int x, int y, bool bStreng) const;
    /// The 0-based indexes to paint for the client rectangle `clip`: (first, last); last <
    /// first for an empty list.
    std::pair<qsizetype, qsizetype> SichtbarerBereich(const QRect& clip) const;
    /// Whether cell `index` shows: both corners of its hit rectangle in the client area, or
    /// (not `bKomplett`) one of them.
    bool IsSichtbar(qsizetype index, bool bKomplett) const;
    /// Scrolls to (x, y); a direction whose total is smaller than the client area gets 0.
    void ScrollTo(int x, int y);
    void ScrollTo(QPoint pt) { ScrollTo(pt.x(), pt.y()); }
    QPoint GetScrollPosition() const;
    /// The scroll sizes as last set (total, page, line).
    QSize GetTotalSize() const { return m_gesamt; }
    QSize GetPageSize() const { return m_seite; }
    QSize GetLineSize() const { return m_zeile; }
    /// Scrolls cell `index` to its left and top unless it is completely visible.
    void MachSichtbar(qsizetype index);
    /// Display size of the single picture for the zoom bar's mode and the client area;
    /// (0, 0) without a picture.
    QSize GetBildGroesse() const;
    /// The same for a picture of `bild` pixels, a client area `client` and `zoom`.
    static QSize BildGroesse(QSize bild, QSize client, const ZOOM_INFO& zoom);
    /// Sets the audio marks; the grid is painted again when it changed.
    void SetAudioSymbol(bool bAudioSymbol);
    bool GetAudioSymbol() const { return m_bAudioSymbol; }
    /// The width of a cell's frame: a cell's inside starts this far right and down of its corner.
    int GetRahmen() const { return m_nRahmen; }
    /// The height cap of the grid (tests lower it).
    void SetHoehenGrenze(int nHoehe) { m_nHoeheGrenze = nHoehe; }

    // ---- selection services ----

    /// Sets or clears the selection of pictures first..last (clamped to the list); changed
    /// visible cells are painted again; pane 146 gets the count. No hint.
    void SetMarkierung(qsizetype nErstes, qsizetype nLetztes, bool bMarkieren);
    /// Flips the selection of every picture; as SetMarkierung otherwise.
    void InvertMarkierung();
    /// Paints the picture's cell again when it shows in the grid, its audio mark asked anew.
    void RedrawBild(const CBild* pBild);
    /// Hint 12 with the only selected picture, or none.
    void SendAuswahlHint();
    /// Moves the single selection: 0 first, 1 previous, 2 next, 3 last, 5 a row up, 6 a row
    /// down, any other keeps the first selected one. Grid mode with pictures only.
    void MoveAuswahl(int nArt);
    /// Goes to picture number `nNummer` (1-based) in the grid; outside 1..n nothing.
    void GeheZuNummer(qsizetype nNummer);
    /// Shows the picture (null: empties) in panes 0, 145 and 148.
    void ShowBildInfo(const CBild* pBild);
    /// 1-based number of the picture under the last right click in the grid; -1 when it hit
    /// no cell, 0 before the first.
    qsizetype GetKontextNummer() const { return m_nKontextBild; }
    /// That picture, or null when the number is not one of the list's.
    CBild* GetKontextBild() const;

    /// The thumbnail helper (the colour settings page calls Init after a change).
    CHelperDrawThumbnail& GetThumbHelper() { return m_thumbHelper; }
    /// The decoder of thumbnails shown from disk (tests wait for it).
    CThumbnailMaker& GetDekoder() { return m_dekoder; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// Sends `nHint` to every view of the document with no sender, this one included.
    void HinweisAnAlle(int nHint, const HintObjekt& objekt);
    void HintBild(IKorvinaxView* pSender, CBild* pBild);
    void HintListe(const HintObjekt& objekt);
    void HintReset(const HintObjekt& objekt);
    void Einzelbild(CBild* pBild);
    /// Frees the single picture's bitmaps and applies the thumbnail limit around it.
    void BildFreigeben();
    /// A new generation of the list: pending decodes, audio marks and the cell under the
    /// mouse are forgotten.
    void NeueGeneration();

    void SetScrollSizes(QSize gesamt, QSize seite, QSize zeile);
    void UpdateScrollBars();

    void PaintEinzelbild(QPainter& painter);
    void PaintGitter(QPainter& painter, const QRect& clip);
    /// Fills with `farbe` what the cells of rows from `nErstes` to `nLetztes` leave of `clip`:
    /// the gaps between cells and rows, the rest right of the last column and below the last
    /// row (viewport coordinates).
    void FillZwischenraeume(QPainter& painter, const QRect& clip, qsizetype nErstes, qsizetype nLetztes,
        const QColor& farbe) const;
    /// One cell at its content position minus `offset`.
    void DrawZelle(QPainter& painter, qsizetype index, QPoint offset);
    bool HatAudio(const CBild& bild);
    void StarteDekodierung(CBild& bild, qsizetype index);
    void OnThumbnailFertig(qint64 nIndex, const FileThumbnail::Result& ergebnis);
    /// Repaints cell `index` when it shows at least partly.
    void ZelleNeu(qsizetype index);

    void ShowBildInfoAt(const CBild* pBild, qsizetype index);
    /// The selection of a left click on cell `index` (0-based).
    void KlickAuswahl(qsizetype index, Qt::KeyboardModifiers modifiers);
    qsizetype ErstesMarkiert() const;
    qsizetype LetztesMarkiert() const;
    qsizetype Anzahl() const;
    /// Scrolls `delta` pixels in one direction, at most one page; true when it moved.
    bool ScrollUm(bool bHorizontal, int nPixel);

    CKorvinaxDoc& m_doc;
    Anschluss m_anschluss;

    int m_nModus = MODUS_KEINER;
    CBild* m_pBild = nullptr; ///< borrowed from the shown list
    CHelperDrawThumbnail m_thumbHelper;
    int m_nZusatzX = 7;
    int m_nZusatzY = 7;
    int m_nAbstandX = 2;
    int m_nAbstandY = 2;
    int m_nSpalten = 1;
    int m_nRahmen = 3;
    CBildArray* m_pBilder = nullptr; ///< the document's shown list, borrowed
    QPoint m_ptScroll;
    int m_nSpaltenAlt = 0;
    bool m_bAudioSymbol = false;
    qsizetype m_nKontextBild = 0;
    bool m_bErstesUpdate = true;
    CMyDropTarget* m_pDropZiel = nullptr;
    int m_nHoeheGrenze = HOEHE_GRENZE;

    QSize m_gesamt;
    QSize m_seite;
    QSize m_zeile;
    bool m_bInLayout = false;

    /// 0-based cell under the mouse at the last status update; -2 before any.
    qsizetype m_nMausIndex = -2;
    /// The wheel's delta not yet turned into lines (eighths of a degree).
    int m_nRadRest = 0;

    /// A left click on a cell whose selection waits for the release (pictures were
    /// selected at the press).
    struct OffenerKlick
    {
        bool bOffen = false;
        qsizetype nIndex = -1;
        Qt::KeyboardModifiers modifiers;
        QPoint ptDruck;
    };
    OffenerKlick m_klick;

    /// Audio marks of the pictures painted in this generation.
    QHash<const CBild*, bool> m_audio;
    /// The folders' sounds behind them, without an Anschluss of its own.
    CGitterAudio m_gitterAudio;
    /// Pictures whose thumbnail is being decoded (the value: their index), or failed (-1).
    QHash<const CBild*, qsizetype> m_dekodierung;
    /// Two workers keep a page of pictures moving without starving the GUI thread. The
    /// job's id is the picture's index; a new list cancels, so no result of an old list
    /// arrives.
    CThumbnailMaker m_dekoder { 2 };
};
