/*
 * Checks how CBildDaten1 turns EXIF property items into row texts, names and plain numbers, and
 * how GPS text is turned back into an item. Small builders lay out item values byte by byte in
 * little-endian order, so the table tests need no picture file and can also hand over values that
 * are too short or of the wrong type. The items go in through ReadPropertyItems and come out
 * through FormatValue, MakeEintrag or the getters, which find nothing before a read or after
 * FreePropertyItems. One test takes the longer way through real JPEG files tagged by the exiv2
 * program. The tests share no state, so they can run in any order.
 */
#include "core/image/BildDaten1.h"

#include "platform/exif/PropertyItems.h"
#include "tests/support/TempTree.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Numerators and denominators alternate in `numbers`. An incomplete list is accepted on purpose:
// the GPS tests pass four or five numbers to get a value shorter than the 24 bytes of a full
// coordinate.
PropertyItem rational(
    quint32 id, std::initializer_list<quint32> numbers, quint16 type = PropertyItem::TypeRational)
{
    // Four bytes per number, so { 10, 1250 } makes a value of 8 bytes. The buffer has its full
    // size before the loop writes into it by offset.
    PropertyItem item { id, type, QByteArray(int(numbers.size()) * 4, '\0') };
    int i = 0;
    // The byte order is fixed here and does not depend on the host, so the expected texts hold on
    // a big-endian machine too.
    for (quint32 n : numbers)
        qToLittleEndian(n, item.value.data() + 4 * i++);
    return item;
}

PropertyItem srational(quint32 id, qint32 numerator, qint32 denominator)
{
    // The casts keep the bit pattern: -5 becomes 0xFFFFFFFB and is stored as FB FF FF FF, which a
    // reader of signed numbers sees as -5 again. Only the type tells the two readings apart.
    return rational(id, { quint32(numerator), quint32(denominator) }, PropertyItem::TypeSRational);
}

// Same layout as rational(), but with two bytes per number: { 400, 100 } makes 4 bytes.
PropertyItem shorts(quint32 id, std::initializer_list<quint16> values)
{
    PropertyItem item { id, PropertyItem::TypeShort, QByteArray(int(values.size()) * 2, '\0') };
    int i = 0;
    for (quint16 v : values)
        qToLittleEndian(v, item.value.data() + 2 * i++);
    return item;
}

// `type` lets the same four bytes be tested under two readings: 0xFFFFFFFF must show as 4294967295
// for a Long and as -1 for an SLONG.
PropertyItem longs(quint32 id, quint32 value, quint16 type = PropertyItem::TypeLong)
{
    PropertyItem item { id, type, QByteArray(4, '\0') };
    qToLittleEndian(value, item.value.data());
    return item;
}

// Appends the NUL that ends an EXIF string, so "Modell 1" makes a value of 9 bytes. For a string
// value without it, or an empty one, use bytes().
PropertyItem ascii(quint32 id, const QByteArray& text)
{
    return PropertyItem { id, PropertyItem::TypeAscii, text + '\0' };
}

// Takes the value as it is, with no terminator and no length check, which makes it the builder for
// malformed items. A plain literal converts to QByteArray only up to its first NUL; values with a
// NUL inside need the constructor that takes a length.
PropertyItem bytes(quint32 id, quint16 type, const QByteArray& value)
{
    return PropertyItem { id, type, value };
}

PropertyItem doubles(quint32 id, double value)
{
    quint64 bits = 0;
    // Copies the bits of the double into an integer, because the byte order is then set on that
    // integer; a numeric conversion would turn 1.5 into 1.
    std::memcpy(&bits, &value, sizeof bits);
    PropertyItem item { id, CBildDaten1::TYPE_DOUBLE, QByteArray(8, '\0') };
    qToLittleEndian(bits, item.value.data());
    return item;
}

