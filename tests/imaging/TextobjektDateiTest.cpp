// The text-objects file byte by byte: the record as the old files have it (golden bytes), the
// three string length forms, Windows-1252 texts as a Windows writer stored them, round trips
// that are byte-identical, old version-1 files, and damaged files, cut at every byte or with a
// field that cannot be true, which are refused as a whole. The golden files also become the
// fuzzer's seeds (fuzz/corpus/tob).

#include "imaging/TextobjektDatei.h"
#include "imaging/RectItem.h"

#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Builds objects in memory, turns them into bytes with TextobjektDatei::Schreiben and checks those
// bytes, then what Lesen makes of them, whole or deliberately damaged. Most tests start from the
// same small object and change just the fields they examine. Offsets are added up from the field
// sizes, so a change to the record layout means changing these sums in several tests. Several
// tests also pass their bytes to alsSeed, which writes into the source tree and reports no
// failure.
CRectItem objekt(const QString& name)
{
    CRectItem o;
    o.m_strName = name;
    o.SetRect(QRect(10, 20, 300, 40));
    o.SetLayout(0.5, 800, 600);
    return o;
}

// Negative values come in through a cast to quint32 and keep their bit pattern: -16 becomes F0 FF
// FF FF.
QByteArray le32(quint32 n)
{
    char b[4];
    qToLittleEndian(n, b);
    return QByteArray(b, 4);
}

QByteArray floatBytes(float f)
{
    // The bits are copied, not converted, and then put in little-endian order, so the expected
    // bytes do not depend on the machine. For example, 10 gives 00 00 20 41.
    quint32 n = 0;
    std::memcpy(&n, &f, 4);
    return le32(n);
}

/// The file a Windows writer of version 1 made of `objekte`: no transparency fields.
QByteArray version1(const std::vector<CRectItem>& objekte)
{
    QByteArray bytes = le32(1) + le32(quint32(objekte.size()));
    for (const CRectItem& o : objekte) {
        // Each object is written as a file of its own. Dropping 8 bytes removes version and count,
        // and dropping the last 4 removes the transparency, which works only while that field ends
        // the record.
        const QByteArray satz = TextobjektDatei::Schreiben({ o }).mid(8);
        bytes += satz.left(satz.size() - 4);
    }
    return bytes;
}

void alsSeed(const QString& name, const QByteArray& bytes)
{
    // Written only when different, so a run leaves the clone as it was.
    const QString ordner = testpaths::sourceDir() + u"/fuzz/corpus/tob"_s;
    QDir().mkpath(ordner);
    QFile datei(ordner + u'/' + name);
    if (datei.open(QIODevice::ReadOnly) && datei.readAll() == bytes)
        return;
    // A file that was opened but differs must be closed first, because QFile cannot be opened
    // twice. Truncating then removes the tail of a longer old seed.
    datei.close();
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        datei.write(bytes);
}

