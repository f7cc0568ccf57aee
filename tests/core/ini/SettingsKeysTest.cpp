/*
 * Pins down the table of known settings and its lookup. An entry joins a section and a key with a
 * type, a number or text default and, for some keys, a default brush; find returns the entry for a
 * section and key, or nothing. Some tests compare chosen entries with values written out here,
 * while others walk entries() and check rules that the whole table must keep. A new entry is
 * therefore covered by the rules at once, but its default is pinned only when a row is added here.
 */
#include "core/ini/SettingsKeys.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <gtest/gtest.h>
#include <limits>

using namespace SettingsKeys;

namespace {

// The table holds plain char strings, while joining and folding case need a QString.
QString latin1(const char* s)
{
    return QString::fromLatin1(s);
}

// A key with "%d" stands for a family of numbered keys: "File%d" covers File0 and File12.
bool isPattern(const Entry& e)
{
    return latin1(e.key).contains(QLatin1String("%d"));
}

} // namespace

TEST(SettingsKeysTest, USpeedDefaultIsHalfTheSpanNotTheMidpoint)
{
    // With a range of 20 to 60, half the span is (60 - 20) / 2 = 20, which is also the minimum,
    // while the midpoint would be 40. The check runs at compile time, so changing one of the three
    // constants alone can stop the build.
    static_assert(DIASHOW::USpeed.defaultValue == (DIASHOW::USpeedMax - DIASHOW::USpeedMin) / 2);
    EXPECT_EQ(DIASHOW::USpeedMin, 20);
    EXPECT_EQ(DIASHOW::USpeedMax, 60);

    const auto e = find(u"DIASHOW", u"USpeed");
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->isInt());
    EXPECT_EQ(e->intDefault, 20);
    EXPECT_NE(e->intDefault, (DIASHOW::USpeedMin + DIASHOW::USpeedMax) / 2);
}

TEST(SettingsKeysTest, MisspelledHtmlKeyIsTheOneStored)
{
    // The key is the name under which the value is looked up, so correcting its spelling would
    // leave values already stored under it unread.
    EXPECT_STREQ(HTML::PrefixOiginalBildJpg.key, "PrefixOiginalBildJpg");

    const auto stored = find(u"HTML", u"PrefixOiginalBildJpg");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->isText());
    EXPECT_STREQ(stored->textDefault, "orgpic");

    // The correct spelling must stay unknown, otherwise two keys would exist for one setting.
    EXPECT_FALSE(find(u"HTML", u"PrefixOriginalBildJpg"));
    // Its neighbours carry the "r".
    EXPECT_TRUE(find(u"HTML", u"NummerOriginalBildJpg"));
    EXPECT_TRUE(find(u"HTML", u"StellenzahlOriginalBildJpg"));
}

