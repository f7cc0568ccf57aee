#pragma once
// Metafiles as pictures: Windows metafiles (".wmf") and enhanced metafiles (".emf").
// The loader only sees bytes in and a QImage out.
//
// Safety: metafiles are recognised by content, so any file in a browsed folder can get
// here, and the drawing libraries (libwmf; libemf2svg) trust the sizes a file names.
// Two fences stand between a crafted file and the program:
//  1. PreCheck, our own walk over the records, refuses a file before any library sees
//     it when a record or a bitmap in it does not fit (the sizes in 64 bits);
//  2. the drawing itself happens only in a child process (MetafileChild, the program
//     korvinax-metafile beside this one) under an address-space limit and a time limit:
//     a crash there means "cannot load" (invalid size, null picture) here. When the child
//     cannot be found or started, metafiles do not load; there is no drawing in this
//     process to fall back on.
//
// The natural size is the metafile's picture frame at 96 dots per inch (WMF: the
// placeable header's bounding box and units per inch, for a file without that header
// libwmf's own estimate from the drawing; EMF: the header's frame in 0.01 mm), cut down
// to kMaxKante on the longest edge with the aspect ratio kept.
//
// Threads: any thread; each call runs its own child and waits for it (at most
// MetafileChild::kZeitlimitMs).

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

    /// Our own walk over a metafile's records before any library sees them. For a WMF
    /// true only when the headers are whole, the header's largest-record field fits the
    /// file, every record lies inside the file, is no larger than that field and the
    /// walk meets the end record, and every bitmap a record carries (sizes computed in
    /// 64 bits) fits inside its record. For an EMF true when the header and every record
    /// lie inside the file and the walk meets the end record. False for anything else
    /// and for files over kMaxDateiBytes. Plain function on bytes, any thread.
    static bool PreCheck(const QByteArray& data);

    /// The natural pixel size of the metafile in `data` (see above); an invalid size
    /// when it is no metafile, fails PreCheck or cannot be read.
    static QSize NaturalSize(const QByteArray& data);
    /// The metafile in `data` drawn at `size` (stretched to it), or at its natural size
    /// when `size` is empty; a size beyond kMaxKante is cut down, aspect kept. ARGB32,
    /// transparent where nothing was drawn. Null when the data is no metafile, fails
    /// PreCheck, cannot be drawn or the child fails; never a half-drawn picture.
    static QImage Render(const QByteArray& data, const QSize& size = QSize());

    /// The bytes of the file at `path` (at most kMaxDateiBytes); empty when it cannot
    /// be read or is larger.
    static QByteArray ReadFile(const QString& path);
};