TEST(TextobjektDateiTest, OneObjectHasTheRecordLayoutOfTheOldFiles)
{
    CRectItem o = objekt(u"abc"_s);
    o.m_nFitMode = 0;
    o.m_brushText.Farbe1 = Argb(0x80112233u);
    o.m_brushText.Param = 13;
    o.m_brushText.Typ = 8;
    o.m_nTransparenz = 77;
    const QByteArray bytes = TextobjektDatei::Schreiben({ o });
    alsSeed(u"ein_objekt.tob"_s, bytes);

    const QByteArray erwartetKopf = QByteArray::fromHex("0200000001000000") + floatBytes(10) + floatBytes(20)
        + floatBytes(300) + floatBytes(40) + le32(0);
    // The length is checked first because at() must not be called beyond the end of the array.
    ASSERT_GE(bytes.size(), erwartetKopf.size());
    EXPECT_EQ(bytes.left(erwartetKopf.size()).toHex(' '), erwartetKopf.toHex(' '));
    qsizetype p = erwartetKopf.size();
    EXPECT_EQ(bytes.at(p), '\0') << "empty text";
    p += 1;
    EXPECT_EQ(bytes.mid(p, 4), le32(1)) << "alignment";
    p += 4;
    // The literal is split because a, b and c are hex digits and would otherwise become part of
    // the escape \x03.
    EXPECT_EQ(bytes.mid(p, 4),
        QByteArray("\x03"
                   "abc",
            4))
        << "name";
    p += 4;
    // The font: height -16, weight 400, character set 1, face "Arial" and zeros to 32 bytes.
    EXPECT_EQ(bytes.mid(p, 20), le32(quint32(-16)) + le32(0) + le32(0) + le32(0) + le32(400));
    EXPECT_EQ(bytes.mid(p + 20, 8), QByteArray::fromHex("0000000100000000"));
    EXPECT_EQ(bytes.mid(p + 28, 32), QByteArray("Arial").leftJustified(32, '\0'));
    p += 60;
    // Three brushes: tag, colour 1, colour 2, texture before type.
    EXPECT_EQ(bytes.mid(p, 20).toHex(' '),
        (QByteArray::fromHex("90AE5600") + le32(0x80112233u) + le32(0xFF000000u) + le32(13) + le32(8))
            .toHex(' '));
    // For the other two brushes only the tag is compared, which still shows that each brush takes
    // 20 bytes.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(bytes.mid(p + 20 * i, 4), QByteArray::fromHex("90AE5600")) << i;
    p += 60;
    EXPECT_EQ(bytes.mid(p, 4), le32(0)) << "border width";
    EXPECT_EQ(bytes.at(p + 4), '\0') << "no picture file";
    EXPECT_EQ(bytes.mid(p + 5, 12), le32(1) + le32(800) + le32(600));
    double d = 0;
    // The double starts at an offset that need not be aligned, so it is read from bytes and its
    // bits are then copied into d.
    const quint64 n = qFromLittleEndian<quint64>(bytes.constData() + p + 17);
    std::memcpy(&d, &n, 8);
    EXPECT_EQ(d, 0.5);
    // Taking everything from p + 25 also proves that nothing follows the transparency. For this
    // object p is 157, so the file ends after 186 bytes.
    EXPECT_EQ(bytes.mid(p + 25), le32(77)) << "transparency last";
}

TEST(TextobjektDateiTest, StringLengthsUseTheirThreeForms)
{
    // The cases sit on both sides of each limit. Up to 254 one byte is enough; from 255 to 0xFFFD,
    // FF is followed by 16 bits, so 300 = 0x012C gives FF 2C 01. From 0xFFFE on, FF FF FF is
    // followed by 32 bits.
    const struct
    {
        qsizetype nZeichen;
        QByteArray prefix;
    } faelle[] = {
        { 0, QByteArray::fromHex("00") },
        { 254, QByteArray::fromHex("FE") },
        { 255, QByteArray::fromHex("FFFF00") },
        { 300, QByteArray::fromHex("FF2C01") },
        { 0xFFFD, QByteArray::fromHex("FFFDFF") },
        { 0xFFFE, QByteArray::fromHex("FFFFFFFEFF0000") },
        { 70000, QByteArray::fromHex("FFFFFF70110100") },
    };
    for (const auto& f : faelle) {
        CRectItem o = objekt(u"n"_s);
        o.m_strText = QString(f.nZeichen, u'x');
        const QByteArray bytes = TextobjektDatei::Schreiben({ o });
        // The text follows 8 bytes of version and count, 16 of geometry and 4 of fit mode, so its
        // length starts at byte 28.
        const qsizetype p = 8 + 16 + 4;
        EXPECT_EQ(bytes.mid(p, f.prefix.size()).toHex(), f.prefix.toHex()) << f.nZeichen;
        EXPECT_EQ(bytes.mid(p + f.prefix.size(), f.nZeichen), QByteArray(f.nZeichen, 'x')) << f.nZeichen;
        const auto gelesen = TextobjektDatei::Lesen(bytes);
        ASSERT_TRUE(gelesen) << f.nZeichen;
        EXPECT_EQ(gelesen->at(0).m_strText, o.m_strText) << f.nZeichen;
        if (f.nZeichen == 300)
            alsSeed(u"text_300.tob"_s, bytes);
    }
}