// The value text of `item` among `others` (the unit items some rules read).
QString wertText(const PropertyItem& item, const PropertyItemList& others = {})
{
    // A new object for each call, so no unit item of one case can reach the next. `item` has to
    // come first, since index 0 is the row whose text is asked for; `others` are only there to be
    // looked up.
    CBildDaten1 daten;
    daten.ReadPropertyItems(PropertyItemList { item } + others);
    return daten.FormatValue(0);
}

} // namespace

// Every formatter and rule by tag, with their edges: the value text a row of the list shows.
TEST(BildDaten1, ValueTextsByTypeAndTag)
{
    const QByteArray fiftyShorts = QByteArray(300, '\0').replace(0, 2, "\x07\x00");
    // Each number in a list of shorts is followed by two spaces, the last one too. The expected
    // text is the 7 and 49 zeros, as the list stops after fifty numbers however many the value
    // holds.
    QString fiftyExpected = QStringLiteral("7  ");
    for (int i = 1; i < 50; ++i)
        fiftyExpected += QStringLiteral("0  ");
    struct Fall
    {
        const char* name;
        PropertyItem item;
        PropertyItemList others;
        // QString() and an empty string compare equal, so a row with QString() demands only that
        // no text is shown.
        QString erwartet;
    };
    // The rows stand in groups by type, the odd cases next to the normal ones. APEX values go
    // through tables of customary figures: aperture 5 is 2^(5/2) = 5.66 and shows as 5.6, shutter
    // speed 8 is 1/256 and shows as 1/250. Outside the table the number itself appears, as 12
    // does. Values beyond a signed 32-bit int, such as 4294967295 / 2 = 2147483647.5, must keep
    // two decimals instead of being forced into an int. A denominator of 0 gives no text, and
    // values of an unfit length fall back to a hex dump.
    const Fall faelle[] = {
        { "exposure time below a second", rational(33434, { 10, 1250 }), {}, u"1 / 125 sec."_s },
        { "exposure time of seconds", rational(33434, { 2, 1 }), {}, u"2.0 sec."_s },
        { "exposure time 0", rational(33434, { 0, 1 }), {}, u"0.0 sec."_s },
        { "exposure time, huge denominator", rational(33434, { 1, 4000000000u }), {},
            u"1 / 4000000000 sec."_s },
        { "f-number", rational(33437, { 28, 10 }), {}, u"1 : 2.8"_s },
        { "aperture APEX 5", rational(37378, { 5, 1 }), {}, u"1 : 5.6"_s },
        { "aperture APEX 3.5", rational(37378, { 7, 2 }), {}, u"3.50"_s },
        { "aperture APEX beyond the table", rational(37378, { 12, 1 }), {}, u"12"_s },
        { "largest aperture APEX 0", rational(37381, { 0, 1 }), {}, u"1 : 1.0"_s },
        { "aperture APEX beyond an int", rational(37378, { 4000000000u, 1 }), {}, u"4000000000.00"_s },
        { "aperture APEX just below 2^31", rational(37378, { 4294967295u, 2 }), {}, u"2147483647.50"_s },
        { "focal length", rational(37386, { 50, 1 }), {}, u"50.0 mm"_s },
        { "other rational", rational(0x9999, { 1, 3 }), {}, u"0.3333"_s },
        { "rational over 0", rational(33437, { 28, 0 }), {}, QString() },
        { "shutter speed APEX 8", srational(37377, 8, 1), {}, u"1/250 sec."_s },
        { "shutter speed APEX -5", srational(37377, -5, 1), {}, u"30 sec."_s },
        { "shutter speed APEX 13", srational(37377, 13, 1), {}, u"13"_s },
        { "shutter speed APEX -1.5 takes the row of -1", srational(37377, -3, 2), {}, u"2 sec."_s },
        { "shutter speed APEX 2^31", srational(37377, std::numeric_limits<qint32>::min(), -1), {},
            u"2147483648.00"_s },
        { "brightness APEX 3", srational(37379, 3, 1), {}, u"1/8"_s },
        { "exposure bias", srational(37380, -2, 3), {}, u"-0.67"_s },
        { "other srational", srational(0x9999, -1, 4), {}, u"-0.2500"_s },
        { "srational over 0", srational(37380, 1, 0), {}, QString() },
        { "resolution, unit of tag 296", rational(282, { 72, 1 }), { shorts(296, { 2 }) },
            u"72 Pixel pro Zoll"_s },
        { "resolution, unit of its own", rational(283, { 118, 1 }),
            { shorts(296, { 2 }), shorts(20482, { 3 }) }, u"118 Pixel pro Zentimeter"_s },
        { "resolution, unit of the wrong type", rational(282, { 72, 1 }), { longs(296, 2) },
            u"72 Pixel pro Typfehler"_s },
        { "resolution without unit", rational(282, { 72, 1 }), {}, u"72 Pixel pro "_s },
        { "thumbnail resolution", rational(20525, { 72, 1 }), { shorts(20528, { 2 }), shorts(296, { 3 }) },
            u"72 Pixel pro Zoll"_s },
        { "focal-plane resolution", rational(41487, { 3000, 1 }), { shorts(41488, { 3 }) },
            u"3000 Pixel pro Zentimeter"_s },
        { "GPS latitude", rational(2, { 48, 1, 8, 1, 2350, 100 }), {}, u"48 8 23.50"_s },
        { "GPS longitude, whole seconds", rational(4, { 48, 1, 8, 1, 30, 1 }), {}, u"48 8 30"_s },
        { "GPS, seconds over 0", rational(2, { 48, 1, 8, 1, 30, 0 }), {}, u"48 8 "_s },
        { "GPS too short lists its bytes", rational(2, { 48, 1, 8, 1 }), {},
            u"0x30000000010000000800000001000000   \"0...............\""_s },
        { "Long", longs(0x9999, 70000), {}, u"70000"_s },
        { "Long of 2^32 - 1 is unsigned", longs(0x9999, 0xFFFFFFFFu), {}, u"4294967295"_s },
        { "SLONG is signed", longs(0x9999, 0xFFFFFFFFu, PropertyItem::TypeSLong), {}, u"-1"_s },
        { "50 of 150 shorts", PropertyItem { 0x9999, PropertyItem::TypeShort, fiftyShorts }, {},
            fiftyExpected },
        { "flash fired", shorts(37385, { 25 }), {}, u"25    (mit Blitz)"_s },
        { "flash not fired", shorts(37385, { 16 }), {}, u"16    (ohne Blitz)"_s },
        { "exposure program", shorts(34850, { 2 }), {}, u"2    (Automatik)"_s },
        { "exposure program without a name", shorts(34850, { 9 }), {}, u"9  "_s },
        { "light source D65", shorts(37384, { 21 }), {}, u"21    (D65)"_s },
        { "gain control", shorts(41991, { 1 }), {}, u"1    (niedrige Verstärkung)"_s },
        { "subject distance 0 has no name", shorts(41996, { 0 }), {}, u"0  "_s },
        { "unit tag names its unit", shorts(296, { 2 }), {}, u"2    (Zoll)"_s },
        { "35 mm focal length", shorts(41989, { 28, 5 }), {}, u"28 mm"_s },
        { "short too short", bytes(0x9999, PropertyItem::TypeShort, "\x05"), {}, u"0x05   \".\""_s },
        { "ASCII ends at its NUL", ascii(271, QByteArray("Canon\0junk", 10)), {}, u"Canon"_s },
        { "ASCII in UTF-8", ascii(315, "M\xC3\xBCller"), {}, u"Müller"_s },
        { "latitude reference", ascii(1, "N"), {}, u"N (Nord)"_s },
        { "latitude reference, lower case", ascii(1, "s"), {}, u"s (Süd)"_s },
        { "longitude reference", ascii(3, "E"), {}, u"E (Ost)"_s },
        { "longitude reference W", ascii(3, "W"), {}, u"W (West)"_s },
        { "reference of more letters", ascii(3, "West"), {}, u"West"_s },
        { "EXIF version", bytes(36864, PropertyItem::TypeUndefined, "0220"), {}, u"0220"_s },
        { "FlashPix version", bytes(40960, PropertyItem::TypeUndefined, "0100"), {}, u"0100"_s },
        { "EXIF version of 5 bytes", bytes(36864, PropertyItem::TypeUndefined, "02201"), {},
            u"0x3032323031   \"02201\""_s },
        { "bytes",
            bytes(0x9999, PropertyItem::TypeByte,
                QByteArray("\x01"
                           "A\x1F ",
                    4)),
            {}, u"0x01411f20   \".A. \""_s },
        { "hex dump stops at 16 bytes", bytes(37500, PropertyItem::TypeUndefined, QByteArray(20, 'z')), {},
            u"0x7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a   \"zzzzzzzzzzzzzzzz\""_s },
        { "double", doubles(0x9999, 1.5), {}, u"1.500000  "_s },
        { "double of odd length", bytes(0x9999, CBildDaten1::TYPE_DOUBLE, "abc"), {},
            u"0x616263   \"abc\""_s },
        { "hex dump characters as the Windows code page has them",
            bytes(0x9999, PropertyItem::TypeUndefined, QByteArray("\x80\xE4", 2)), {}, u"0x80e4   \"€ä\""_s },
        { "float is dumped", bytes(0x9999, 11, QByteArray("\x00\x00\xC0\x3F", 4)), {},
            u"0x0000c03f   \"..\xC0?\""_s },
        { "empty value", bytes(0x9999, PropertyItem::TypeAscii, QByteArray()), {}, QString() },
    };
    // The name is printed when a row fails, and EXPECT lets the remaining rows run.
    for (const Fall& fall : faelle)
        EXPECT_EQ(wertText(fall.item, fall.others), fall.erwartet) << fall.name;
}

