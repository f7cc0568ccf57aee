#pragma once
// CMyBildCtrl: the picture area of the text-objects dialog. It shows its own ARGB copy of the
// picture at a zoom (mode 1 fits the window, mode 2 a fixed factor), keeps an ordered list of text
// objects (CRectItem) laid over it, lets the user select, move and size them with the mouse and
// pan the picture where no object is hit, and renders the picture with every object at full
// resolution. It reads and writes the list as a ".tob" file (TextobjektDatei).
//
// Coordinates: an object's rectangle is in the shown picture's pixels at the current zoom, (0, 0)
// at the picture's top-left corner at zero scroll; its scale is the zoom factor and its layout
// size the shown size. The scroll offset (both values <= 0) is where the picture's corner lies in
// the control. Objects are addressed by name, compared exactly; a null name (QString()) addresses
// the selected object.
//
// Frames are those of CRectTracker: every object gets one over its rectangle (minimum 8 x 8,
// hatched border, or a solid line with the precision frame); only the selected object's is drawn,
// with its handles outside. A handle drag runs on the tracker's own events; moving and panning
// run on this widget's mouse events.
//
// The owner hears of changes through MsgMyBildCtrl (direct connection: its slot runs before the
// control goes on): 1 the selection changed (or a repeat was asked for), 3 the right button was
// pressed, 4 an object was read from a file.
//
// The control owns its objects and its picture copy; it does not own the scroll bars. Paints
// keep fitted fonts and decoded pictures in a CRectItemCache. GUI thread only.

#include "imaging/RectItem.h"
#include "ui/RectTracker.h"

#include <QtCore/QPoint>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QScrollBar;

class CMyBildCtrl : public QWidget
{
    Q_OBJECT

public:
    /// The scroll codes the owner forwards (those of the Windows scroll bar).
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    /// The brushes of an object, by the selector the property calls take.
    enum Pinsel { PINSEL_TEXT = 1, PINSEL_BK = 2, PINSEL_RAND = 3 };

    explicit CMyBildCtrl(QWidget* parent = nullptr);
    ~CMyBildCtrl() override;

    /// Puts a new control in place of the dialog's placeholder `statik` (same parent, object
    /// name, geometry); the placeholder is deleted.
    static CMyBildCtrl* Subclass(QWidget* statik);

    // ---- picture, zoom and scrolling ----

    /// Takes an ARGB copy of `bild` (null: none). The scroll offset goes back to (0, 0). A
    /// picture that cannot be copied shows "Bild kann nicht gebildet werden" and leaves none.
    bool SetBild(const QImage* bild);
    bool HatBild() const { return !m_bild.isNull(); }
    const QImage& Bild() const { return m_bild; }
    /// Mode 1 (fit the window) or 2 (fixed factor `dFaktor`); the factor in use.
    double SetZoom(int nMode, double dFaktor);
    int ZoomModus() const { return m_nZoomModus; }
    double ZoomFaktor() const { return m_dZoom; }
    /// The shown size; mode 1 stores the fitting factor as the zoom factor. 0 x 0 without picture.
    QSizeF GetBildSize();
    /// The shown size truncated to whole pixels.
    QSize BildSizeGanz();
    /// Scroll offset to (0, 0), every object fitted to the shown size and factor, the bars' ranges.
    void UpdateLayout();
    /// The owner's bars (either may be null); not owned.
    void SetScrollBars(QScrollBar* vScroll, QScrollBar* hScroll);
    /// One scroll action on `bar` (one of the two set); `nPos` for the thumb codes.
    void Scroll(int nCode, int nPos, QScrollBar* bar);
    QPoint ScrollOffset() const { return m_ptScroll; }

    // ---- the object list ----