TEST(TextobjektDateiTest, RoundTripsAreByteIdenticalAndKeepEveryCharacter)
{
    CRectItem a = objekt(u"Überschrift"_s);
    a.m_strText = u"Grüße aus Köln\r\nzweite Zeile"_s;
    a.m_strBildDatei = u"/home/anna/Bilder/Straße.jpg"_s;
    a.m_font.lfFaceName = u"Liberation Serif"_s;
    a.m_font.lfItalic = 1;
    a.m_font.lfPitchAndFamily = 0x22;
    a.m_brushBk = BRUSHDATEN { Argb(0x40FF0000u), Argb(0xFF00FF00u), 0, 5 };
    a.m_brushRand.Typ = 9;
    a.m_nRandBreite = 6;
    a.m_nAlignment = 2;
    a.m_nSeitenverhaeltnis = 0;
    a.m_nTransparenz = 0;
    CRectItem b = objekt(u"Ωμέγα"_s);
    // Cyrillic letters do not exist in Windows-1252, so this object shows that such texts survive
    // too, not only those that fit.
    b.m_strText = u"Привет – €"_s;
    // A third has no exact binary form, so equality after reading needs all 8 bytes of the double.
    b.m_dScale = 1.0 / 3.0;
    b.m_x = 0.25f;
    const std::vector<CRectItem> objekte { a, b };

    const QByteArray bytes = TextobjektDatei::Schreiben(objekte);
    alsSeed(u"zwei_objekte.tob"_s, bytes);
    // Windows-1252 where the text fits: "Grüße" is G r FC DF e.
    EXPECT_TRUE(bytes.contains(QByteArray("Gr\xFC\xDF"
                                          "e aus K\xF6ln\r\nzweite")));
    int nVersion = 0;
    const auto gelesen = TextobjektDatei::Lesen(bytes, &nVersion);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(nVersion, 2);
    ASSERT_EQ(gelesen->size(), 2u);
    EXPECT_TRUE(gelesen->at(0) == a);
    EXPECT_TRUE(gelesen->at(1) == b);
    EXPECT_EQ(TextobjektDatei::Schreiben(*gelesen), bytes);

    TempTree tmp;
    const QString pfad = tmp.file(u"liste.tob"_s);
    ASSERT_TRUE(TextobjektDatei::Speichern(pfad, objekte));
    EXPECT_EQ(TempTree::read(pfad), bytes);
    const auto geladen = TextobjektDatei::Laden(pfad);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->size(), 2u);
    EXPECT_FALSE(TextobjektDatei::Laden(tmp.file(u"fehlt.tob"_s)));
}

TEST(TextobjektDateiTest, AWindowsWrittenVersionOneFileReadsWithFullOpacity)
{
    CRectItem o = objekt(u"alt"_s);
    // The 10 is dropped by version1, so reading 255 back shows that the value comes from the
    // reader's default for old files.
    o.m_nTransparenz = 10;
    QByteArray bytes = version1({ o, objekt(u"zwei"_s) });
    // The text as the Windows program stored it, in Windows-1252.
    const QByteArray windowsText("\x0A"
                                 "Gr\xFC\xDF"
                                 "e \x80 5\x85",
        11);
    const qsizetype p = 8 + 16 + 4;
    // The single zero byte of the empty text is replaced by a length of 10 and ten characters. All
    // later fields move by 10 bytes, and the second object's name shows that the reader follows.
    bytes.replace(p, 1, windowsText);
    alsSeed(u"version1.tob"_s, bytes);
    int nVersion = 0;
    const auto gelesen = TextobjektDatei::Lesen(bytes, &nVersion);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(nVersion, 1);
    ASSERT_EQ(gelesen->size(), 2u);
    EXPECT_EQ(gelesen->at(0).m_nTransparenz, 255);
    EXPECT_EQ(gelesen->at(1).m_nTransparenz, 255);
    EXPECT_EQ(gelesen->at(0).m_strText, u"Grüße € 5…"_s);
    EXPECT_EQ(gelesen->at(1).m_strName, u"zwei"_s);
}

TEST(TextobjektDateiTest, AFileCutAtAnyByteIsDamaged)
{
    CRectItem a = objekt(u"erstes"_s);
    a.m_strText = u"Text"_s;
    // With two objects, a cut right after the first complete record must fail as well, because the
    // count still promises another.
    const QByteArray bytes = TextobjektDatei::Schreiben({ a, objekt(u"zweites"_s) });
    ASSERT_TRUE(TextobjektDatei::Lesen(bytes));
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so the address checker sees any read beyond them.
        const QByteArray teil(bytes.constData(), n);
        EXPECT_FALSE(TextobjektDatei::Lesen(teil)) << n;
    }
}

