/*
 * Checks that metadata items survive a trip through JPEG data and that unsuitable ones are handled
 * predictably. Items are built in memory, written into generated pictures, and read back for
 * comparison by id, type and bytes. Two ways of writing are set against each other: writeToBuffer
 * and write take a whole list or fail without changing anything, while writeEachToBuffer stores
 * what it can and reports the ids it left out or cut. The table for fitToTag ties them together,
 * since its verdict on an item predicts what both kinds of write do with it.
 */
#include "platform/exif/PropertyItems.h"

#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Makes a fresh picture in memory that holds no property items, so whatever a test reads back
// later comes from its own write.
QByteArray jpegBytes(int width = 64, int height = 48, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The closing NUL belongs to the value and its length: "Anna" gives 5 bytes.
PropertyItem ascii(quint32 id, const QByteArray& text)
{
    return PropertyItem { id, PropertyItem::TypeAscii, text + '\0' };
}

// Packs each pair into 8 bytes, numerator first, both low byte first. For example { 1234, 100 },
// which stands for 12.34, becomes D2 04 00 00 64 00 00 00.
QByteArray rationals(std::initializer_list<std::pair<quint32, quint32>> values)
{
    QByteArray bytes;
    for (const auto& [numerator, denominator] : values) {
        char buf[8];
        qToLittleEndian<quint32>(numerator, buf);
        qToLittleEndian<quint32>(denominator, buf + 4);
        bytes.append(buf, 8);
    }
    return bytes;
}

// Returns the first item with the id, or null. The pointer leads into the caller's list, so that
// list must be a named object that outlives it, not a temporary.
const PropertyItem* find(const PropertyItemList& items, quint32 id)
{
    for (const PropertyItem& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The metadata a camera picture typically carries, in the program's numbering.
PropertyItemList cameraItems()
{
    QByteArray blob;
    // The factor 37 is odd, so the 40 bytes all differ and a lost or swapped byte shows up in the
    // comparison.
    for (int i = 0; i < 40; ++i)
        blob.append(char((i * 37) & 0xFF)); // includes 0x00 and bytes above 0x7F
    const QByteArray thumbnail = jpegBytes(16, 12, Qt::red);
    // The description literal is split after \xDF because the following "e" is a hex digit and
    // would otherwise be read as part of the escape.
    return {
        ascii(PropertyItems::Tag::DateTime, "2004:03:05 14:30:07"),
        // Windows-1252 bytes, as the ANSI items of Windows pictures carry them.
        ascii(PropertyItems::Tag::ImageDescription,
            QByteArray("Stra\xDF"
                       "e in K\xF6ln")),
        ascii(PropertyItems::Tag::DateTimeDigitized, "2004:03:05 14:30:08"),
        ascii(PropertyItems::Tag::GpsLatitudeRef, "N"),
        { PropertyItems::Tag::GpsLatitude, PropertyItem::TypeRational,
            rationals({ { 52, 1 }, { 31, 1 }, { 1234, 100 } }) },
        { 0xA40B, PropertyItem::TypeUndefined, blob }, // device settings: an opaque blob
        { PropertyItems::Tag::Orientation, PropertyItem::TypeShort, QByteArray("\x06\x00", 2) },
        { PropertyItems::Tag::ThumbnailResolutionUnit, PropertyItem::TypeShort, QByteArray("\x02\x00", 2) },
        { PropertyItems::Tag::ThumbnailResolutionX, PropertyItem::TypeRational, rationals({ { 72, 1 } }) },
        { PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, thumbnail },
    };
}

// Compares one way only: actual may hold further items, but each expected one must be there with
// the same type and bytes. A missing item ends this helper through ASSERT_NE, not the test that
// called it.
void expectContainsAll(const PropertyItemList& actual, const PropertyItemList& expected)
{
    for (const PropertyItem& item : expected) {
        const PropertyItem* found = find(actual, item.id);
        ASSERT_NE(found, nullptr) << "tag " << item.id;
        EXPECT_EQ(found->type, item.type) << "tag " << item.id;
        EXPECT_EQ(found->value, item.value) << "tag " << item.id;
    }
}

} // namespace

TEST(PropertyItems, RoundTripThroughJpegKeepsIdsTypesAndBytes)
{
    QByteArray bytes = jpegBytes();
    const PropertyItemList items = cameraItems();
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, items));

    const PropertyItemList back = PropertyItems::readFromBuffer(bytes);
    // The list read back is longer than the one written, because the thumbnail brings a
    // compression item with it; equality of the lists would fail here.
    expectContainsAll(back, items);
    // The picture itself is still a readable JPEG of the same size.
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes, "JPEG"));
    EXPECT_EQ(image.size(), QSize(64, 48));
    // Setting the thumbnail marks it as JPEG in the thumbnail directory.
    const PropertyItem* compression = find(back, PropertyItems::Tag::ThumbnailCompression);
    ASSERT_NE(compression, nullptr);
    EXPECT_EQ(compression->value, QByteArray("\x06\x00", 2));
    // No directory pointers or offsets among the items.
    for (quint32 pointer : { 0x8769u, 0x8825u, 0x0201u, 0x0202u, 0x5028u })
        EXPECT_EQ(find(back, pointer), nullptr) << pointer;
}

