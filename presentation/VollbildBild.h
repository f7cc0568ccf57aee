#pragma once
// CVollbildBild: the screen picture of the full-screen window. Given the client size, the
// picture, the zoom, the pan offsets and the caption settings it draws one complete picture of
// the client's size off screen: the background brush, the picture scaled (and sharpened), then
// the picture number, the short-version marker and the caption box, later overlays over
// earlier ones. The window only blits the result, so a paint never renders.
//
// The settings are read once when the window opens (VollbildEinstellungen::Lesen, from the INI
// handed in) and stay as they are while it lives.
//
// Memory: drawing loads the picture's full bitmap into its record (CBild::DrawSharpened keeps
// it there, the tiled fill frees it); the window frees what it loaded when it moves on.
//
// GUI thread (the picture records belong to the shown list); nothing here touches a widget.

#include "core/image/Pinsel.h"
#include "core/list/CaptionLines.h"
#include "core/util/UtilUmgebung.h"
#include "platform/values/ColorRef.h"
#include "ui/frame/ZoomInfo.h"

#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <optional>

class CBild;
class PrivateProfile;
class QPainter;

/// What the screen picture is drawn with: the [VOLLBILD] caption, number, marker and
/// sharpening keys and the background brush of [Farben].
struct VollbildEinstellungen
{
    CaptionLines::Settings caption; ///< CHECKFLAGS, SORTIERREIHENFOLGE, BILDTEXT_FREI, MAX_CHAR, DatumFormat
    ColorRef textFarbe; ///< TEXT_COLOR
    bool bMultiline = true; ///< MULTILINE: long lines wrap at the screen's width
    bool bTextUnten = false; ///< TEXTUNTEN: the caption box at the bottom
    bool bBildnummer = false; ///< BILDNUMMER
    bool bKurzfassung = false; ///< KURZFASSUNG: the short-version marker is shown
    float fScharf1 = 0; ///< radius of SCHARFZEICHNEN (GetScharfzeichnenFaktor)
    float fScharf2 = 0; ///< depth of SCHARFZEICHNEN
    LogFont font; ///< Font; missing: 16 pt "Arial"
    BRUSHDATEN brushBk; ///< BrushBk: the caption box
    BRUSHDATEN hintergrund; ///< [Farben] VollbildBrush: the background

    /// The keys of `ini` (the defaults where a key is missing, all of them without an INI).
    /// `nDpiY` turns the missing font's 16 points into pixels.
    static VollbildEinstellungen Lesen(PrivateProfile* ini, int nDpiY = 96);
};

class CVollbildBild
{
public:
    /// The short-version flag of a picture record ("Kurzfassung").
    static constexpr quint32 FLAG_KURZFASSUNG = 0x8;

    explicit CVollbildBild(VollbildEinstellungen einstellungen);

    const VollbildEinstellungen& Einstellungen() const { return m_einstellungen; }
    /// The caption font made from the settings.
    const QFont& Font() const { return m_font; }

    /// Where a picture of `bild` pixels lies on a client of `client` size, before panning:
    /// the zoom's mode (own size at most the screen, fit height, fit width, fit screen,
    /// tiled, else numerator : denominator, unsigned; a denominator of 0 counts as 1:1),
    /// centred with signed division.
    static QRect BerechneBildRect(QSize bild, QSize client, const ZOOM_INFO& zoom);

    /// The screen picture (Format_ARGB32_Premultiplied, `client` size) of `bild` at
    /// `bildRect` moved by `offset`, with the overlays. `nummer` is the picture number's text
    /// ("3 / 12", empty: none). The tiled zoom fills the whole picture with copies of it.
    QImage Berechne(CBild& bild, QSize client, const QRect& bildRect, QPoint offset, const ZOOM_INFO& zoom,
        const QString& nummer) const;

    /// The caption box of `pBild` on a client of `client` size; nothing for an empty caption.
    void Textausgabe(QPainter& painter, const QRect& client, const CBild* pBild) const;
    /// The caption box of `text` (lines joined by line feeds) on `client`: its area shrunk by
    /// `nOffsetX` on the left and the right, the box `nOffsetY` from the top (with TEXTUNTEN
    /// from the bottom). Nothing for an empty text. Any thread (film frames are drawn on workers).
    void Textausgabe(
        QPainter& painter, const QRect& client, const QString& text, int nOffsetX, int nOffsetY) const;
    /// The size the caption `text` takes: wrapped at `rect`'s width with MULTILINE, else
    /// unwrapped.
    QSizeF BerechneTextRect(const QString& text, const QRectF& rect) const;
    /// The picture number `text` in green at the bottom right (only with BILDNUMMER).
    void Bildnummernausgabe(QPainter& painter, QSize client, const QString& text) const;
    /// The short-version marker at the bottom left, crossed out in red unless `pBild` has the
    /// Kurzfassung flag (only with KURZFASSUNG). Returns the rectangle it covers.
    QRect Kurzfassungausgabe(QPainter& painter, QSize client, const CBild* pBild) const;
    /// The caption text: the lines of `pBild` joined by line feeds.
    QString BildText(const CBild* pBild) const;

private:
    VollbildEinstellungen m_einstellungen;
    QFont m_font;
    QImage m_kurzfassungBild;
};
