#pragma once
// The columns of the program's four Jet tables as the Windows program creates them, for
// the made-up Jet files of the tests (tests/support/FakeJetQuelle.h).

#include "core/image/ThumbnailBlob.h"
#include "tests/support/FakeJetQuelle.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

namespace jettest {

constexpr auto G = JetSpaltenArt::Ganzzahl;
constexpr auto D = JetSpaltenArt::Datum;
constexpr auto T = JetSpaltenArt::Text;
constexpr auto M = JetSpaltenArt::Memo;
constexpr auto B = JetSpaltenArt::Binaer;

/// `Text` (column names as created: "Bildbreite") cut to its first `n` columns; more than
/// 16 adds a column of a later program.
inline QList<FakeSpalte> textSpalten(int n = 16)
{
    const QList<FakeSpalte> alle = { { "ID", G }, { "Beschreibung", T }, { "Herkunft", T }, { "Such1", T },
        { "Such2", T }, { "Bemerkung", T }, { "Dateiname", T }, { "Datum", D }, { "PixelSize", G },
        { "Bildbreite", G }, { "Bildhoehe", G }, { "Extention", T }, { "Option1", T }, { "Option2", T },
        { "Memo1", M }, { "Sort", G }, { "Zukunft", T } };
    return alle.mid(0, n);
}

inline QList<FakeSpalte> zusatzSpalten()
{
    return { { "ID", G }, { "Signatur", T }, { "Bestellnummer", T }, { "Benutzername", T },
        { "ErfBemerkung", T }, { "ErfDatum", D }, { "Medium", G }, { "Bildtyp", G }, { "Aufnahme", G },
        { "Bewertung", G }, { "Fotograf", G }, { "Rechte", G }, { "Thesaurus", T } };
}

inline QList<FakeSpalte> thumbnailSpalten()
{
    return { { "ID", G }, { "Thumbnail", B } };
}

inline QList<FakeSpalte> bitmapSpalten()
{
    return { { "ID", G }, { "Bitmap", B } };
}

/// A stored raw thumbnail of 8 × 6 green pixels, as the made-up files keep it.
inline QByteArray rawThumbnail()
{
    QImage bild(8, 6, QImage::Format_ARGB32);
    bild.fill(QColor(10, 200, 30));
    return ThumbnailBlob::EncodeRaw(bild);
}

} // namespace jettest