TEST(PropertyItems, FileReadAgreesWithBufferRead)
{
    TempTree tree;
    QByteArray bytes = jpegBytes();
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, cameraItems()));
    const QString path = tree.write("bild.jpg", bytes);
    // Compares the complete lists, including their order, since both readers see the same bytes.
    EXPECT_EQ(PropertyItems::read(path), PropertyItems::readFromBuffer(bytes));
    // A missing file gives an empty list, the same answer as a picture without metadata, so
    // callers cannot tell the two apart from the result.
    EXPECT_TRUE(PropertyItems::read(tree.file("fehlt.jpg")).isEmpty());
}

TEST(PropertyItems, WriteReplacesMetadataAndLastItemOfAnIdWins)
{
    QByteArray bytes = jpegBytes();
    // Fills the picture first, so the second write has something to replace.
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, cameraItems()));
    const PropertyItemList second {
        ascii(PropertyItems::Tag::Artist, "erst"),
        ascii(PropertyItems::Tag::Artist, "Anna"),
        // Ids of the Windows imaging library that have no place in a file are passed over.
        { 0x5090, PropertyItem::TypeShort, QByteArray(128, '\1') },
        { 0x8769, PropertyItem::TypeLong, QByteArray(4, '\0') },
    };
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, second));
    const PropertyItemList back = PropertyItems::readFromBuffer(bytes);
    // One item left proves three things at once: the camera items are gone, the two Artist entries
    // became one, and the passed-over ids did not make the write fail.
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0], ascii(PropertyItems::Tag::Artist, "Anna"));

    // An empty list is a valid request and strips the items; it is not treated as "nothing to do".
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, {}));
    EXPECT_TRUE(PropertyItems::readFromBuffer(bytes).isEmpty());
}

TEST(PropertyItems, InvalidItemsAndUnknownBytesChangeNothing)
{
    const QByteArray original = jpegBytes();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        PropertyItemList items;
    };
    // The first three cases put a bad item into a good picture, the last three a good item into
    // bad bytes. A rational takes 8 bytes per value and a short 2, so lengths of 7 and 3 cannot be
    // divided into values.
    const Case cases[] = {
        { "rational of 7 bytes", original,
            { { PropertyItems::Tag::GpsLatitude, PropertyItem::TypeRational, QByteArray(7, 'x') } } },
        { "short of 3 bytes", original,
            { { PropertyItems::Tag::Orientation, PropertyItem::TypeShort, QByteArray(3, 'x') } } },
        { "unknown type", original, { { PropertyItems::Tag::Artist, 14, QByteArray(4, 'x') } } },
        { "not a picture", QByteArray("no picture at all"), { ascii(PropertyItems::Tag::Artist, "A") } },
        { "truncated JPEG", original.left(20), { ascii(PropertyItems::Tag::Artist, "A") } },
        { "empty", QByteArray(), { ascii(PropertyItems::Tag::Artist, "A") } },
    };
    for (const Case& c : cases) {
        // Writes into a copy, so that the untouched bytes of the case remain for the comparison
        // below.
        QByteArray bytes = c.bytes;
        EXPECT_FALSE(PropertyItems::writeToBuffer(bytes, c.items)) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_TRUE(PropertyItems::readFromBuffer(c.bytes).isEmpty()) << c.name;
    }
}

