#pragma once
// The pictures of the short help's page, painted by code under the names the page uses:
// HINTER.GIF (the page's background tile), HTML_NEU.JPG, HTML_OPEN.JPG and HTML_SUCHEN.JPG
// (16 x 15 pixels each: a new sheet, an open folder, a magnifying glass). The page's text
// is the Qt resource ":/html/<number>.html".
//
// Pure painting; any thread that may use QPainter on a QImage.

#include <QtCore/QString>
#include <QtGui/QImage>

class CKurzhilfeBilder
{
public:
    CKurzhilfeBilder() = delete;

    /// The picture named `name` (case-insensitive); a null image for other names.
    static QImage Bild(const QString& name);
    /// The text of HTML page `nID`; empty when there is no such page.
    static QString Seite(int nID);
};