TEST(SettingsKeysTest, SameKeyNameHasItsOwnDefaultPerSection)
{
    // A row states both defaults because the one that doesn't fit the type has a fixed value too:
    // an empty text for a number, 0 for a text.
    struct Case
    {
        const char16_t* section;
        const char16_t* key;
        bool isInt;
        qint32 intDefault;
        const char* textDefault;
    };
    // The rows mostly pair equal key names from different sections, where a default copied from
    // the wrong section would show. SortNr and SortNr1 differ in type instead: the number 7
    // against the text "7".
    const Case cases[] = {
        { u"BATCH", u"Quality", true, 90, "" },
        { u"Bilderexport", u"Quality", true, 99, "" },
        { u"OBATCH", u"Quality", true, 90, "" },
        { u"BILDKONV", u"Quality", true, 90, "" },
        { u"HTML", u"ThumbnailQuality", true, 90, "" },
        { u"Write", u"ThumbnailQuality", true, 80, "" },
        { u"HTML", u"BitmapQuality", true, 90, "" },
        { u"Write", u"BitmapQuality", true, 99, "" },
        { u"SeiteEinrichten", u"BildBreite", true, 150, "" },
        { u"HTML", u"BildBreite", true, 800, "" },
        { u"SeiteEinrichten", u"ThumbnailUnterschrift", true, 192, "" },
        { u"HTML", u"ThumbnailUnterschrift", true, 0, "" },
        { u"SeiteEinrichten", u"Sort", false, 0, DefaultFieldOrder },
        { u"HTML", u"Sort", false, 0, DefaultFieldOrder },
        { u"VOLLBILD", u"SCHARFZEICHNEN", true, 0, "" },
        { u"HTML", u"SCHARFZEICHNEN", true, 0, "" },
        { u"BATCH", u"SCHARFZEICHNEN", true, 0, "" },
        { u"Thumbnail", u"Size", true, 3, "" },
        { u"BildSize", u"Size", true, 4, "" },
        { u"Text", u"OffsetX", true, 20, "" },
        { u"TextBatch", u"OffsetX", true, 10, "" },
        { u"Text", u"Position", true, 7, "" },
        { u"TextBatch", u"Position", true, 8, "" },
        { u"Textliste", u"Herkunft", true, 0, "" },
        { u"SuchenErsetzen", u"Herkunft", true, 1, "" },
        { u"Search", u"Herkunft", false, 0, "" },
        { u"Textliste", u"Bemerkung", true, 1, "" },
        { u"SuchenErsetzen", u"Bemerkung", true, 0, "" },
        { u"VOLLBILD", u"DatumFormat", true, 0, "" },
        { u"CMD", u"DatumFormat", false, 0, "" },
        { u"Sort", u"SortNr", true, 7, "" },
        { u"Sort", u"SortNr1", false, 0, "7" },
        { u"Bilderexport", u"Prefix", false, 0, "Pic" },
        { u"BATCH", u"Prefix", false, 0, "" },
        { u"Debug", u"Debug", true, 0, "" },
        { u"Debug", u"REMOTE_COMPUTER", false, 0, "" },
        { u"VOLLBILD", u"MONITOR", false, 0, "" },
        { u"HTML", u"NavExHoehe", false, 0, "" },
        { u"PrintPreview", u"Thumbnail", true, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString::fromUtf16(c.section).toStdString() + " " + QString::fromUtf16(c.key).toStdString());
        const auto e = find(c.section, c.key);
        // An empty result must not be dereferenced, so the test stops here; the rows after it are
        // then not checked.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->isInt(), c.isInt);
        EXPECT_EQ(e->intDefault, c.intDefault);
        EXPECT_STREQ(e->textDefault, c.textDefault);
    }

    // A key is never found under a section that does not hold it.
    EXPECT_FALSE(find(u"Write", u"Sort"));
    // A section's own name is not a key in it, and a key known elsewhere is not borrowed: Quality
    // exists in BATCH, but an empty section name doesn't find it.
    EXPECT_FALSE(find(u"Sort", u"Sort"));
    EXPECT_FALSE(find(u"BILDKONV", u"Nummer"));
    EXPECT_FALSE(find(u"Text", u"Alignment"));
    EXPECT_FALSE(find(u"Thumbnail", u"Thumbnail"));
    EXPECT_FALSE(find(u"", u"Quality"));
    EXPECT_FALSE(find(u"BATCH", u""));
}

