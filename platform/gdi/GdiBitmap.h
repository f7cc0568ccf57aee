#pragma once
// A loaded picture as the program handles it: the pixels of the first frame, the
// metadata items that came with the file, and how many frames the file holds. It takes
// the place of the bitmap object of the Windows imaging library, whose property items
// (numeric tag, type, raw value) the program's code and its ".krd" files still speak.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtGui/QImage>

/// One metadata item: the numeric EXIF/TIFF tag id, the value type and the raw value
/// bytes (little-endian numbers; ASCII values include their terminating NUL).
struct PropertyItem
{
    enum Type : quint16 {
        TypeByte = 1,
        TypeAscii = 2,
        TypeShort = 3,
        TypeLong = 4,
        TypeRational = 5,
        TypeUndefined = 7,
        TypeSLong = 9,
        TypeSRational = 10,
    };

    quint32 id = 0;
    quint16 type = 0;
    QByteArray value;

    friend bool operator==(const PropertyItem& a, const PropertyItem& b)
    {
        return a.id == b.id && a.type == b.type && a.value == b.value;
    }
};

using PropertyItemList = QList<PropertyItem>;

struct GdiBitmap
{
    QImage image; ///< first frame, as decoded
    PropertyItemList properties; ///< metadata items of the file, in file order
    int frameCount = 1; ///< frames over all frame dimensions, at least 1
    QByteArray format; ///< the reader's format name ("jpeg", "png", "gif", "tiff", ...)
    QString sourcePath; ///< the file it was loaded from; empty for a made bitmap
};