// Calls the three APEX formatters directly with doubles, which reaches values no rational could
// hold, such as 1e12. A whole number inside the table gives its row, one outside is shown plainly,
// and a fraction above 0 is shown with two decimals.
TEST(BildDaten1, ApexFormattersShareTheirRule)
{
    // 0 and 10 have rows, while 11 and -1 lie just outside. -0.5 is cut towards zero and so gets
    // the row of 0, whereas 2.25 stays a number.
    const std::pair<double, const char*> blende[] = { { 0, "1 : 1.0" }, { 10, "1 : 32.0" }, { 11, "11" },
        { -1, "-1" }, { 2.25, "2.25" }, { -0.5, "1 : 1.0" } };
    for (const auto& [x, text] : blende)
        EXPECT_EQ(CBildDaten1::FormatBlende(x), QString::fromUtf8(text)) << x;
    // The rows run from -5 (30 seconds) to 12 (1/4000). 1e12 does not fit an int, so it is written
    // with two decimals rather than as a whole number.
    const std::pair<double, const char*> zeit[] = { { -5, "30 sec." }, { 0, "1 sec." }, { 12, "1/4000 sec." },
        { -6, "-6" }, { 1e12, "1000000000000.00" } };
    for (const auto& [x, text] : zeit)
        EXPECT_EQ(CBildDaten1::FormatVerschlusszeit(x), QString::fromUtf8(text)) << x;
    // Brightness 5 still has a row, 1/30 for 2^5 = 32, and 6 no longer does. -3e9 checks the lower
    // end of the int range, as 1e12 does the upper end for the shutter speed.
    const std::pair<double, const char*> hell[]
        = { { -2, "1/4" }, { 0, "1" }, { 1, "1/2" }, { 5, "1/30" }, { 6, "6" }, { -3e9, "-3000000000.00" } };
    for (const auto& [x, text] : hell)
        EXPECT_EQ(CBildDaten1::FormatHelligkeit(x), QString::fromUtf8(text)) << x;
}

