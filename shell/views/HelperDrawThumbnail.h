#pragma once
// CHelperDrawThumbnail: the pens and brushes of the picture view's grid cells, built from
// [Farben] RandNormal, RandAusgewaehlt, ThumbnailBrush and ThumbnailSelBrush, and the
// drawing of a cell's background and bevelled frame with them.
//
// Each frame colour gives two pens: the colour itself for the right and bottom edges and a
// dark one for the left and top edges (components divided by 3 for unselected cells, halved
// for selected ones). Solid background brushes (types 6 and 7) are built once by Init; every
// other brush type (gradients, textures) is laid out over each cell's own rectangle when the
// cell is drawn and dropped right after, so nothing per cell outlives the paint.
//
// Every cell of a grid looks alike before its thumbnail is drawn, so the view paints a ready
// picture of one raster place (ZellVorlage: gap, background and frame) with one copy per
// cell instead of a dozen thin fills; textures, anchored to the page, are the exception.
//
// Owned by the picture view, which calls Init at its first initial update and the colour
// settings page after a change. GUI thread only.

#include "core/image/Pinsel.h"

#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <optional>

class PrivateProfile;
class QPainter;
class QRect;

class CHelperDrawThumbnail
{
public:
    /// Both brush descriptions at their defaults, no pens or brushes yet (cells drawn
    /// before Init show neither background nor frame).
    CHelperDrawThumbnail();

    /// Frees what was built, reads the four [Farben] keys from `ini` (the program INI when
    /// null) and builds the pens and the descriptions; a solid description gets its brush
    /// now, laid out over (0, 0) .. `thumbEdge`.
    void Init(QSize thumbEdge, PrivateProfile* ini = nullptr);
    /// Drops the pens and the pre-built brushes.
    void Free();

    /// Fills `rect` (a cell's background: the thumbnail edge plus 7 in each direction) with
    /// the background of a selected or unselected cell and draws `nRahmen` nested frame
    /// lines, the outer right and bottom lines one pixel beyond `rect`.
    void DrawZelle(QPainter& painter, const QRect& rect, bool bAusgewaehlt, int nRahmen) const;
    /// The frame alone: `nRahmen` nested rectangles starting at (x, y) of width and height
    /// shrinking by 2 per line; left and top with `dunkel`, right and bottom with `hell`.
    static void DrawRahmen(QPainter& painter, const QColor& dunkel, const QColor& hell, int x, int y, int cx,
        int cy, int nRahmen);

    /// The pen colours (invalid before Init) and the descriptions, for the settings page.
    QColor PenNormal() const { return m_penNormal; }
    QColor PenNormalDunkel() const { return m_penNormalDunkel; }
    QColor PenAuswahl() const { return m_penAuswahl; }
    QColor PenAuswahlDunkel() const { return m_penAuswahlDunkel; }
    const BRUSHDATEN& BrushNormal() const { return m_brushNormal; }
    const BRUSHDATEN& BrushAuswahl() const { return m_brushAuswahl; }
    /// One raster place of the grid as the view shows it before the thumbnail: `raster` in
    /// the colour `hintergrund`, the cell background of size `zelle` at its top left and its
    /// `nRahmen` frame lines, as DrawZelle draws them. Built on first use for this key and
    /// kept until the next Init; null before Init and for backgrounds that depend on their
    /// place on the page (textures), which the caller draws with DrawZelle.
    const QImage* ZellVorlage(
        bool bAusgewaehlt, QSize raster, QSize zelle, int nRahmen, const QColor& hintergrund) const;

    /// True when the background of that kind was built once by Init (solid types).
    bool HatFestenPinsel(bool bAusgewaehlt) const
    {
        return bAusgewaehlt ? m_pBrushAuswahl.has_value() : m_pBrushNormal.has_value();
    }

private:
    QColor m_penNormal;
    QColor m_penNormalDunkel;
    QColor m_penAuswahl;
    QColor m_penAuswahlDunkel;
    std::optional<QBrush> m_pBrushNormal;
    std::optional<QBrush> m_pBrushAuswahl;
    BRUSHDATEN m_brushNormal;
    BRUSHDATEN m_brushAuswahl;
    bool m_bInitialisiert = false;

    struct Vorlage
    {
        QImage bild;
        QSize raster;
        QSize zelle;
        int nRahmen = -1;
        QRgb hintergrund = 0;
    };
    mutable Vorlage m_vorlage[2]; ///< unselected, selected
};