TEST(SettingsKeysTest, MissingBrushKeysStandForTheirDefaultBrush)
{
    // The value is alpha, red, green, blue: FF D2 D2 FF is an opaque light blue. The 0 of the
    // second colour is fully transparent black.
    EXPECT_EQ(Farben::BrushBkDefault.colour1, Argb(0xFFD2D2FFu));
    EXPECT_EQ(Farben::BrushBkDefault.colour2, Argb(0u));
    EXPECT_EQ(Farben::BrushBkDefault.type, 6);

    EXPECT_EQ(VOLLBILD::BrushBkDefault.colour1, Argb(0xB0FFFFFFu));
    EXPECT_EQ(VOLLBILD::BrushBkDefault.colour2, Argb(0u));
    EXPECT_EQ(VOLLBILD::BrushBkDefault.type, 6);
    // Partly transparent white.
    EXPECT_EQ(VOLLBILD::BrushBkDefault.colour1.alpha(), 0xB0);
    // QColor::rgb() reports an alpha of FF whatever the colour's own alpha is, so the mask keeps
    // just the red, green and blue bytes.
    EXPECT_EQ(VOLLBILD::BrushBkDefault.colour1.toQColor().rgb() & 0xFFFFFFu, 0xFFFFFFu);

    const auto farben = find(u"Farben", u"BrushBk");
    const auto vollbild = find(u"VOLLBILD", u"BrushBk");
    ASSERT_TRUE(farben && vollbild);
    // The stored form is a text; empty means "missing", which the brush default replaces.
    EXPECT_TRUE(farben->isText());
    EXPECT_STREQ(farben->textDefault, "");
    // This compares addresses: the entry has to point at the constant of its own section, not at a
    // copy or at another brush with equal values.
    EXPECT_EQ(farben->brush, &Farben::BrushBkDefault);
    EXPECT_EQ(vollbild->brush, &VOLLBILD::BrushBkDefault);

    // Keys that are no brushes carry none.
    const auto font = find(u"VOLLBILD", u"Font");
    ASSERT_TRUE(font);
    // Code that follows the brush pointer has to allow for null.
    EXPECT_EQ(font->brush, nullptr);
}

TEST(SettingsKeysTest, LookupIgnoresCaseOfSectionAndKey)
{
    struct Case
    {
        const char16_t* section;
        const char16_t* key;
        const char* expectedSection;
        const char* expectedKey;
    };
// Expands a constant to its section and key, the last two fields of a row, so the expected
// spelling comes from the table's own constants and isn't typed a second time.
#define KEY_OF(constant) constant.section, constant.key
    const Case cases[] = {
        { u"diashow", u"uspeed", KEY_OF(DIASHOW::USpeed) },
        { u"DiaShow", u"USPEED", KEY_OF(DIASHOW::USpeed) },
        { u"Vollbild", u"CHECKFLAGS", KEY_OF(VOLLBILD::CHECKFLAGS) },
        { u"vollbild", u"brushbk", KEY_OF(VOLLBILD::BrushBk) },
        { u"FARBEN", u"BRUSHBK", KEY_OF(Farben::BrushBk) },
        { u"html", u"prefixoiginalbildjpg", KEY_OF(HTML::PrefixOiginalBildJpg) },
        { u"allgemein", u"MAXIMIZE", KEY_OF(Allgemein::Maximize) },
        { u"mru", u"FILE%D", KEY_OF(MRU::File) },
    };
#undef KEY_OF
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString::fromUtf16(c.section).toStdString() + " " + QString::fromUtf16(c.key).toStdString());
        const auto e = find(c.section, c.key);
        ASSERT_TRUE(e);
        // The entry carries the spelling of the table, not the one searched for: "uspeed" gives
        // back "USpeed".
        EXPECT_STREQ(e->section, c.expectedSection);
        EXPECT_STREQ(e->key, c.expectedKey);
    }
}

TEST(SettingsKeysTest, EveryTableEntryIsFoundWithItsOwnDefault)
{
    // With an empty table the loop below would run zero times and the test would pass.
    ASSERT_FALSE(entries().empty());
    for (const Entry& e : entries()) {
        const QString section = latin1(e.section);
        const QString key = latin1(e.key);
        SCOPED_TRACE((section + u'/' + key).toStdString());
        // Looks the entry up as spelled and in two opposite case mixes, for example MRU with
        // "file%d" and mru with "FILE%D". A pattern key has to be found by its own text as well as
        // by numbered names.
        for (const auto& [s, k] :
            { std::pair { section, key }, std::pair { section.toUpper(), key.toLower() },
                std::pair { section.toLower(), key.toUpper() } }) {
            const auto found = find(s, k);
            ASSERT_TRUE(found);
            // EXPECT_EQ on char pointers compares addresses, so section and key must be the very
            // strings of this entry. The text default is compared by content.
            EXPECT_EQ(found->section, e.section);
            EXPECT_EQ(found->key, e.key);
            EXPECT_EQ(found->type, e.type);
            EXPECT_EQ(found->intDefault, e.intDefault);
            EXPECT_STREQ(found->textDefault, e.textDefault);
            EXPECT_EQ(found->brush, e.brush);
        }
    }
}

