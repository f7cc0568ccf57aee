#pragma once
// CMyDialogBarZoom: the main window's zoom bar. Its combo box (ctl_3100) chooses how the
// single-picture display (and the full-screen window) scales a picture, its slider (ctl_2632)
// sets the thumbnail size while the picture view shows the grid and the scale in the zoom mode
// "Reglerposition", and its check box "Vollbild" (ctl_3101) sends pictures chosen for single
// display to the full-screen window instead.
//
// The picture view asks the bar for the zoom when it draws (GetZoomInfo, IsVollbild) and calls
// UpdateSlider on every update. The bar tells the rest of the program about a change by the
// signals below: befehl(ID_VOLLBILD) makes the main frame show the current picture
// again, hinweis(ViewHint::LISTE) makes the views lay out the grid with the new cell edge.
// What the bar needs to know of the picture view and the document comes through the
// functions of `Anschluss`, which the main frame fills; without them the bar behaves as if no
// view mode were set and the shown list were empty.
//
// Combo selection, check box and both slider positions live only in the bar for the run; none
// of them is written to the profile. The bar reads [Thumbnail] Size, never writes it.
//
// GUI thread only; the main window owns the bar.

#include "ui/frame/MyDialogBar.h"
#include "ui/frame/ZoomInfo.h"

#include <QtCore/QSize>
#include <QtCore/QtGlobal>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QSlider;

class CMyDialogBarZoom : public CMyDialogBar
{
    Q_OBJECT

public:
    /// The zoom modes, the item data of the combo's rows.
    enum ZoomModus : int {
        ZOOM_ORIGINAL = 1,
        ZOOM_ORIGINAL_MAX = 2,
        ZOOM_FENSTER = 3,
        ZOOM_VERKLEINERN_2 = 4,
        ZOOM_VERKLEINERN_3 = 5,
        ZOOM_VERGROESSERN_2 = 6,
        ZOOM_VERGROESSERN_3 = 7,
        ZOOM_REGLER = 8,
        ZOOM_FENSTERHOEHE = 10,
        ZOOM_FENSTERBREITE = 11,
        ZOOM_GEKACHELT = 20,
    };

    /// The picture view's display modes as it reports them.
    enum ViewModus : int {
        VIEW_KEINE = 0, ///< the view has shown nothing yet
        VIEW_EINZELBILD = 10, ///< one picture
        VIEW_GITTER = 11, ///< the thumbnail grid
    };

    /// One row of the combo box.
    struct ZoomZeile
    {
        int nTextID; ///< the row's text
        int nModus; ///< ZoomModus, the item data
        int nHinweisID; ///< the status-bar hint while the row is highlighted
    };
    /// The 11 rows in the order the combo lists them.
    static const ZoomZeile kZoomZeilen[11];

    /// What the bar asks of the rest of the program; the main frame fills it once the picture
    /// view and the document exist. Every function is optional.
    struct Anschluss
    {
        /// The picture view's display mode (ViewModus); missing: VIEW_KEINE.
        std::function<int()> viewModus;
        /// True when the document's shown list is empty; missing: empty.
        std::function<bool()> listeLeer;
        /// Sets the program-wide thumbnail cell (CKorvinaxApp::SetThumbnailZelle).
        std::function<void(QSize)> setThumbnailZelle;
    };

    explicit CMyDialogBarZoom(QWidget* parent = nullptr);
    ~CMyDialogBarZoom() override;

    void SetAnschluss(Anschluss anschluss);

    /// Fills the combo with the 11 rows and selects "Originalgröße max. Bildschirm", reads the
    /// thumbnail range (UpdateThumbnailRange) and puts the zoom position at 5 of 0..10 (scale
    /// 1 : 1). Called once by the main frame after creating the bar. Never signals. True:
    /// the bar builds its controls itself, so none can be missing.
    bool InitZoomBar();

    /// Reads [Thumbnail] Size (an index outside 0..12 counts as 3) and puts the thumbnail
    /// position at 12 - index; applies it to the slider when the picture view shows the grid
    /// or nothing yet. The thumbnails settings page calls it after a change.
    void UpdateThumbnailRange();

    /// Called by the picture view on every update with its display mode: the grid shows and
    /// enables the thumbnail range; a single picture shows the zoom range and enables the
    /// slider only in the zoom mode "Reglerposition"; any other mode enables it and leaves
    /// the range alone. Never signals.
    void UpdateSlider(int nViewModus);

    /// Fills `info` for the chosen zoom mode; `info.nReserviert` is left as it is.
    void GetZoomInfo(ZOOM_INFO& info) const;

    /// True when "Vollbild" is checked (never while no full-screen window exists).
    bool IsVollbild() const;
    /// Checks or unchecks "Vollbild" without signalling. Ignored while no full-screen window
    /// exists. The snapshot and picture-storing commands switch it.
    void SetVollbild(bool bVollbild);
    /// Whether a full-screen window exists to take the pictures; until one does, the box is
    /// disabled and unchecked (the default).
    void SetVollbildVerfuegbar(bool bVerfuegbar);

    /// The mode (ZoomModus) of the selected row; 0 while none is selected.
    int GetZoomMode() const;

    /// The scale for a zoom slider at `nPosition` of nMin..nMax: d = position - (max - min) / 2;
    /// 1 : (1 - d) below 0, else (d + 1) : 1. As (numerator, denominator).
    static std::pair<int, int> ReglerMassstab(int nPosition, int nMin, int nMax);

    /// The tool tip of control `nID` as shown now: for the slider it depends on the view mode
    /// and the zoom mode, for every other control it is the second line-feed separated part of
    /// string `nID` (empty without one). At most 79 characters.
    QString ToolTipText(unsigned nID) const;

    /// The positions the bar keeps; the slider shows one of them.
    int ThumbnailPosition() const { return m_nThumbPos; }
    int ZoomPosition() const { return m_nZoomPos; }

    QComboBox* ZoomCombo() const { return m_pCombo; }
    QSlider* Regler() const { return m_pSlider; }
    QCheckBox* VollbildBox() const { return m_pVollbild; }

signals:
    /// Sends a main-window command (ID_VOLLBILD after a change of the zoom or of
    /// "Vollbild").
    void befehl(int nID);
    /// Sends a view hint to all views (ViewHint::LISTE after a change of the thumbnail size).
    void hinweis(int nHint);
    /// A status-bar text: the hint of the zoom mode under the cursor while the list is open.
    void statusText(const QString& strText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnZoomGewaehlt();
    void OnVollbildGeklickt(bool bChecked);
    void OnZeileHervorgehoben(int nIndex);
    /// The slider moved (by the user) or was released.
    void OnReglerGeaendert();
    /// Sets the slider's range and position without signalling.
    void RangeAnwenden(int nMin, int nMax, int nPosition);

    int ViewModusJetzt() const;
    bool ListeLeer() const;

    QComboBox* m_pCombo = nullptr;
    QSlider* m_pSlider = nullptr;
    QCheckBox* m_pVollbild = nullptr;
    Anschluss m_anschluss;
    bool m_bVollbildVerfuegbar = false;
    /// The left button is held on the slider (a drag or a press on its groove).
    bool m_bTasteGedrueckt = false;

    int m_nThumbPos = 0;
    int m_nThumbMin = 0;
    int m_nThumbMax = 0;
    int m_nZoomPos = 0;
    int m_nZoomMin = 0;
    int m_nZoomMax = 0;
};