TEST(TextobjektDateiTest, FieldsThatCannotBeTrueAreDamage)
{
    const QByteArray gut = TextobjektDatei::Schreiben({ objekt(u"abc"_s) });
    const qsizetype pText = 8 + 16 + 4;
    const qsizetype pFace = pText + 1 + 4 + 4 + 20 + 8;
    const qsizetype pLayout = pFace + 32 + 60 + 4 + 1 + 4;
    const qsizetype pScale = pLayout + 8;
    // The replacement covers as many bytes as it brings, so the file keeps its length and the
    // later offsets stay valid.
    const auto ersetzt = [&](qsizetype p, const QByteArray& neu) {
        QByteArray b = gut;
        b.replace(p, neu.size(), neu);
        return b;
    };
    double nan = std::numeric_limits<double>::quiet_NaN();
    quint64 nanBits = 0;
    std::memcpy(&nanBits, &nan, 8);
    char nanBytes[8];
    qToLittleEndian(nanBits, nanBytes);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } faelle[] = {
        { "count -1", ersetzt(4, le32(0xFFFFFFFFu)) },
        { "count 2^31", ersetzt(4, le32(0x80000000u)) },
        { "count 2^31 - 1", ersetzt(4, le32(0x7FFFFFFFu)) },
        { "count 2", ersetzt(4, le32(2)) },
        { "text of 4 GB", ersetzt(pText, QByteArray::fromHex("FFFFFFFFFFFFFF")) },
        { "text longer than the file", ersetzt(pText, QByteArray::fromHex("FFF0FF")) },
        { "face name without its zero", ersetzt(pFace, QByteArray(32, 'A')) },
        { "x is NaN", ersetzt(8, QByteArray::fromHex("0000C07F")) },
        { "width is infinite", ersetzt(16, QByteArray::fromHex("0000807F")) },
        { "scale is NaN", ersetzt(pScale, QByteArray(nanBytes, 8)) },
        { "layout width 0", ersetzt(pLayout, le32(0)) },
        { "layout height -5", ersetzt(pLayout + 4, le32(quint32(-5))) },
    };
    ASSERT_TRUE(TextobjektDatei::Lesen(gut));
    for (const auto& f : faelle) {
        // This makes sure that the replacement really altered the file; otherwise a wrong offset
        // or value could go unnoticed.
        EXPECT_NE(f.bytes, gut) << f.name;
        EXPECT_FALSE(TextobjektDatei::Lesen(f.bytes)) << f.name;
    }
    alsSeed(u"leer.tob"_s, TextobjektDatei::Schreiben({}));
    const auto leer = TextobjektDatei::Lesen(TextobjektDatei::Schreiben({}));
    // An empty list is a valid file with 8 bytes of version and count. The result holds an empty
    // vector, which differs from the missing result of a refused file.
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->empty());
}

TEST(TextobjektDateiTest, GeometryHelpers)
{
    CRectItem o;
    o.m_x = 10.9f;
    o.m_y = -3.7f;
    o.m_fBreite = 20.5f;
    o.m_fHoehe = 5.2f;
    // Each value truncated toward zero first.
    const QRect r = o.GetRect();
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.top(), -3);
    EXPECT_EQ(r.width(), 20);
    EXPECT_EQ(r.height(), 5);
    o.SetRect(QRect(4, 6, 100, 50));
    o.Offset(3, -2);
    EXPECT_EQ(o.GetRect(), QRect(7, 4, 100, 50));
    o.SetLayout(0.5, 400, 200);
    // Width grows from 400 to 800, so x goes from 7 to 14 and the breadth from 100 to 200. Height
    // shrinks from 200 to 100, so y goes from 4 to 2 and 50 becomes 25. The new scale is stored
    // but does not enter these factors.
    o.Rescale(1.0, 800, 100);
    EXPECT_FLOAT_EQ(o.m_x, 14);
    EXPECT_FLOAT_EQ(o.m_fBreite, 200);
    EXPECT_FLOAT_EQ(o.m_y, 2);
    EXPECT_FLOAT_EQ(o.m_fHoehe, 25);
    EXPECT_EQ(o.m_dScale, 1.0);
    EXPECT_EQ(o.m_nLayoutBreite, 800);
    EXPECT_EQ(o.m_nLayoutHoehe, 100);
}

} // namespace