TEST(BildDaten1, TagAndTypeNames)
{
    // The last two rows are tags the table does not know: the name is then the number in
    // lower-case hex without padding, so 5 gives 0x5, and the label is empty.
    const std::tuple<quint32, const char*, const char*> tags[] = {
        { 254, "NewSubfileType", "" },
        { 257, "ImageHeight", "Bildhöhe" },
        { 33434, "ExifExposureTime", "Belichtungszeit" },
        { 37377, "ExifShutterSpeed", "Belichtungszeit" },
        { 37381, "ExifMaxAperture", "kleinste Blendenöffnung" },
        { 41487, "ExifFocalYRes", "CCD" },
        { 315, "Artist", "Künstler" },
        { 0, "GpsVer", "GPS-Version" },
        { 4, "GpsLongitude", "GPS-Längengrad" },
        { 20507, "ThumbnailData", "" },
        { 41996, "SubjectDistanceRange", "Abstand" },
        { 0x9c9b, "0x9c9b", "" },
        { 5, "0x5", "" },
    };
    for (const auto& [tag, name, label] : tags) {
        // Both strings start with a text that is no valid result. A call that left the label alone
        // where there is none, as for tag 254, would fail here instead of passing unnoticed.
        QString n = u"alt"_s;
        QString l = u"alt"_s;
        CBildDaten1::GetTagName(tag, n, l);
        EXPECT_EQ(n, QString::fromUtf8(name)) << tag;
        EXPECT_EQ(l, QString::fromUtf8(label)) << tag;
    }
    // The table holds 128 tags, 46 of them with a German label, and nothing else.
    int zeilen = 0;
    // The sweep finds rows the list above does not name. A tag counts as known when its name does
    // not start with 0x, and each bool adds 0 or 1. Whoever adds or removes a tag or a label has
    // to change the two totals below.
    int labels = 0;
    for (quint32 tag = 0; tag <= 0xFFFF; ++tag) {
        QString n;
        QString l;
        CBildDaten1::GetTagName(tag, n, l);
        zeilen += !n.startsWith(u"0x"_s);
        labels += !l.isEmpty();
    }
    EXPECT_EQ(zeilen, 128);
    EXPECT_EQ(labels, 46);

    // Types 6 and 8 answer with the same word as 0, while 11 and 13 show their number. 12 is the
    // type the doubles() builder writes.
    const std::pair<int, const char*> typen[]
        = { { 0, "Nothing" }, { 1, "Byte" }, { 2, "ASCII" }, { 3, "Short" }, { 4, "Long" }, { 5, "Rational" },
              { 6, "Nothing" }, { 7, "Undefined" }, { 8, "Nothing" }, { 9, "SLONG" }, { 10, "SRational" },
              { 11, "Typ =11" }, { 12, "TIFF-Double" }, { 13, "Typ =13" } };
    for (const auto& [typ, name] : typen)
        EXPECT_EQ(CBildDaten1::GetTypName(quint16(typ)), QString::fromLatin1(name)) << typ;
}

