#pragma once
// A caption box: one block of text on a background, with an optional border, laid over a picture
// at one of nine places. The picture-text dialog and the batch conversion's caption both measure,
// place and draw their box here, so a preview and the written picture show the same box.
//
// Measuring and drawing happen on a 96-dpi QImage device with the font's pixel size, so the
// result does not depend on the screen. The box is the measured text plus twice the inner margin
// plus one pixel, truncated. Qt measures the text without the padding GDI+ added to its
// measurement; the rule stays, on Qt's figures.
//
// Pure functions of their arguments: any thread while the QGuiApplication lives (fonts and
// painters on QImage are safe there). Nothing reads the program INI.

#include "core/image/Pinsel.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QImage>

struct LogFont;

/// How a box looks: font, the three brushes, border width, inner margin and line alignment.
struct TextKastenStil
{
    QFont font;
    BRUSHDATEN brushBk;
    BRUSHDATEN brushRand;
    BRUSHDATEN brushSchrift;
    int nRandBreite = 0; ///< border width in picture pixels, 0 = none
    int nOffsetX = 0; ///< inner margin, horizontal (both sides)
    int nOffsetY = 0; ///< inner margin, vertical (both sides)
    int nAusrichtung = 1; ///< 0 left, 1 centred, 2 right; other values left
};

class CTextKasten
{
public:
    CTextKasten() = delete;

    /// The font of a logical font, with its pixel height as the 96-dpi device measures it.
    static QFont Schrift(const LogFont& lf);
    /// The logical height of a `nPunkt` point font at 96 dpi: -MulDiv(nPunkt, 96, 72).
    static int PunktHoehe(int nPunkt);
    /// `text` with CR LF and lone CR turned into line feeds (each line break makes a line).
    static QString Zeilen(const QString& text);
    /// The unbounded layout size of `text` (lines by its line breaks), in pixels.
    static QSizeF Messen(const QString& text, const QFont& font, int nAusrichtung);
    /// The box of a measured text: trunc(measured + 2 x margin + 1) on each axis.
    static QSize Groesse(const QSizeF& gemessen, int nOffsetX, int nOffsetY);
    /// The top-left corner of a `box` sized box at `nPosition` inside `container`: columns
    /// 0/3/6 left, 1/4/7 centre, 2/5/8 right, rows 0-2 top, 3-5 middle, 6-8 bottom; the
    /// halves are integer divisions toward zero. Any other position gives the top-left corner.
    static QPoint Platzieren(const QSize& box, const QRect& container, int nPosition);
    /// `box` moved back inside `bild`: first by what passes the right and bottom edges, then
    /// by what lies before the left and top edges (left and top win for a box larger than
    /// the picture).
    static QRect InnenHalten(QRect box, const QRect& bild);
    /// The box of `groesse` drawn: the background brush over the whole box, the text with the
    /// letter brush in the layout rectangle (0, nOffsetY, width, height) with the line
    /// alignment, the border pen of the border brush centred on (0, 0, width - 1, height - 1)
    /// (the outer half of a wide pen falls off the box). Premultiplied ARGB; null for an empty
    /// size.
    static QImage Rendern(const QString& text, const TextKastenStil& stil, const QSize& groesse);
};
