#pragma once
// CDlgTexturPinsel: the texture chooser "Textur Pinsel" (280). The built-in textures in their
// table order on a grid of 3 columns (cells (grid width - 4) / 3 square, 4 pixels apart, each
// texture scaled whole into its cell, a 3-pixel frame, red around the chosen one), scrolled by
// the bar 2690 and the wheel (a page, one cell, per notch). A click chooses, a double click
// chooses and closes with OK, "Zoom ..." (2630) shows the chosen texture tiled at its own size
// in the modeless CDlgTexturPinselZoom, which follows every later choice.
//
// Calling protocol: set m_nTextur, DoModal; on OK read m_nTextur. A number that is no texture
// opens on texture 1. The bar keeps the old dialogs' range: positions 0 .. cell × (rows - 2) -
// page + 1 with page = one cell.
//
// Lives on the caller's stack; the zoom view is its child and goes with it. GUI thread only.

#include "ui/pinsel/DlgTexturPinselZoom.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <vector>

class QPushButton;
class QScrollBar;

class CDlgTexturPinsel : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSpalten = 3;
    static constexpr int kAbstand = 4;
    static constexpr int kRahmen = 3;

    explicit CDlgTexturPinsel(QWidget* parent = nullptr);
    ~CDlgTexturPinsel() override;

    /// The chosen texture number (1 when none was given).
    int m_nTextur = 1;

    /// Lays out the grid and the bar for m_nTextur (DoModal calls it; tests call it directly).
    void InitDialog();
    int DoModal();

    int Zelle() const { return m_nZelle; }
    int Zeilen() const { return m_nZeilen; }
    /// The grid's widget (control 1268), its picture and the bar.
    QWidget* Raster() const { return m_pRaster; }
    QScrollBar* ScrollBar() const { return m_pScroll; }
    QPushButton* ZoomKnopf() const { return m_pZoom; }
    /// The zoom view while it is open, else null.
    CDlgTexturPinselZoom* ZoomFenster() const { return m_pZoomFenster.data(); }
    /// The grid as it is painted (grid width + 1 by grid height + 1).
    QImage RasterBild() const;
    /// The cell of table index `k` in grid coordinates at the current scroll position, the gap
    /// kept off (what is painted).
    QRect ZellRect(int k) const;

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnScroll(int nPos);
    void OnKlick(QPoint punkt);
    void OnZoom();
    void ZoomNachfuehren();
    void Rad(int nDelta);

    QWidget* m_pRaster = nullptr;
    QScrollBar* m_pScroll = nullptr;
    QPushButton* m_pZoom = nullptr;
    QPointer<CDlgTexturPinselZoom> m_pZoomFenster;
    QSize m_raster; ///< the grid's size (the placeholder's)
    int m_nZelle = 0;
    int m_nZeilen = 0;
    int m_nPos = 0;
    /// The textures scaled to the cell, by table index; made again when the cell size changes.
    mutable std::vector<QImage> m_zellBilder;
    mutable int m_nZellBilderGroesse = 0;
};