TEST(BildDaten1, RowsCarryLabelNameTypeLengthAndValue)
{
    CBildDaten1 daten;
    daten.ReadPropertyItems({ rational(33437, { 56, 10 }), bytes(0x9c9b, PropertyItem::TypeByte, "x") });
    const PROPERTY_EINTRAG blende = daten.MakeEintrag(0);
    EXPECT_EQ(blende.label, u"Blende"_s);
    EXPECT_EQ(blende.name, u"ExifFNumber"_s);
    EXPECT_EQ(blende.typName, u"Rational"_s);
    // The length is in bytes, not in values: one rational is two numbers of four bytes.
    EXPECT_EQ(blende.laenge, 8);
    EXPECT_EQ(blende.wert, u"1 : 5.6"_s);
    EXPECT_EQ(blende.tag, 33437u);
    EXPECT_EQ(daten.MakeEintrag(1).name, u"0x9c9b"_s);
    // Two items were read, so 2 is one past the end and -1 lies before the start; both must be
    // answered with an empty result and not with an access outside the list. Tag 0 alone does not
    // mark such a row, as GpsVer has that number too.
    EXPECT_EQ(daten.MakeEintrag(2).tag, 0u);
    EXPECT_TRUE(daten.FormatValue(-1).isEmpty());
}

