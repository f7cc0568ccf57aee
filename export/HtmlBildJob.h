#pragma once
// The files of one exported picture: its thumbnail JPEG, its picture JPEG and, when asked, a copy
// of its source file. A pure function of a copied order, run on a worker of the gallery run's
// pool (export/HtmlExport.h); the GUI thread takes the results in export order.
//
// One decode per picture through the program's loader (core/image/UtilBitmap.h: libtiff for TIFF,
// Qt's readers for the rest, the picture as stored, never turned by its Orientation tag): scaled
// while decoding to the picture JPEG's size where the decoder can (JPEG in the DCT, TIFF row by
// row), whole when sharpening or the picture's own size needs it; the thumbnail is made from the
// same decoded picture. A failure removes what the order had written and says why.
//
// Any thread; touches only the files the order names.

#include <QtCore/QSize>
#include <QtCore/QString>

struct HtmlBildAuftrag
{
    QString strQuelle; ///< the picture's file
    QString strZiel; ///< target folder, "/"-terminated
    QString strMini; ///< thumbnail JPEG name
    QString strBild; ///< picture JPEG name
    QString strKopie; ///< source copy name; empty: no copy
    QSize miniBox { 80, 80 };
    QSize bildBox { 800, 800 };
    bool bOriginalgroesse = false; ///< `bildBox` is the picture's own recorded size
    int nScharfzeichnen = 0; ///< 0-3
    int nMiniQualitaet = 90;
    int nBildQualitaet = 90;
};

struct HtmlBildErgebnis
{
    bool bOk = false;
    QSize mini; ///< size of the thumbnail as written
    QSize bild; ///< size of the picture JPEG as written
    qint64 nKopieBytes = 0;
    /// Why the files could not be made: a German lead, the library's or system's words after
    /// it in parentheses. Empty on success.
    QString strFehler;
};

/// Makes the files of `auftrag`; on failure none of them is left.
HtmlBildErgebnis HtmlBildMachen(const HtmlBildAuftrag& auftrag);

/// The error-list line of a picture that failed: its file, then the reason.
QString HtmlBildFehlerZeile(const QString& strQuelle, const QString& strFehler);

/// Removes the files `auftrag` names (a picture taken back after Esc).
void HtmlBildDateienLoeschen(const HtmlBildAuftrag& auftrag);

/// Radius and depth of a sharpening level: 1 → 0.5, 2 → 1.0, 3 → 1.5; others none (0).
float HtmlScharfzeichnenFaktor(int nStufe);
