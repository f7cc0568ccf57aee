#pragma once
// Drawing of metafiles, used only inside the child program korvinax-metafile (see
// WmfBild.h for why): Windows metafiles through libwmf's gd raster device, enhanced
// metafiles through libemf2svg (EMF to SVG) and Qt SVG. Nothing here checks its input
// beyond what the libraries do; the caller's process is the one that may crash.
//
// Sizes: the natural size is the picture frame at 96 dots per inch, cut down to
// WmfBild::kMaxKante on the longest edge, aspect kept.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

class MetafileRenderer
{
public:
    enum class Art { Wmf, Emf };

    /// The natural pixel size of the metafile in `data`; invalid when it cannot be read.
    static QSize NaturalSize(Art art, const QByteArray& data);
    /// The metafile drawn at `size` (its natural size when empty; cut down to the cap),
    /// ARGB32, transparent where nothing was drawn; null on any failure. EMF needs a
    /// QGuiApplication (the SVG renderer draws text through Qt's fonts).
    static QImage Render(Art art, const QByteArray& data, const QSize& size);

    /// `size` with its longest edge cut to WmfBild::kMaxKante, aspect kept, never below
    /// 1 x 1; invalid for an empty size.
    static QSize Capped(const QSize& size);
};
