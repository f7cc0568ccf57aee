#pragma once
// Windows metafiles (".wmf") as pictures: libwmf plays the records into its gd raster
// device and the result is copied into a QImage. libwmf stays behind this header; the
// loader only sees bytes in and a QImage out.
//
// The natural size is the metafile's picture frame at 96 dots per inch (the placeable
// header's bounding box and units per inch; for a file without that header libwmf's
// own estimate from the drawing), cut down to kMaxKante on the longest edge with the
// aspect ratio kept. Enhanced metafiles (".emf") have no renderer here: IsEmf only lets
// the loader recognise them so it can refuse them cleanly.
//
// Threads: any thread; calls into libwmf are serialised inside, since the library keeps
// font state whose sharing between players is not documented.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

class QString;

class WmfBild
{
public:
    /// Longest edge of a rendered metafile, in pixels.
    static constexpr int kMaxKante = 4096;
    /// Largest metafile file that is read, in bytes.
    static constexpr qint64 kMaxDateiBytes = 256LL * 1024 * 1024;

    /// True when `head` (the first bytes of a file; 6 are enough) starts like a WMF: the
    /// placeable key 0x9AC6CDD7, or a standard header (type 1 or 2, header size 9
    /// words, version 0x0100 or 0x0300).
    static bool IsWmf(const QByteArray& head);
    /// True when `head` (at least 44 bytes) starts like an EMF: a header record (type 1)
    /// with the " EMF" signature at offset 40.
    static bool IsEmf(const QByteArray& head);

    /// The natural pixel size of the metafile in `data` (see above); an invalid size
    /// when it is no WMF or cannot be read.
    static QSize NaturalSize(const QByteArray& data);
    /// The metafile in `data` drawn at `size` (stretched to it), or at its natural size
    /// when `size` is empty; a size beyond kMaxKante is cut down, aspect kept. ARGB32,
    /// transparent where nothing was drawn. Null when the data is no WMF, is damaged or
    /// cannot be drawn; never a half-drawn picture.
    static QImage Render(const QByteArray& data, const QSize& size = QSize());

    /// The bytes of the file at `path` (at most kMaxDateiBytes); empty when it cannot
    /// be read or is larger.
    static QByteArray ReadFile(const QString& path);
};
