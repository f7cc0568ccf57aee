#pragma once
// CRectItem: one text object laid over a picture: a rectangle with a text in its own font, a
// picture from a file, a background, a border, three brushes. The text-object control keeps a
// list of them, draws them over the shown picture and, at the end, into the picture at full
// resolution; TextobjektDatei keeps such a list in a ".tob" file.
//
// Coordinates: the rectangle is in layout coordinates, the shown picture's pixels at the zoom
// `m_dScale`; the font height and the border width are picture pixels and are scaled by
// `m_dScale` when drawn. Font heights are pixels ("Arial" is the metric-compatible Liberation
// Sans); negative heights are character heights, as stored.
//
// Drawing (Draw) works on the object as it is and never changes it. The font is fitted into the
// box in 10 % steps on every drawing and the picture file is decoded at its drawn size; an
// owner that paints often hands a CRectItemCache, which keeps both results keyed on everything
// they depend on (the file's time and size included), so a drawing with the cache is the same
// as one without it. The picture is decoded within the thumbnail budget of CUtilBitmap (a huge
// file is reduced while it is read, never decoded whole); a Windows path from an old file
// ("C:\Bilder\a.jpg") counts as missing.
//
// Any thread may draw (each painter and cache on one thread at a time).

#include "core/image/Pinsel.h"
#include "core/util/UtilUmgebung.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <list>

class QPainter;
class CTobArchiv;
class CRectItemCache;

class CRectItem
{
public:
    CRectItem();
    virtual ~CRectItem();
    CRectItem(const CRectItem&) = default;
    CRectItem& operator=(const CRectItem&) = default;

    float m_x = 0, m_y = 0, m_fBreite = 0, m_fHoehe = 0;
    qint32 m_nLayoutBreite = 0;
    qint32 m_nLayoutHoehe = 0;
    qint32 m_nFitMode = 1; ///< 1: the font grows and shrinks to fill the box; 0: it only shrinks
    QString m_strText;
    qint32 m_nAlignment = 1; ///< 0 left, 1 centre, 2 right
    QString m_strName;
    LogFont m_font;
    BRUSHDATEN m_brushText;
    BRUSHDATEN m_brushBk;
    BRUSHDATEN m_brushRand;
    qint32 m_nRandBreite = 0; ///< picture pixels; 0: no border
    QString m_strBildDatei;
    qint32 m_nSeitenverhaeltnis = 1; ///< nonzero: the picture keeps its aspect ratio
    qint32 m_nTransparenz = 255; ///< opacity of the picture, 0..255
    double m_dScale = 1.0;

    bool operator==(const CRectItem&) const;

    /// What FitFont found: the font height to draw with and the text's measured size.
    struct Schrift
    {
        bool bText = false;
        int nHoehe = 0;
        double dBreite = 0;
        double dHoehe = 0;
        bool operator==(const Schrift&) const = default;
    };
    /// What one drawing does, worked out before anything is painted.
    struct Plan
    {
        QRect rect; ///< the object's integer rectangle
        double dRand = 0; ///< border width in layout pixels
        Schrift schrift;
        QRectF textBox; ///< where the text goes (valid when schrift.bText)
        QSize bildGroesse; ///< the picture's drawn size (empty: no picture)
    };

    /// Draws the object at its rectangle. `cache` (optional) keeps fitted fonts and decoded
    /// pictures between drawings; the result is the same with and without it.
    void Draw(QPainter& painter, CRectItemCache* cache = nullptr) const;
    /// The plan of Draw without painting.
    Plan Planen(CRectItemCache* cache = nullptr) const;

    /// Fits the font into the box `bw` × `bh` (layout pixels): mode nonzero grows and shrinks in
    /// 10 % steps, 0 only shrinks. No text for an empty text or a height below 2 pixels. Growing
    /// stops before the font gets higher than the box, so a huge box ends too.
    Schrift FitFont(double bw, double bh, int nMode) const;
    /// The size of `text` in `font` at height `nHoehe` (pixels, negative: character height),
    /// measured on a 96-dpi picture with the line breaks the text has.
    static QSizeF MessText(const QString& text, const LogFont& font, int nHoehe);
    /// The Qt font of `font` at height `nHoehe`.
    static QFont QtSchrift(const LogFont& font, int nHoehe);

    QRect GetRect() const;
    void SetRect(const QRect& rect);
    void Offset(int dx, int dy);
    void SetLayout(double dScale, int nBreite, int nHoehe);
    /// Scales the rectangle from the old layout size to the new one; the caller makes sure the
    /// old layout size is positive (a file's damage check does).
    void Rescale(double dScale, int nBreite, int nHoehe);

    /// Writes or reads one object record; reading returns false on damage and then leaves the
    /// object in an unspecified but valid state.
    bool Serialize(CTobArchiv& ar);
    void Schreibe(CTobArchiv& ar) const;
    bool Lies(CTobArchiv& ar);
};

/// Fitted fonts and decoded pictures of text objects, kept by their owner between drawings.
/// Holds a few entries of each and forgets the oldest. One thread at a time.
class CRectItemCache
{
public:
    CRectItem::Schrift* FindeSchrift(const QString& strSchluessel);
    void MerkeSchrift(const QString& strSchluessel, const CRectItem::Schrift& schrift);
    /// The picture `strPfad` decoded at `groesse` and made ready for `nTransparenz`, when the
    /// file's time and size are still those it was decoded from.
    QImage FindeBild(
        const QString& strPfad, const QDateTime& zeit, qint64 nGroesse, QSize groesse, int nTransparenz);
    void MerkeBild(const QString& strPfad, const QDateTime& zeit, qint64 nGroesse, QSize groesse,
        int nTransparenz, const QImage& bild);
    /// How many pictures were decoded and fonts fitted for the cache (for tests).
    int nDekodiert = 0;
    int nGefittet = 0;

private:
    struct BildEintrag
    {
        QString strPfad;
        QDateTime zeit;
        qint64 nGroesse = 0;
        QSize groesse;
        int nTransparenz = 255;
        QImage bild;
    };
    std::list<BildEintrag> m_bilder;
    QHash<QString, CRectItem::Schrift> m_schriften;
    QStringList m_schriftReihe;
};
