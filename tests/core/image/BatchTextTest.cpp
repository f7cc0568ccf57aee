/*
 * Tests that draw a text box into pictures and check the pixels, the chosen text and the warning,
 * then the settings behind them. A CBatchText gets its parameters through SetParameter first;
 * TextInBildKopieren then picks the text, measures and places the box, and returns the picture
 * with the box drawn in. The measuring, placing and rendering steps of CTextKasten are also called
 * directly with small numbers. Expected box sizes come from the same Messen call instead of fixed
 * pixel counts, so they follow the font in use. The settings test works on an ini file in a
 * temporary tree.
 */
#include "core/image/BatchText.h"

#include "core/util/FormatDatum.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Must match the section that BatchTextParameter reads and writes, because the settings test puts
// single keys there by hand.
const QString kSektion = QStringLiteral("TextBatch");

QImage einfarbig(int w, int h, QRgb farbe)
{
    // With ARGB32 the fill value is stored as it is, alpha included; callers pass qRgb values,
    // whose alpha is 0xFF.
    QImage bild(w, h, QImage::Format_ARGB32);
    bild.fill(farbe);
    return bild;
}

bool nahe(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol
        && std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
}

BildTextDaten daten()
{
    BildTextDaten d;
    d.datum = COleDateTime(2024, 7, 14, 9, 5, 3);
    // The entries answer to nTextStelle 2 to 6 in this order: "Strand" is 2, the two-line text is
    // 6. Reordering them breaks the source tests.
    d.texte = { QStringLiteral("Strand"), QStringLiteral("Kamera"), QStringLiteral("Meer"),
        QStringLiteral("Sonne"), QStringLiteral("Zeile eins\r\nZeile zwei") };
    return d;
}