    /// A new object 25 % x 10 % of the shown size, at the top-left corner or 5 % of the shown
    /// size right of and below the selected object; appended and selected. The name.
    QString AddNew(const QString& strName);
    /// A copy of the selected object under `strName`, 5 % further; null when none is selected.
    QString Duplicate(const QString& strName);
    bool Delete(const QString& strName = QString());
    void DeleteAll();
    bool BringToFront(const QString& strName = QString());
    bool SendToBack(const QString& strName = QString());
    /// 1 when renamed, 0 when a name is missing or not found.
    int Rename(const QString& strAlt, const QString& strNeu);
    bool NameExists(const QString& strName) const;
    /// The index of `strName` (of the selected object for a null name), else -1.
    int FindIndex(const QString& strName = QString()) const;
    /// Selects the object, or none when no object has the name.
    void SelectByName(const QString& strName);
    int GetCount() const { return int(m_objekte.size()); }
    /// The object at list position `n` (drawn after those before it).
    CRectItem* Objekt(int n) const { return m_objekte.at(size_t(n)).get(); }
    CRectItem* Find(const QString& strName = QString()) const;
    CRectItem* GetSelected() const { return m_pAuswahl; }
    /// Notification 1 again with the current selection.
    void WiederholeAuswahl();
    /// Moves by dx, dy; a nonzero dw, dh is added to width or height, never below 8. Whether found.
    bool MoveResize(const QString& strName, int dx, int dy, int dw, int dh);
    /// The precision frame (solid line) or the hatched border.
    void SetSolidFrame(bool bSolid);
    bool SolidFrame() const { return m_bSolid; }

    // ---- properties by name; unknown names set nothing and get the defaults ----

    void SetFont(const QString& strName, const LogFont& font);
    LogFont GetFont(const QString& strName = QString()) const;
    void SetBrush(const QString& strName, int nPinsel, const BRUSHDATEN& brush);
    BRUSHDATEN GetBrush(const QString& strName, int nPinsel) const;
    void SetRandBreite(const QString& strName, int nBreite);
    int GetRandBreite(const QString& strName = QString()) const;
    void SetText(const QString& strName, const QString& strText);
    QString GetText(const QString& strName = QString()) const;
    void SetBildDatei(const QString& strName, const QString& strDatei);
    QString GetBildDatei(const QString& strName = QString()) const;
    void SetSeitenverhaeltnis(const QString& strName, int n);
    int GetSeitenverhaeltnis(const QString& strName = QString()) const;
    void SetFitMode(const QString& strName, int n);
    int GetFitMode(const QString& strName = QString()) const;
    void SetAlignment(const QString& strName, int n);
    int GetAlignment(const QString& strName = QString()) const;
    void SetTransparenz(const QString& strName, int n);
    int GetTransparenz(const QString& strName = QString()) const;

    /// The picture at its own size with every object drawn in list order at scale 1.0; null
    /// without a picture.
    QImage RenderItems() const;

    // ---- files ----

    /// Asks for a ".tob" file and writes every object into it; a failure shows message 276 with
    /// the system's reason and leaves the old file as it was.
    void WriteFile();
    /// Asks for a ".tob" file and appends its objects (names made unique, fitted to the current
    /// zoom, not selected), each reported with notification 4. A file that cannot be read shows
    /// message 278 with the reason; a damaged one adds nothing.
    void ReadFile();
    /// The two without their dialogs: true when written / read.
    bool SchreibeDatei(const QString& strPfad);
    bool LiesDatei(const QString& strPfad);
    QString DateiPfad() const { return m_strDatei; }
    static QString DateiFilter();

    // ---- what the mouse works with ----

    /// The topmost object whose tracker `point` (control coordinates) hits, or null.
    CRectItem* HitTest(QPoint point) const;
    void Select(CRectItem* pObjekt);
    /// The tracker frame of `objekt` as drawn (moved by the scroll offset).
    CRect TrackerRect(const CRectItem& objekt) const;
    /// The pan cursor (452), painted.
    static QCursor PanCursor();
    /// Paints done so far (for tests and benchmarks).
    int PaintCount() const { return m_nPaints; }

signals:
    void MsgMyBildCtrl(int wParam, CRectItem* pObjekt);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Tracker;
    void SetupTracker(CRectTracker& tracker, const CRectItem& objekt, bool bAuswahl) const;
    void InvalidateObjekt(const CRectItem* pObjekt);
    void UpdateScrollBars();
    void SetScrollOffset(QPoint pt);
    int Versatz(bool bBreite) const;
    template<class F> void Setze(const QString& strName, F f);

    QImage m_bild;
    // The picture at the shown size, made once per zoom while that is not too large.
    mutable QImage m_anzeige;
    mutable QSize m_anzeigeGroesse;
    int m_nZoomModus = 2;
    double m_dZoom = 1.0;
    QPoint m_ptScroll;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    std::vector<std::unique_ptr<CRectItem>> m_objekte;
    CRectItem* m_pAuswahl = nullptr;
    std::unique_ptr<Tracker> m_pTracker;
    bool m_bMausUnten = false;
    QPoint m_ptPan;
    QPoint m_ptGriff;
    bool m_bSolid = false;
    QString m_strDatei;
    mutable CRectItemCache m_cache;
    int m_nPaints = 0;
};
