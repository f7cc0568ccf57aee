#pragma once
// Whether a picture file can be read in full: the readability check of the database test.
//
// "Readable" means the whole picture decodes without the decoder complaining, not merely that
// some image came back: Qt's JPEG reader only logs "Premature end of JPEG file" and hands back
// a picture filled with grey where the data ended. JPEG files are therefore decoded by libjpeg
// with an error manager that counts every warning of damaged data as a failure; the other
// kinds go through the program's loader (CUtilBitmap::LoadBitmapFile: Qt's PNG and GIF
// readers, libtiff), whose failures fail;
// GIF files are first read to their end by giflib, as Qt's reader keeps a truncated one quiet.
//
// Thread-safe: it reads only the file it is given and shares nothing (the loader keeps no state),
// so the test runs it on every core at once.

//
// Asked for a display size, the same decode also yields the picture fitted into it (JPEG rows
// are averaged down while they are decoded, so no full-size copy is kept; an EXIF orientation
// is applied), so a caller that shows what it checked never decodes a file twice.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace BildLesbarkeit {

/// Why a file is not readable.
enum class Grund {
    Lesbar,
    DateiFehlt, ///< no such file, or not a regular file
    DateiLeer,
    NichtZuOeffnen, ///< no right to read it, or the system refused it
    Beschaedigt, ///< the decoder found damaged or missing picture data
    UnbekanntesFormat,
    ZuGross, ///< the picture does not fit into the memory the loader may take
};

/// What the check found.
struct Ergebnis
{
    Grund grund = Grund::Lesbar;
    /// The library whose words `text` are ("libjpeg", "giflib", "Qt"); empty when the words are
    /// the check's own.
    QString bibliothek;
    /// The decoder's words (English) or the check's own; empty when readable.
    QString text;
    /// The picture fitted into the asked display size (keeping its aspect ratio); null when
    /// none was asked or the file is not readable.
    QImage anzeige;

    bool isLesbar() const { return grund == Grund::Lesbar; }
};

/// Decodes the picture file `strPfad` completely. With a valid `anzeige` size a readable
/// picture comes back fitted into it as well. Never throws.
Ergebnis untersuchen(const QString& strPfad, QSize anzeige = QSize());

/// Decodes the picture file `strPfad` completely. Empty when it decoded cleanly; else the
/// decoder's text (libjpeg's message, the Qt reader's error string, or a text for a missing or
/// empty file). Never throws.
QString Pruefen(const QString& strPfad);

} // namespace BildLesbarkeit