// The box the result shows: the bounding rectangle of pixels that differ from the plain picture.
QRect geaendert(const QImage& ergebnis, QRgb farbe)
{
    const QImage e = ergebnis.convertToFormat(QImage::Format_ARGB32);
    // Starts null, and uniting with a null rectangle gives the other one, so the first differing
    // pixel sets the box. An unchanged picture returns the null rectangle.
    QRect r;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            if (e.pixel(x, y) != farbe)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(BatchTextTest, DefaultsWriteTheDateBottomRightInAHalfTransparentBox)
{
    CBatchText text;
    text.SetParameter(BatchTextParameter());
    const QRgb grau = qRgb(0x40, 0x40, 0x40);
    const QImage bild = einfarbig(640, 480, grau);
    // A marker instead of an empty string, so that clearing the warning would be noticed as well
    // as setting one.
    QString warnung = QStringLiteral("vorher");
    const QImage ergebnis = text.TextInBildKopieren(bild, daten(), warnung);

    EXPECT_EQ(text.Text(), FormatDatum(COleDateTime(2024, 7, 14, 9, 5, 3), 0));
    EXPECT_EQ(warnung, QStringLiteral("vorher"));
    ASSERT_EQ(ergebnis.size(), bild.size());
    // A different key shows that the result is a picture of its own and no longer shares the
    // input's pixels.
    EXPECT_NE(ergebnis.cacheKey(), bild.cacheKey());

    const BatchTextParameter p;
    const QSizeF gemessen = CTextKasten::Messen(text.Text(), CTextKasten::Schrift(p.font), 1);
    const QRect box = geaendert(ergebnis, grau);
    // The 21 is the default side margin of 10 taken twice, plus 1; the height gets only the 1. The
    // sum is cut, not rounded: a measured width of 120.6 would give 141.
    EXPECT_EQ(box.width(), int(gemessen.width() + 21.0));
    EXPECT_EQ(box.height(), int(gemessen.height() + 1.0));
    // Bottom right, no margin.
    EXPECT_EQ(box.right(), 639);
    // QRect counts the last pixel as inside, so a box flush with a 640 x 480 picture ends at 639
    // and 479.
    EXPECT_EQ(box.bottom(), 479);

    // Four-corner gradient: half-transparent white at top left, grey at top right, over the picture.
    const QImage e = ergebnis.convertToFormat(QImage::Format_ARGB32);
    // Source-over blending at alpha 0x80 on the 0x40 picture. White gives (255 * 128 + 64 * 127) /
    // 255 = 159, grey 0x80 gives 96. The tolerance of 6 leaves room for the gradient's steps and
    // rounding.
    const auto ueber = [](int c, int hinten) { return (c * 0x80 + hinten * (255 - 0x80)) / 255; };
    const int w = ueber(0xFF, 0x40);
    const int g = ueber(0x80, 0x40);
    EXPECT_TRUE(nahe(e.pixel(box.left(), box.top()), qRgb(w, w, w), 6)) << std::hex << e.pixel(box.topLeft());
    EXPECT_TRUE(nahe(e.pixel(box.right(), box.top()), qRgb(g, g, g), 6))
        << std::hex << e.pixel(box.topRight());
    // Dark green letters, solid; no border (the edge shows the background).
    bool bGruen = false;
    // Looks for the exact colour: smoothed letter edges are mixed with the background, so only a
    // fully covered pixel counts.
    for (int y = box.top(); y <= box.bottom() && !bGruen; ++y)
        for (int x = box.left(); x <= box.right() && !bGruen; ++x)
            bGruen = e.pixel(x, y) == 0xFF004000u;
    EXPECT_TRUE(bGruen);
    // Halfway along the top edge the gradient lies between 159 and 96, so green stays above 0x60;
    // a dark border line would pull it below.
    const QRgb rand = e.pixel(box.left() + box.width() / 2, box.top());
    EXPECT_GT(qGreen(rand), 0x60) << std::hex << rand;
}

TEST(BatchTextTest, NothingToDrawGivesThePictureItselfAndNoWarning)
{
    const QImage bild = einfarbig(200, 100, qRgb(10, 20, 30));
    struct Fall
    {
        const char* name;
        int nTextStelle;
        QString strBildtext;
        BildTextDaten daten;
    };
    BildTextDaten leer;
    // The first row has a full set of data and a fixed text, yet source 7 must ignore both. The
    // other two choose a source for which the data holds nothing.
    const Fall faelle[] = {
        { "Kein Text", 7, QStringLiteral("Mein Bildtext"), daten() },
        { "empty description", 2, QString(), leer },
        { "date not set", 0, QString(), leer },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        BatchTextParameter p;
        p.nTextStelle = f.nTextStelle;
        p.strBildtext = f.strBildtext;
        CBatchText text;
        text.SetParameter(p);
        QString warnung = QStringLiteral("unverändert");
        const QImage ergebnis = text.TextInBildKopieren(bild, f.daten, warnung);
        // Equal keys mean the returned QImage shares the input's data: with no text, no copy is
        // made.
        EXPECT_EQ(ergebnis.cacheKey(), bild.cacheKey());
        EXPECT_EQ(warnung, QStringLiteral("unverändert"));
    }
}

TEST(BatchTextTest, WideBoxesAreCutAndWarned)
{
    BatchTextParameter p;
    p.nTextStelle = 1;
    p.strBildtext = QStringLiteral("Ein viel zu langer Bildtext für dieses Bild");
    // The size the box would have with no limit. The pictures below are sized from it, so the
    // ratios hold whatever the font measures.
    const QSize uncut = CTextKasten::Groesse(
        CTextKasten::Messen(p.strBildtext, CTextKasten::Schrift(p.font), 1), p.nOffsetX, p.nOffsetY);

    // Wider than the picture: cut to its width, from x = 0, warning 719.
    {
        CBatchText text;
        text.SetParameter(p);
        const QImage bild = einfarbig(uncut.width() / 2, 100, qRgb(0, 0, 0));
        const CBatchText::Kasten k
            = CBatchText::BerechneKasten(p, p.strBildtext, QRect(QPoint(), bild.size()));
        EXPECT_EQ(k.ungeschnitten, uncut);
        // The default position is bottom right, but a box cut to the full picture width has to
        // start at x = 0. Only the width is cut; the height stays.
        EXPECT_EQ(k.rect, QRect(0, 100 - uncut.height(), bild.width(), uncut.height()));
        QString warnung;
        const QImage ergebnis = text.TextInBildKopieren(bild, daten(), warnung);
        EXPECT_EQ(warnung, StringTable::load(719));
        EXPECT_EQ(geaendert(ergebnis, qRgb(0, 0, 0)).left(), 0);
    }
    // 95 %: warning 720 with 90; 80 %: none.
    struct Fall
    {
        int nProzent;
        // "-" is the value the warning starts with, so this row expects it untouched.
        QString erwartet;
    };
    const Fall faelle[] = {
        { 95, StringTable::format(720, { 90 }) },
        { 80, QStringLiteral("-") },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nProzent);
        CBatchText text;
        text.SetParameter(p);
        // A box 380 wide gives a picture of 400 for 95 % and 475 for 80 %. The first is over the
        // 90 % mark but still fits, so it is warned about without being cut.
        const QImage bild = einfarbig(uncut.width() * 100 / f.nProzent, 200, qRgb(0, 0, 0));
        QString warnung = QStringLiteral("-");
        text.TextInBildKopieren(bild, daten(), warnung);
        EXPECT_EQ(warnung, f.erwartet);
    }
    // Pins the wording itself; the rows above only compare the string table with its own output.
    EXPECT_EQ(StringTable::format(720, { 90 }),
        QStringLiteral("WARNUNG: Der Bildtext ist breiter als 90% der Bildbreite."));
}