TEST(BildDaten1, GpsTextOnlyForFullCoordinates)
{
    QString text = u"bleibt"_s;
    // The value is a full coordinate of 24 bytes, so it is the tag 6 that is refused. The next
    // call has a fitting tag but only five numbers, 20 bytes.
    EXPECT_FALSE(CBildDaten1::FormatGpsKoordinate(rational(6, { 48, 1, 8, 1, 30, 1 }), text));
    EXPECT_FALSE(CBildDaten1::FormatGpsKoordinate(rational(2, { 48, 1, 8, 1, 30 }), text));
    // A refusal leaves the caller's text as it was.
    EXPECT_EQ(text, u"bleibt"_s);
    // Degrees are cut, not rounded: 97 / 10 = 9.7 gives 9. Minutes of 0 / 0 count as 0, and
    // seconds that are not whole get two decimals, 1 / 3 giving 0.33.
    EXPECT_TRUE(CBildDaten1::FormatGpsKoordinate(rational(4, { 97, 10, 0, 0, 1, 3 }), text));
    EXPECT_EQ(text, u"9 0 0.33"_s);
}

// The editor's text back into an item; what a user cannot mean is refused and changes nothing.
TEST(BildDaten1, ParsesGpsTextOrRefusesIt)
{
    struct Fall
    {
        const char* text;
        quint32 tag;
        std::optional<std::array<quint32, 6>> erwartet; // nullopt: refused
    };
    using A = std::array<quint32, 6>;
    // Seconds keep the decimals as typed: "23,50" becomes 2350 / 100 and "23.5" becomes 235 / 10.
    // After four decimals the rest is cut, so 23.1234567890 becomes 231234 / 10000. Missing parts
    // count as 0, a fourth part is ignored, and decimals of degrees or minutes are dropped. The
    // limit for degrees depends on the tag: 91 is refused for 2 and accepted for 4, where 180 is
    // the last. Minutes and seconds must stay below 60, and signs, letters and exponents are
    // refused.
    const Fall faelle[] = {
        { "48 8 23,50", 2, A { 48, 1, 8, 1, 2350, 100 } },
        { "48 8 23.5", 2, A { 48, 1, 8, 1, 235, 10 } },
        { "48  8", 2, A { 48, 1, 8, 1, 0, 1 } },
        { "48 8 23 99", 2, A { 48, 1, 8, 1, 23, 1 } },
        { " 48 8 23. ", 2, A { 48, 1, 8, 1, 23, 1 } },
        { "", 2, A { 0, 1, 0, 1, 0, 1 } },
        { "48.9 8,7 0", 2, A { 48, 1, 8, 1, 0, 1 } },
        { "48 8 23.1234567890", 2, A { 48, 1, 8, 1, 231234, 10000 } },
        { "0048 08 059.9999", 2, A { 48, 1, 8, 1, 599999, 10000 } },
        { "90 0 0", 2, A { 90, 1, 0, 1, 0, 1 } },
        { "180 0 0", 4, A { 180, 1, 0, 1, 0, 1 } },
        { "91 0 0", 4, A { 91, 1, 0, 1, 0, 1 } },
        { "91 0 0", 2, std::nullopt },
        { "181 0 0", 4, std::nullopt },
        { "48 60 0", 2, std::nullopt },
        { "48 8 60", 2, std::nullopt },
        { "48 8 60,0", 2, std::nullopt },
        { "-48 8 0", 2, std::nullopt },
        { "+48 8 0", 2, std::nullopt },
        { "48 acht 0", 2, std::nullopt },
        { "48 8 1e3", 2, std::nullopt },
        { "48 8 2.3.4", 2, std::nullopt },
        { "48 8 12345678901234567890", 2, std::nullopt },
        { "99999999999999999999 0 0", 4, std::nullopt },
    };
    for (const Fall& fall : faelle) {
        // The item starts as ASCII with a foreign text, so success has to replace both type and
        // value while the tag stays, and a refusal that had already changed one of them would
        // show.
        const PropertyItem vorher = ascii(fall.tag, "alt");
        PropertyItem item = vorher;
        const bool ok = CBildDaten1::ParseGpsKoordinate(item, QString::fromLatin1(fall.text));
        EXPECT_EQ(ok, fall.erwartet.has_value()) << fall.text;
        if (!fall.erwartet) {
            EXPECT_EQ(item, vorher) << fall.text;
            // Without this the code below would read an optional that holds nothing.
            continue;
        }
        // Compared as a whole item, so the type, the length of 24 bytes and the byte order are
        // checked along with the six numbers.
        PropertyItem erwartet { fall.tag, PropertyItem::TypeRational, QByteArray(24, '\0') };
        for (int i = 0; i < 6; ++i)
            qToLittleEndian((*fall.erwartet)[size_t(i)], erwartet.value.data() + 4 * i);
        EXPECT_EQ(item, erwartet) << fall.text;
    }
}