TEST(PropertyItems, IsValidChecksTypeAndLength)
{
    // Type and length alone decide here, not the tag. 16 bytes make two rationals, while 6 bytes
    // are no multiple of the 4 that an SLong needs.
    EXPECT_TRUE(PropertyItems::isValid({ 1, PropertyItem::TypeRational, QByteArray(16, 0) }));
    // No bytes at all pass for ASCII at this level, although fitToTag refuses a camera model that
    // consists of a NUL only.
    EXPECT_TRUE(PropertyItems::isValid({ 1, PropertyItem::TypeAscii, QByteArray() }));
    EXPECT_FALSE(PropertyItems::isValid({ 1, PropertyItem::TypeSLong, QByteArray(6, 0) }));
    EXPECT_FALSE(PropertyItems::isValid({ 1, 0, QByteArray(1, 0) }));
    EXPECT_FALSE(PropertyItems::isValid({ 1, 13, QByteArray(4, 0) }));
}

TEST(PropertyItems, FileWriteGoesThroughACheckedCopy)
{
    TempTree tree;
    const QString path = tree.write("bild.jpg", jpegBytes());
    // Sets a definite mode, so the later comparison does not depend on the umask and shows whether
    // the rewritten file kept it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    ASSERT_TRUE(PropertyItems::write(path, cameraItems()));
    expectContainsAll(PropertyItems::read(path), cameraItems());
    // Qt also reports what the current user may do, in bits of their own. They would disturb the
    // comparison with the owner and group bits set above.
    const QFile::Permissions modeBits
        = QFile::permissions(path) & ~QFile::Permissions(0x0F00); // without the "User" bits
    EXPECT_EQ(modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Only the picture itself is left in the folder.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files), QStringList { "bild.jpg" });

    // A failing write leaves the file byte for byte as it was, and no copy behind.
    const QByteArray before = TempTree::read(path);
    // One byte cannot hold a SHORT, so the picture is fine and the item is what makes the write
    // fail.
    EXPECT_FALSE(PropertyItems::write(
        path, { { PropertyItems::Tag::Orientation, PropertyItem::TypeShort, QByteArray(1, 0) } }));
    EXPECT_EQ(TempTree::read(path), before);
    // Now the items are good and the file is not a picture.
    const QString text = tree.write("text.jpg", "kein Bild");
    EXPECT_FALSE(PropertyItems::write(text, cameraItems()));
    EXPECT_EQ(TempTree::read(text), QByteArray("kein Bild"));
    // Writing to a missing path fails and must not create the file, which the listing below
    // confirms.
    EXPECT_FALSE(PropertyItems::write(tree.file("fehlt.jpg"), cameraItems()));
    // The listing is sorted by name, so the order is fixed. The parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files), (QStringList { "bild.jpg", "text.jpg" }));
}