TEST(BatchTextTest, PlacingFollowsTheNinePositionsAndKeepsTheBoxInside)
{
    struct Fall
    {
        // Counts row by row from the top left. Position 5 is the right column, middle row: x = 10
        // + 40, y = 10 + 60 / 2, so (50, 40). Values outside 0 to 8 fall back to the top left.
        int nPosition;
        QPoint erwartet;
    };
    // 100 x 100 picture, margins 10/10, a 40 x 20 box: container (10, 10, 80, 80), dx 40, dy 60.
    const Fall faelle[] = {
        { 0, { 10, 10 } },
        { 1, { 30, 10 } },
        { 2, { 50, 10 } },
        { 3, { 10, 40 } },
        { 4, { 30, 40 } },
        { 5, { 50, 40 } },
        { 6, { 10, 70 } },
        { 7, { 30, 70 } },
        { 8, { 50, 70 } },
        { 9, { 10, 10 } },
        { -1, { 10, 10 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nPosition);
        EXPECT_EQ(CTextKasten::Platzieren(QSize(40, 20), QRect(10, 10, 80, 80), f.nPosition), f.erwartet);
    }
    // Odd remainders halve toward zero, also when the box is larger than the container.
    EXPECT_EQ(CTextKasten::Platzieren(QSize(41, 21), QRect(0, 0, 100, 100), 4), QPoint(29, 39));
    // 100 - 103 = -3 halves to -1; rounding down would give -2.
    EXPECT_EQ(CTextKasten::Platzieren(QSize(103, 103), QRect(0, 0, 100, 100), 4), QPoint(-1, -1));

    struct Innen
    {
        QRect box;
        QRect erwartet;
    };
    const QRect bild(0, 0, 100, 80);
    // The box is moved, never resized. The last one would land at (-50, -10) if only its right and
    // bottom edges were pulled in.
    const Innen innen[] = {
        { { 70, 70, 40, 20 }, { 60, 60, 40, 20 } },
        { { -5, -3, 40, 20 }, { 0, 0, 40, 20 } },
        { { 10, 10, 40, 20 }, { 10, 10, 40, 20 } },
        // Larger than the picture: left and top win.
        { { 20, 20, 150, 90 }, { 0, 0, 150, 90 } },
    };
    for (const Innen& f : innen)
        EXPECT_EQ(CTextKasten::InnenHalten(f.box, bild), f.erwartet) << f.box.x() << "," << f.box.y();
}

TEST(BatchTextTest, BorderLiesAlongTheBoxEdgeWithItsOuterHalfCut)
{
    TextKastenStil stil;
    stil.font = CTextKasten::Schrift(BatchTextParameter().font);
    // With Typ 9 for background and letters, the pixels inside the border are expected to be fully
    // transparent, so the opaque ones probed below belong to the border.
    stil.brushBk.Typ = 9;
    stil.brushSchrift.Typ = 9;
    stil.brushRand.Typ = 0;
    stil.nRandBreite = 3;
    const QImage box = CTextKasten::Rendern(QStringLiteral("x"), stil, QSize(40, 20))
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(box.size(), QSize(40, 20));
    // The pen is centred on the edge pixels: two of its three pixels fall inside.
    for (int i : { 0, 1 }) {
        EXPECT_EQ(box.pixel(i, 10), 0xFF000000u) << i;
        EXPECT_EQ(box.pixel(39 - i, 10), 0xFF000000u) << i;
        EXPECT_EQ(box.pixel(20, i), 0xFF000000u) << i;
        EXPECT_EQ(box.pixel(20, 19 - i), 0xFF000000u) << i;
    }
    // On the left the pen covers columns -1, 0 and 1, on the right 38, 39 and 40; columns 2 and 37
    // are the first ones it leaves free.
    EXPECT_EQ(qAlpha(box.pixel(2, 10)), 0);
    EXPECT_EQ(qAlpha(box.pixel(37, 10)), 0);
    EXPECT_EQ(qAlpha(box.pixel(20, 2)), 0);

    // Width 0 draws no border.
    stil.nRandBreite = 0;
    EXPECT_EQ(qAlpha(CTextKasten::Rendern(QStringLiteral("x"), stil, QSize(40, 20)).pixel(0, 10)), 0);
}

TEST(BatchTextTest, LineBreaksOfARemarkMakeLines)
{
    BatchTextParameter p;
    p.nTextStelle = 6;
    const QFont font = CTextKasten::Schrift(p.font);
    const QSizeF eine = CTextKasten::Messen(QStringLiteral("Zeile eins"), font, 1);
    for (const QString& text : { QStringLiteral("Zeile eins\r\nZeile zwei"),
             QStringLiteral("Zeile eins\nZeile zwei"), QStringLiteral("Zeile eins\rZeile zwei") }) {
        const QSizeF zwei = CTextKasten::Messen(text, font, 1);
        EXPECT_GT(zwei.height(), 1.8 * eine.height());
        // Two texts run together on one line would be about twice as wide, so this bound shows the
        // break was taken as one.
        EXPECT_LT(zwei.width(), 1.2 * eine.width());
    }
    CBatchText batch;
    batch.SetParameter(p);
    // The source hands the break on unchanged; source 6 is checked here and therefore has no row
    // in the next test.
    EXPECT_EQ(batch.SetTextQuelle(daten()), QStringLiteral("Zeile eins\r\nZeile zwei"));
}

TEST(BatchTextTest, SourcesGiveTheirTextAndFlags)
{
    struct Fall
    {
        int nStelle;
        QString erwartet;
        bool bDatum;
        bool bFest;
    };
    const Fall faelle[] = {
        { 0, QStringLiteral("14.07.2024"), true, false },
        { 1, QStringLiteral("Fest"), false, true },
        { 2, QStringLiteral("Strand"), false, false },
        { 3, QStringLiteral("Kamera"), false, false },
        { 4, QStringLiteral("Meer"), false, false },
        { 5, QStringLiteral("Sonne"), false, false },
        { 7, QString(), false, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nStelle);
        BatchTextParameter p;
        p.nTextStelle = f.nStelle;
        p.strBildtext = QStringLiteral("Fest");
        p.nDatumFormat = 0;
        CBatchText text;
        text.SetParameter(p);
        // Preset to the opposite of the expected value, so a flag that SetTextQuelle leaves
        // unwritten fails.
        bool bDatum = !f.bDatum;
        bool bFest = !f.bFest;
        const QString t = text.SetTextQuelle(daten(), &bDatum, &bFest);
        // The row gives only the day part; whatever the format appends after it is left open.
        if (f.nStelle == 0)
            EXPECT_TRUE(t.startsWith(f.erwartet)) << t.toStdString();
        else
            EXPECT_EQ(t, f.erwartet);
        EXPECT_EQ(bDatum, f.bDatum);
        EXPECT_EQ(bFest, f.bFest);
    }
}

TEST(BatchTextTest, SettingsReadHeldToTheirRangesAndWrittenWhole)
{
    TempTree tmp;
    PrivateProfile ini(tmp.file(QStringLiteral("k.ini")));
    // Missing keys: the defaults.
    const BatchTextParameter leer = BatchTextParameter::Lesen(ini);
    EXPECT_EQ(leer.font.lfHeight, -24);
    EXPECT_EQ(leer.font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(leer.brushBk.Farbe1.value, 0x80FFFFFFu);
    EXPECT_EQ(leer.brushBk.Farbe2.value, 0x80808080u);
    EXPECT_EQ(leer.brushBk.Typ, 5);
    EXPECT_EQ(leer.brushSchrift.Farbe1.value, 0xFF004000u);
    EXPECT_EQ(leer.brushSchrift.Typ, 6);
    EXPECT_EQ(leer.brushRand.Typ, 0);
    EXPECT_EQ(leer.nOffsetX, 10);
    EXPECT_EQ(leer.nPosition, 8);
    EXPECT_EQ(leer.strBildtext, QStringLiteral("Mein Bildtext"));

    struct Fall
    {
        const char* key;
        const char* wert;
        // A pointer to member lets each row name the field its key is read into.
        int BatchTextParameter::*feld;
        int erwartet;
    };
    // Out-of-range values go to the nearest limit, not back to the default: OffsetX becomes 100,
    // although its default is 10.
    const Fall faelle[] = {
        { "OffsetX", "2000000000", &BatchTextParameter::nOffsetX, 100 },
        { "OffsetY", "-7", &BatchTextParameter::nOffsetY, 0 },
        { "TextRandX", "101", &BatchTextParameter::nTextRandX, 100 },
        { "TextRandY", "-1", &BatchTextParameter::nTextRandY, 0 },
        { "RandBreite", "-5", &BatchTextParameter::nRandBreite, 0 },
        { "RandBreite", "500", &BatchTextParameter::nRandBreite, 99 },
        { "DatumFormat", "40", &BatchTextParameter::nDatumFormat, 31 },
        { "TextStelle", "12", &BatchTextParameter::nTextStelle, 7 },
        { "TextStelle", "-2", &BatchTextParameter::nTextStelle, 0 },
        // A position outside 0-8 stays; it places the box at top left.
        { "Position", "42", &BatchTextParameter::nPosition, 42 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        ASSERT_TRUE(ini.WriteString(kSektion, QString::fromLatin1(f.key), QString::fromLatin1(f.wert)));
        EXPECT_EQ(BatchTextParameter::Lesen(ini).*f.feld, f.erwartet);
        // Each row must start from a file without its key, as RandBreite and TextStelle appear
        // twice and later checks rely on the defaults.
        ASSERT_TRUE(ini.DeleteKey(kSektion, QString::fromLatin1(f.key)));
    }
    // A clamped huge margin gives a box of sane size.
    ASSERT_TRUE(ini.WriteString(kSektion, QStringLiteral("OffsetX"), QStringLiteral("2000000000")));
    const BatchTextParameter gross = BatchTextParameter::Lesen(ini);
    const CBatchText::Kasten k
        = CBatchText::BerechneKasten(gross, QStringLiteral("a"), QRect(0, 0, 4000, 3000));
    // Held to 100, the margins take about 200 pixels and leave the rest for one letter. Twice the
    // raw value would not even fit a 32-bit int.
    EXPECT_LT(k.ungeschnitten.width(), 300);

    // Writing: the 14 keys, line breaks as "\n", read back alike.
    BatchTextParameter p;
    p.nTextStelle = 1;
    p.strBildtext = QStringLiteral("oben\r\nunten");
    p.nRandBreite = 4;
    p.nTextRandX = 7;
    // Differs from the default 5, so a key missing from the written file would show up when read
    // back.
    p.brushBk.Typ = 3;
    p.font.lfWeight = 700;
    ASSERT_TRUE(p.Schreiben(ini));
    EXPECT_EQ(ini.GetKeyNames(kSektion).size(), 14);
    // The file holds a backslash and an n, which keeps the value on one ini line. Reading turns
    // them into a single line feed, so the carriage return does not survive the round trip.
    EXPECT_EQ(ini.GetString(kSektion, QStringLiteral("Bildtext")), QStringLiteral("oben\\nunten"));
    const BatchTextParameter zurueck = BatchTextParameter::Lesen(ini);
    EXPECT_EQ(zurueck.strBildtext, QStringLiteral("oben\nunten"));
    EXPECT_EQ(zurueck.nRandBreite, 4);
    EXPECT_EQ(zurueck.nTextRandX, 7);
    EXPECT_EQ(zurueck.brushBk.Typ, 3);
    EXPECT_EQ(zurueck.font.lfWeight, 700);
    EXPECT_EQ(zurueck.nTextStelle, 1);

    // A read-only file stays as it was.
    const QString pfad = ini.filePath();
    const QByteArray vorher = TempTree::read(pfad);
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup);
    // Differs from the 4 written before, so a write that got through would change the bytes.
    p.nRandBreite = 9;
    // Returns true although the file keeps its content; the return value alone does not tell
    // whether the values were stored.
    EXPECT_TRUE(p.Schreiben(ini));
    EXPECT_EQ(TempTree::read(pfad), vorher);
    // Gives write permission back, since Windows refuses to delete a read-only file.
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
}