// The search's getters take the first item that has the tag, type and length they need.
TEST(BildDaten1, GettersPassOverItemsThatDoNotQualify)
{
    CBildDaten1 daten;
    double wert = -1;
    int blitz = -1;
    QString text = u"bleibt"_s;
    // Nothing has been read yet, so the getter has to report failure.
    EXPECT_FALSE(daten.GetBlende(&wert));
    // Decoys stand before the item that counts: an exposure time of 0 and one over 0 before 1 /
    // 250, an f-number stored as Short before the rational 56 / 10, and an ISO value of one byte
    // before a proper one. Of two usable items the first wins, as the two model names show.
    daten.ReadPropertyItems({ rational(33434, { 0, 100 }), rational(33434, { 1, 0 }),
        rational(33434, { 1, 250 }), shorts(33437, { 5 }), rational(33437, { 56, 10 }),
        bytes(34855, PropertyItem::TypeShort, "\x01"), shorts(34855, { 400, 100 }), shorts(37385, { 24 }),
        ascii(272, "Modell 1"), ascii(272, "Modell 2"), bytes(271, PropertyItem::TypeAscii, QByteArray()) });
    EXPECT_TRUE(daten.GetBelichtungszeit(&wert));
    EXPECT_DOUBLE_EQ(wert, 0.004);
    EXPECT_TRUE(daten.GetBlende(&wert));
    EXPECT_DOUBLE_EQ(wert, 5.6);
    EXPECT_TRUE(daten.GetISO(&wert));
    // The item holds 400 and 100; the getter takes the first number.
    EXPECT_EQ(wert, 400);
    EXPECT_TRUE(daten.GetBlitzlicht(&blitz));
    // The lowest bit of the flash value tells whether it fired: 24 is binary 11000, so the answer
    // is 0. In the test with tagged files 25, binary 11001, gives 1.
    EXPECT_EQ(blitz, 0);
    EXPECT_TRUE(daten.GetModell(&text));
    EXPECT_EQ(text, u"Modell 1"_s);
    // The only maker item is empty and does not count as found. The check of `text` further down
    // shows that the failed call did not overwrite the model name.
    EXPECT_FALSE(daten.GetHersteller(&text));
    EXPECT_FALSE(daten.GetBrennweite(&wert));
    EXPECT_FALSE(daten.GetBrennweiteKB(&wert));
    EXPECT_EQ(text, u"Modell 1"_s);
    daten.FreePropertyItems();
    // The exposure time was found a moment ago, so this fails only because the items are gone.
    EXPECT_FALSE(daten.GetBelichtungszeit(&wert));
    EXPECT_EQ(daten.GetCount(), 0);
}