TEST(PropertyItems, OtherMetadataOfTheFileSurvives)
{
    // A JPEG comment is not EXIF: replacing the EXIF part must keep it.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt's JPEG writer stores image texts as comment segments, which gives the file metadata
    // outside the EXIF part.
    image.setText(QStringLiteral("Description"), QStringLiteral("Kommentar"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    // Confirms that the comment is in the file before the write; without it the last check would
    // say nothing about the write.
    ASSERT_TRUE(bytes.contains("Kommentar"));
    ASSERT_TRUE(PropertyItems::writeToBuffer(bytes, { ascii(PropertyItems::Tag::Artist, "Anna") }));
    EXPECT_TRUE(bytes.contains("Kommentar"));
}

// Items as a fuzzer or a careless program makes them, against the form of their tag: what
// fits stays, what can be brought into the form without loss is, what can be cut to it is
// cut, and the rest is refused. Each case is also written into a JPEG file, which holds the
// item as fitted or lists it.
TEST(PropertyItems, FitToTagBringsItemsIntoTheFormOfTheirTag)
{
    using PropertyItems::Form;
    namespace Tag = PropertyItems::Tag;
    // Unlike ascii(), adds no NUL and takes the type as its TIFF number: 1 BYTE, 2 ASCII, 3 SHORT,
    // 4 LONG, 5 RATIONAL, 7 UNDEFINED, 10 SRATIONAL.
    const auto raw = [](quint32 id, quint16 type, const QByteArray& bytes) {
        return PropertyItem { id, type, bytes };
    };
    // Gives the low size bytes of the value, low byte first: number(640, 2) is 80 02. The size
    // must not exceed 4, the length of the buffer.
    const auto number = [](quint32 value, int size) {
        char buf[4];
        qToLittleEndian(value, buf);
        return QByteArray(buf, size);
    };
    // Text cases turn on what stands behind the first NUL. A date has 19 characters and a NUL.
    // Spare NULs carry nothing, so 22 bytes ending in three NULs still fit; a "Z" behind the NUL
    // is lost, so that is a cut. With the NUL inside, only "2019:07" is left, which is no date,
    // and the item is refused.
    struct Case
    {
        const char* name;
        PropertyItem item;
        // Fits means that nothing was lost, even if type or length changed: a LONG 6 for a SHORT
        // tag becomes a two-byte 6 and still fits. Cut means that data was dropped, and Refused
        // that no acceptable value could be made.
        Form form;
        // The fitted value can be longer than the given one. For a user comment, "Hafen" loses its
        // NUL and gains an 8-byte character code in front, giving 13 bytes; text with bytes above
        // 0x7F gets eight zero bytes there instead.
        PropertyItem fitted; // the item as written; ignored when refused
    };
    // Surplus values can be cut, but missing or unrepresentable ones lead to refusal. Two SHORTs
    // for the orientation are cut to the first, while two rationals for a latitude are refused
    // because a third is needed. 70000 exceeds the 65535 a SHORT can hold. The numerator
    // 0xFFFFFFFF is -1 when read as signed, and -1/10 has no unsigned form.
    const Case cases[] = {
        { "a date as it should be", ascii(Tag::DateTimeOriginal, "2019:07:14 18:30:05"), Form::Fits,
            ascii(Tag::DateTimeOriginal, "2019:07:14 18:30:05") },
        { "a date without its NUL", raw(Tag::DateTime, 2, "2019:07:14 18:30:05"), Form::Fits,
            ascii(Tag::DateTime, "2019:07:14 18:30:05") },
        { "a date with NULs to spare", raw(Tag::DateTime, 2, QByteArray("2019:07:14 18:30:05\0\0\0", 22)),
            Form::Fits, ascii(Tag::DateTime, "2019:07:14 18:30:05") },
        { "a date of 21 bytes, a byte behind its NUL",
            raw(Tag::DateTimeOriginal, 2, QByteArray("2019:07:14 18:30:05\0Z", 21)), Form::Cut,
            ascii(Tag::DateTimeOriginal, "2019:07:14 18:30:05") },
        { "a date of 21 bytes, the NUL inside",
            raw(Tag::DateTimeDigitized, 2, QByteArray("2019:07\0:14 18:30:055", 21)), Form::Refused, {} },
        { "a date with text after it", ascii(Tag::DateTime, "2019:07:14 18:30:05 Uhr"), Form::Cut,
            ascii(Tag::DateTime, "2019:07:14 18:30:05") },
        { "a date out of range", ascii(Tag::DateTime, "2019:13:40 25:61:61"), Form::Refused, {} },
        { "an unknown date in blanks", ascii(Tag::DateTimeOriginal, "    :  :     :  :  "), Form::Fits,
            ascii(Tag::DateTimeOriginal, "    :  :     :  :  ") },
        { "a date of another form", ascii(Tag::DateTimeOriginal, "14.07.2019 18:30"), Form::Refused, {} },
        { "a text with a second text behind its NUL", raw(Tag::EquipMake, 2, QByteArray("Can\0on\0", 7)),
            Form::Cut, ascii(Tag::EquipMake, "Can") },
        { "an empty text", raw(Tag::EquipModel, 2, QByteArray("\0", 1)), Form::Refused, {} },
        { "a reference letter written out", ascii(Tag::GpsLatitudeRef, "North"), Form::Cut,
            ascii(Tag::GpsLatitudeRef, "N") },
        { "a SHORT tag as LONG", raw(Tag::Orientation, 4, number(6, 4)), Form::Fits,
            raw(Tag::Orientation, 3, number(6, 2)) },
        { "a SHORT tag as a LONG too large", raw(Tag::Orientation, 4, number(70000, 4)), Form::Refused, {} },
        { "a SHORT tag as BYTE", raw(0x9209, 1, number(1, 1)), Form::Fits, raw(0x9209, 3, number(1, 2)) },
        { "a SHORT tag with two values", raw(Tag::Orientation, 3, number(1, 2) + number(8, 2)), Form::Cut,
            raw(Tag::Orientation, 3, number(1, 2)) },
        { "a dimension as SHORT", raw(Tag::PixelXDimension, 3, number(640, 2)), Form::Fits,
            raw(Tag::PixelXDimension, 3, number(640, 2)) },
        { "a RATIONAL with two values", raw(0x829A, 5, rationals({ { 1, 250 }, { 1, 125 } })), Form::Cut,
            raw(0x829A, 5, rationals({ { 1, 250 } })) },
        { "a SRATIONAL tag as RATIONAL", raw(0x9204, 5, rationals({ { 1, 3 } })), Form::Fits,
            raw(0x9204, 10, rationals({ { 1, 3 } })) },
        { "a RATIONAL tag as SRATIONAL below zero", raw(0x829D, 10, rationals({ { 0xFFFFFFFF, 10 } })),
            Form::Refused, {} },
        { "three GPS coordinates of four", raw(Tag::GpsLatitude, 5, rationals({ { 52, 1 }, { 31, 1 } })),
            Form::Refused, {} },
        { "a version of three bytes", raw(0x0000, 1, "\x02\x02\x00"), Form::Refused, {} },
        { "an UNDEFINED version as BYTE", raw(0x9000, 1, "0230"), Form::Fits, raw(0x9000, 7, "0230") },
        { "a text tag as SHORT", raw(Tag::Artist, 3, number(5, 2)), Form::Refused, {} },
        { "a type no tag has", raw(Tag::ImageDescription, 13, "abcd"), Form::Refused, {} },
        { "a comment as ASCII", ascii(Tag::UserComment, "Hafen"), Form::Fits,
            raw(Tag::UserComment, 7, QByteArray("ASCII\0\0\0Hafen", 13)) },
        { "a comment of other bytes as ASCII", ascii(Tag::UserComment, "K\xC3\xB6ln"), Form::Fits,
            raw(Tag::UserComment, 7, QByteArray(8, '\0') + "K\xC3\xB6ln") },
        { "a tag no table knows keeps its form", raw(0xC7FF, 4, number(3, 4) + number(4, 4)), Form::Fits,
            raw(0xC7FF, 4, number(3, 4) + number(4, 4)) },
        { "XMP is checked elsewhere", raw(Tag::XmpPacket, 1, "<x/>"), Form::Fits,
            raw(Tag::XmpPacket, 1, "<x/>") },
    };
    for (const Case& c : cases) {
        // fitToTag changes the item in place, so it works on a copy and c.item stays as given for
        // the writes below.
        PropertyItem item = c.item;
        EXPECT_EQ(PropertyItems::fitToTag(item), c.form) << c.name;
        if (c.form != Form::Refused) {
            EXPECT_EQ(item, c.fitted) << c.name;
        }
        // fitToTag lets this packet through, but the writer parses XMP itself, so the verdict says
        // nothing about the file and the rest is skipped.
        if (c.item.id == Tag::XmpPacket)
            continue;

        // Each case starts from a fresh picture, so an item found later cannot come from an
        // earlier case.
        QByteArray bytes = jpegBytes();
        QList<quint32> leftOut;
        QList<quint32> cut;
        // True even when the only item was refused: the return value speaks for the picture, the
        // lists speak for the items.
        ASSERT_TRUE(PropertyItems::writeEachToBuffer(bytes, { c.item }, leftOut, &cut)) << c.name;
        EXPECT_EQ(leftOut.contains(c.item.id), c.form == Form::Refused) << c.name;
        // A cut item is written and listed here, and does not appear in leftOut; a refused one is
        // listed only there.
        EXPECT_EQ(cut.contains(c.item.id), c.form == Form::Cut) << c.name;
        const QList<PropertyItem> gelesen = PropertyItems::readFromBuffer(bytes);
        const PropertyItem* back = find(gelesen, c.item.id);
        if (c.form == Form::Refused) {
            EXPECT_EQ(back, nullptr) << c.name;
        } else {
            ASSERT_NE(back, nullptr) << c.name;
            // The file holds the fitted form, not the one handed in.
            EXPECT_EQ(*back, c.fitted) << c.name;
        }
        // The all-or-nothing write takes only what fits.
        QByteArray strict = jpegBytes();
        // A cut counts as failure here: the date followed by "Uhr", which the item-by-item write
        // shortens and stores, makes this write return false.
        EXPECT_EQ(PropertyItems::writeToBuffer(strict, { c.item }), c.form == Form::Fits) << c.name;
    }
}

TEST(PropertyItems, WriteEachKeepsWhatFitsAndListsTheRest)
{
    // A small complete packet with one property, a rating of 3, which the test looks for after the
    // round trip.
    constexpr char kXmp[]
        = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
          "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
          "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'><xmp:Rating>3</xmp:Rating>"
          "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // IPTC datasets: record 2, dataset 120 (caption), 5 bytes.
    const QByteArray iptc("\x1C\x02\x78\x00\x05Hallo", 10);
    const PropertyItem artist = ascii(PropertyItems::Tag::Artist, "Anna");
    // The value has no closing NUL and must come back as exactly these 9 bytes, so the reader may
    // not add one.
    const PropertyItem comment { PropertyItems::Tag::JpegComment, PropertyItem::TypeUndefined, "vom Deich" };
    struct Case
    {
        const char* name;
        PropertyItemList items;
        // The ids expected in the list of refused items, in order; empty when the whole list is
        // written.
        QList<quint32> leftOut;
    };
    // Each bad item has good ones behind it, so a writer that stopped at the first refusal would
    // lose the comment. The two IPTC bytes are shorter than the 5-byte head of a single dataset.
    const Case cases[] = {
        { "everything fits",
            { artist, comment, { PropertyItems::Tag::XmpPacket, PropertyItem::TypeByte, kXmp },
                { PropertyItems::Tag::Iptc, PropertyItem::TypeUndefined, iptc } },
            {} },
        { "a rational of 7 bytes",
            { artist, { PropertyItems::Tag::GpsLatitude, PropertyItem::TypeRational, QByteArray(7, 'x') },
                comment },
            { PropertyItems::Tag::GpsLatitude } },
        { "an XMP packet that does not parse",
            { artist, { PropertyItems::Tag::XmpPacket, PropertyItem::TypeByte, "<kein XMP" }, comment },
            { PropertyItems::Tag::XmpPacket } },
        { "IPTC bytes that are no datasets",
            { { PropertyItems::Tag::Iptc, PropertyItem::TypeUndefined, "\x1C\x02" }, artist, comment },
            { PropertyItems::Tag::Iptc } },
    };
    for (const Case& c : cases) {
        QByteArray bytes = jpegBytes();
        // Starts with a stray id to show that the call clears the list before filling it;
        // leftovers would fail the comparison.
        QList<quint32> leftOut { 0xDEAD };
        // The list of cut ids is optional and omitted here.
        ASSERT_TRUE(PropertyItems::writeEachToBuffer(bytes, c.items, leftOut)) << c.name;
        // As vectors: comparing two empty QLists passes a null pointer to memcmp (UBSan).
        EXPECT_EQ(std::vector<quint32>(leftOut.begin(), leftOut.end()),
            std::vector<quint32>(c.leftOut.begin(), c.leftOut.end()))
            << c.name;
        const PropertyItemList back = PropertyItems::readFromBuffer(bytes);
        EXPECT_NE(find(back, PropertyItems::Tag::Artist), nullptr) << c.name;
        const PropertyItem* text = find(back, PropertyItems::Tag::JpegComment);
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(*text, comment) << c.name;
        if (c.leftOut.isEmpty()) {
            const PropertyItem* xmp = find(back, PropertyItems::Tag::XmpPacket);
            ASSERT_NE(xmp, nullptr);
            // RDF allows a simple property as an element or as an attribute, and the packet may be
            // written out anew, so both spellings are accepted.
            EXPECT_TRUE(xmp->value.contains("Rating>3<") || xmp->value.contains("Rating=\"3\""))
                << xmp->value.constData();
            const PropertyItem* datasets = find(back, PropertyItems::Tag::Iptc);
            ASSERT_NE(datasets, nullptr);
            // Asks for the datasets within the value instead of equality, so additional bytes
            // around them are tolerated.
            EXPECT_TRUE(datasets->value.contains(iptc)) << datasets->value.toHex().constData();
        }
        // The all-or-nothing write refuses what the item-by-item write lists.
        QByteArray strict = jpegBytes();
        // Succeeds exactly when nothing was left out, since these cases contain no cut items.
        EXPECT_EQ(PropertyItems::writeToBuffer(strict, c.items), c.leftOut.isEmpty()) << c.name;
    }
    QByteArray text("kein Bild");
    QList<quint32> leftOut;
    // Bytes that are no picture fail the whole call, unlike a bad item, and the buffer stays as it
    // was.
    EXPECT_FALSE(PropertyItems::writeEachToBuffer(text, { artist }, leftOut));
    EXPECT_EQ(text, QByteArray("kein Bild"));
}