TEST(SettingsKeysTest, NoSectionAndKeyPairIsListedTwice)
{
    QSet<QString> seen;
    for (const Entry& e : entries()) {
        // Lower case, because the lookup ignores case and couldn't tell two such entries apart.
        // The line break keeps pairs distinct: without it "ab" + "c" and "a" + "bc" would give the
        // same id.
        const QString id = (latin1(e.section) + u'\n' + latin1(e.key)).toLower();
        EXPECT_FALSE(seen.contains(id)) << e.section << "/" << e.key;
        seen.insert(id);
    }
}

TEST(SettingsKeysTest, NamesAreSafeInAnIniFile)
{
    const auto check = [](const char* name) {
        const QString s = latin1(name);
        EXPECT_FALSE(s.isEmpty());
        EXPECT_EQ(s, s.trimmed()) << name;
        for (const QChar c : s) {
            // Allows printable ASCII without the blank, so a name reads the same in ANSI and UTF-8
            // files.
            EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << name;
            // These characters have a meaning in the file: brackets enclose a section name, "="
            // ends a key and ";" starts a comment.
            EXPECT_FALSE(c == u'[' || c == u']' || c == u'=' || c == u';') << name;
        }
    };
    for (const Entry& e : entries()) {
        check(e.section);
        check(e.key);
        // An entry fills the default of its own type and leaves the other one neutral, so a reader
        // that picks the wrong field gets "" or 0.
        if (e.isInt())
            EXPECT_STREQ(e.textDefault, "");
        else
            EXPECT_EQ(e.intDefault, 0);
    }
}

TEST(SettingsKeysTest, NumberedKeysMatchTheirPatternOnly)
{
    struct Case
    {
        const char16_t* section;
        const char16_t* key;
        const char* expectedKey; // nullptr: not found
    };
    // At least one digit and nothing else may take the place of "%d", hence no match for File,
    // File1a, File-1 or "File 1". PathCount, WWW_Count and EX1 are plain keys and must be found as
    // themselves, not through a pattern.
    const Case cases[] = {
        { u"MRU", u"File%d", "File%d" },
        { u"MRU", u"File0", "File%d" },
        { u"MRU", u"file12", "File%d" },
        { u"MRU", u"File", nullptr },
        { u"MRU", u"File1a", nullptr },
        { u"MRU", u"File-1", nullptr },
        { u"MRU", u"File 1", nullptr },
        { u"FilmMRU", u"File7", "File%d" },
        { u"Sound", u"Path0", "Path%d" },
        { u"Sound", u"PathCount", "PathCount" },
        { u"HTML", u"WWW", "WWW" },
        { u"HTML", u"WWW3", "WWW%d" },
        { u"HTML", u"WWW_Count", "WWW_Count" },
        { u"HTML", u"WWW_Default", "WWW_Default" },
        { u"HTML", u"EX1", "EX1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString::fromUtf16(c.section).toStdString() + " " + QString::fromUtf16(c.key).toStdString());
        const auto e = find(c.section, c.key);
        if (!c.expectedKey) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_STREQ(e->key, c.expectedKey);
    }
    // MRU and FilmMRU share the pattern text, so the key alone doesn't show that the right section
    // was used.
    EXPECT_STREQ(find(u"FilmMRU", u"File7")->section, "FilmMRU");

    // No plain key of a section is shadowed by a pattern of the same section.
    for (const Entry& pattern : entries()) {
        if (!isPattern(pattern))
            continue;
        // Puts a number into each pattern, "WWW%d" becoming "WWW7", and expects the pattern back.
        // A plain key of that name in the same section would be a second candidate for the same
        // lookup.
        const QString numbered = latin1(pattern.key).replace(QLatin1String("%d"), QLatin1String("7"));
        const auto e = find(latin1(pattern.section), numbered);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->key, pattern.key);
    }
}

