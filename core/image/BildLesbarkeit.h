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

#include <QtCore/QString>

namespace BildLesbarkeit {

/// Decodes the picture file `strPfad` completely. Empty when it decoded cleanly; else the
/// decoder's text (libjpeg's message, the Qt reader's error string, or a text for a missing or
/// empty file). Never throws.
QString Pruefen(const QString& strPfad);

} // namespace BildLesbarkeit