namespace {

// A JPEG made with QImage and tagged by the exiv2 program as a camera would tag it; empty
// `befehle` leaves it without metadata.
QString taggedJpeg(TempTree& tree, const QString& name, const QStringList& befehle)
{
    // The picture's content does not matter; it only has to be a valid JPEG that can carry
    // metadata.
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::darkCyan);
    const QString path = tree.path() + u"/"_s + name;
    EXPECT_TRUE(bild.save(path, "JPEG", 90));
    // Returns before exiv2 is needed, so a file without metadata can be made even where the
    // program is not installed.
    if (befehle.isEmpty())
        return path;
    QStringList arguments;
    // exiv2 expects the option before each single command, and the file it changes in place comes
    // last.
    for (const QString& befehl : befehle)
        arguments << u"-M"_s << befehl;
    arguments << path;
    QProcess exiv2;
    // The path is looked up again here without a check, so a caller that passes commands must
    // first make sure that the program exists.
    exiv2.start(QStandardPaths::findExecutable(u"exiv2"_s), arguments);
    // Waits up to 60 seconds. The wait also fails when the process could not be started, and the
    // exit code is only meaningful once it has ended.
    EXPECT_TRUE(exiv2.waitForFinished(60000));
    EXPECT_EQ(exiv2.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(exiv2.readAllStandardError()));
    return path;
}

} // namespace

TEST(BildDaten1, GettersOnTaggedFiles)
{
    // The skip has to stand in the test body, because GTEST_SKIP returns from the function it is
    // used in; inside taggedJpeg it would not end the test.
    if (QStandardPaths::findExecutable(u"exiv2"_s).isEmpty())
        GTEST_SKIP() << "the exiv2 program is not installed";
    TempTree tree;
    const QString kamera = taggedJpeg(tree, u"kamera.jpg"_s,
        { u"set Exif.Image.Make Canon"_s, u"set Exif.Image.Model Canon EOS 5D"_s,
            u"set Exif.Photo.FNumber Rational 56/10"_s, u"set Exif.Photo.ExposureTime Rational 1/125"_s,
            u"set Exif.Photo.ISOSpeedRatings Short 200"_s, u"set Exif.Photo.Flash Short 25"_s,
            u"set Exif.Photo.FocalLength Rational 50/1"_s,
            u"set Exif.Photo.FocalLengthIn35mmFilm Short 80"_s });
    CBildDaten1 daten;
    // This overload takes a path, so reading the metadata out of a file is tested here together
    // with the getters.
    daten.ReadPropertyItems(kamera);
    double wert = 0;
    int blitz = 0;
    QString text;
    EXPECT_TRUE(daten.GetBlende(&wert));
    EXPECT_DOUBLE_EQ(wert, 5.6);
    EXPECT_TRUE(daten.GetBelichtungszeit(&wert));
    EXPECT_DOUBLE_EQ(wert, 1.0 / 125);
    EXPECT_TRUE(daten.GetISO(&wert));
    EXPECT_EQ(wert, 200);
    EXPECT_TRUE(daten.GetBrennweite(&wert));
    EXPECT_EQ(wert, 50);
    EXPECT_TRUE(daten.GetBrennweiteKB(&wert));
    EXPECT_EQ(wert, 80);
    EXPECT_TRUE(daten.GetBlitzlicht(&blitz));
    EXPECT_EQ(blitz, 1);
    EXPECT_TRUE(daten.GetModell(&text));
    EXPECT_EQ(text, u"Canon EOS 5D"_s);
    EXPECT_TRUE(daten.GetHersteller(&text));
    EXPECT_EQ(text, u"Canon"_s);
    // Empties the object before it is used for the next file.
    daten.FreePropertyItems();

    const QString ohne = taggedJpeg(tree, u"ohne.jpg"_s, {});
    daten.ReadPropertyItems(ohne);
    // No item of the first picture may remain, and a JPEG without metadata gives none of its own.
    EXPECT_EQ(daten.GetCount(), 0);
    EXPECT_FALSE(daten.GetBlende(&wert));
    EXPECT_FALSE(daten.GetISO(&wert));
    EXPECT_FALSE(daten.GetBlitzlicht(&blitz));
    EXPECT_FALSE(daten.GetModell(&text));
    EXPECT_FALSE(daten.GetHersteller(&text));
    // A path that does not exist must end in getters that report failure, not in a crash or in old
    // values.
    daten.ReadPropertyItems(tree.path() + u"/fehlt.jpg"_s);
    EXPECT_FALSE(daten.GetBelichtungszeit(&wert));
}