TEST(SettingsKeysTest, WindowPositionsComeAsFiveKeysWithTheMissingMarker)
{
    // The marker has to be a value no window has: 0 and negative coordinates are real positions
    // when a monitor lies left of or above the main one.
    EXPECT_EQ(MissingWindowPos, std::numeric_limits<qint32>::min());

    QSet<QString> windowSections;
    for (const Entry& e : entries()) {
        // A section counts as holding a window position once it has the key "x"; the loop below
        // then demands the other four keys as well.
        if (qstrcmp(e.key, "x") == 0)
            windowSections.insert(latin1(e.section));
    }
    // Naming three sections also makes sure that the set, and with it the loop below, isn't empty.
    EXPECT_TRUE(windowSections.contains(QStringLiteral("Allgemein")));
    EXPECT_TRUE(windowSections.contains(QStringLiteral("BildFenster")));
    EXPECT_TRUE(windowSections.contains(QStringLiteral("Archiv")));

    for (const QString& section : windowSections) {
        SCOPED_TRACE(section.toStdString());
        for (const char16_t* coordinate : { u"x", u"y", u"cx", u"cy" }) {
            const auto e = find(section, coordinate);
            ASSERT_TRUE(e);
            EXPECT_TRUE(e->isInt());
            EXPECT_EQ(e->intDefault, MissingWindowPos);
        }
        // Maximize is a switch, so when missing it means 0, not the marker.
        const auto maximize = find(section, u"Maximize");
        ASSERT_TRUE(maximize);
        EXPECT_EQ(maximize->intDefault, 0);
    }
}

// The defaults are signed 32-bit numbers, and the cast to quint32 brings back the bit pattern: -1
// becomes 0xFFFFFFFF, opaque white.
TEST(SettingsKeysTest, ColourDefaultsUseTheirStatedEncoding)
{
    // COLORREF keys.
    EXPECT_EQ(ColorRef(quint32(Farben::RandNormal.defaultValue)), ColorRef::fromRgb(0, 0, 255));
    // A COLORREF keeps red in its lowest byte and ARGB keeps blue there. Red is 0x000000FF here
    // but 0xFFFF0000 as ARGB, so reading a key in the wrong encoding swaps red and blue.
    EXPECT_EQ(ColorRef(quint32(Farben::RandAusgewaehlt.defaultValue)), ColorRef::fromRgb(255, 0, 0));
    EXPECT_EQ(ColorRef(quint32(Such_Farben::Color1.defaultValue)), ColorRef::fromRgb(255, 0, 0));
    EXPECT_EQ(ColorRef(quint32(Such_Farben::Color2.defaultValue)), ColorRef::fromRgb(128, 255, 128));

    // The registry upgrade turns the old COLORREF keys into opaque brushes; their defaults agree.
    EXPECT_EQ(toArgb(ColorRef(quint32(Farben::Vollbild.defaultValue))), Farben::VollbildBrushDefault.colour1);
    EXPECT_EQ(
        toArgb(ColorRef(quint32(Farben::Miniatur.defaultValue))), Farben::ThumbnailBrushDefault.colour1);
    EXPECT_EQ(toArgb(ColorRef(quint32(Farben::MiniaturSel.defaultValue))),
        Farben::ThumbnailSelBrushDefault.colour1);

    // An ARGB key stored as a signed number.
    EXPECT_EQ(Argb(quint32(Farbflaeche::BkColor.defaultValue)), Argb(0xFFFFFFFFu));
}

TEST(SettingsKeysTest, DefaultFieldOrderListsEveryFieldCodeAscending)
{
    QStringList codes;
    // Field codes are single bits, here 1 to 262144 (1 << 18), which makes 19 codes. A new code
    // needs a higher bound here along with the longer default text.
    for (int bit = 0; bit <= 18; ++bit)
        codes << QString::number(1 << bit);
    EXPECT_EQ(latin1(DefaultFieldOrder), codes.join(u','));
}

TEST(SettingsKeysTest, PictureTypesAreWalkedInTheirOrder)
{
    QStringList types;
    for (const char* t : BildTypen)
        types << latin1(t);
    // Comparing one joined text catches a changed order as well as a missing or an added type.
    EXPECT_EQ(types.join(u' '), QStringLiteral("BMP GIF ICO PNG TIF TIFF WMF EMF JPG JPEG"));
}
