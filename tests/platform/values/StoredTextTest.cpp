#include "platform/values/StoredText.h"

#include <gtest/gtest.h>

namespace {

struct CodecCase
{
    const char* name;
    QString text;
    QByteArray stored; // exact bytes on disk
};

void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredTextRoundTrip : public ::testing::TestWithParam<CodecCase>
{
};

TEST_P(StoredTextRoundTrip, WritesExactBytesAndReadsThemBack)
{
    const CodecCase& c = GetParam();
    EXPECT_EQ(StoredText::encode(c.text), c.stored);
    EXPECT_EQ(StoredText::decode(c.stored), c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredTextRoundTrip,
    ::testing::Values(CodecCase { "empty", QString(), QByteArray() },
        CodecCase { "ascii", QStringLiteral("Urlaub 2004"), QByteArray("Urlaub 2004") },
        CodecCase { "umlauts", QStringLiteral("Größe über Äpfel ß"),
            QByteArray("Gr\xF6\xDF"
                       "e \xFC"
                       "ber \xC4pfel \xDF") },
        CodecCase { "euroAndQuotes", QStringLiteral("€ „Zitat“ – Ende…"),
            QByteArray("\x80 \x84Zitat\x93 \x96 Ende\x85") },
        // Text Windows-1252 cannot hold is UTF-8 behind the mark.
        CodecCase { "polish", QStringLiteral("Łódź"),
            QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                       "d\xC5\xBA") },
        CodecCase { "emoji", QStringLiteral("Sonne ☀ und 😀"),
            QByteArray("\xEF\xBB\xBFSonne \xE2\x98\x80 und \xF0\x9F\x98\x80") },
        CodecCase { "greek", QStringLiteral("Ελλάδα"),
            QByteArray("\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1") },
        CodecCase { "cyrillic", QStringLiteral("Привет мир"),
            QByteArray("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                       "\xD0\xBC\xD0\xB8\xD1\x80") },
        CodecCase {
            "hebrew", QStringLiteral("שלום"), QByteArray("\xEF\xBB\xBF\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D") },
        // Windows-1252 text whose bytes happen to be valid two-byte UTF-8 of a Latin
        // letter stays Windows-1252: that is how the reader takes such bytes.
        CodecCase { "mojibakeLookalike", QStringLiteral("Ã¤"), QByteArray("\xC3\xA4") },
        // Windows-1252 text whose bytes would read as UTF-8 or as the mark is marked
        // UTF-8 instead, so it comes back unchanged.
        CodecCase { "greekLookalike", QStringLiteral("Î±Î²"),
            QByteArray("\xEF\xBB\xBF\xC3\x8E\xC2\xB1\xC3\x8E\xC2\xB2") },
        CodecCase {
            "euroLookalike", QStringLiteral("â‚¬"), QByteArray("\xEF\xBB\xBF\xC3\xA2\xE2\x80\x9A\xC2\xAC") },
        CodecCase {
            "undefinedByteLookalike", QStringLiteral("Ã\u0081"), QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\x81") },
        CodecCase { "markLookalike", QStringLiteral("ï»¿abc"),
            QByteArray("\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF"
                       "abc") },
        CodecCase { "leadingMarkCharacter", QStringLiteral("\uFEFFabc"),
            QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                       "abc") }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StoredText, ReadsWindowsBytesAsWindows1252)
{
    // Written by the Windows program: Windows-1252, never UTF-8.
    EXPECT_EQ(StoredText::decode(QByteArray("K\xF6ln \x96 Dom")), QStringLiteral("Köln – Dom"));
    // A lone lead byte or a truncated sequence is not UTF-8.
    EXPECT_EQ(StoredText::decode(QByteArray("\xC3")), QStringLiteral("Ã"));
    EXPECT_EQ(StoredText::decode(QByteArray("a\xE2\x82")), QStringLiteral("aâ‚"));
}

// Windows-written German whose bytes also form two-byte UTF-8: "ß" or an upper-case
// umlaut followed by a character Windows-1252 keeps in 0x80..0xBF.
TEST(StoredText, ReadsGermanWindowsTextThatLooksLikeUtf8AsWindows1252)
{
    const struct
    {
        QByteArray stored;
        QString text;
    } samples[] = {
        { QByteArray("Viel Spa\xDF\x85"), QStringLiteral("Viel Spaß…") },
        { QByteArray("Fu\xDF\x96Weg"), QStringLiteral("Fuß–Weg") },
        { QByteArray("Preis \xC4\x80"), QStringLiteral("Preis Ä€") },
    };
    for (const auto& s : samples) {
        EXPECT_EQ(StoredText::decode(s.stored), s.text) << s.stored.toHex().constData();
        EXPECT_EQ(StoredText::encode(s.text), s.stored) << s.stored.toHex().constData();
    }

    const QString leads = QStringLiteral("ßÄÖÜ");
    const QString follows = QStringLiteral("…–“²€\u00A0§°½");
    for (QChar lead : leads) {
        for (QChar follow : follows) {
            for (const QString& text :
                { QString(lead) + follow, QStringLiteral("Wort ") + lead + follow + QStringLiteral(" Ende"),
                    QString(lead) + follow + QStringLiteral("x") + lead + follow }) {
                const QByteArray windows = StoredText::toWindows1252(text);
                EXPECT_EQ(StoredText::decode(windows), text) << windows.toHex().constData();
                // Stays readable for the Windows program: written as Windows-1252.
                EXPECT_EQ(StoredText::encode(text), windows) << windows.toHex().constData();
            }
        }
    }
}

// UTF-8 without the mark, as other programs (and older versions of ours) wrote it.
TEST(StoredText, ReadsUnmarkedUtf8ThatWindows1252CannotMean)
{
    const struct
    {
        const char* why;
        QString text;
    } samples[] = {
        { "Greek letters in a row", QStringLiteral("Ελλάδα") },
        { "Cyrillic letters in a row", QStringLiteral("Привет") },
        { "Cyrillic words", QStringLiteral("Привет мир") },
        { "Hebrew letters in a row", QStringLiteral("שלום") },
        { "Hebrew with points", QStringLiteral("שָׁלוֹם") },
        { "Arabic letters in a row", QStringLiteral("مرحبا") },
        { "four-byte sequence", QStringLiteral("Sonne 😀") },
        { "three-byte sequence", QStringLiteral("Preis 5 €") },
        { "undefined byte 81", QStringLiteral("Łódź") },
        { "undefined byte 9D", QStringLiteral("ŝ") },
    };
    for (const auto& s : samples)
        EXPECT_EQ(StoredText::decode(s.text.toUtf8()), s.text) << s.why;
}

// The reading rule clause by clause, each clause from both sides: bytes the clause makes
// UTF-8 and the nearest bytes it leaves to Windows-1252. Whatever the bytes read as is
// written so that it reads the same again; what reads as Windows-1252 and fits it is written
// back as the very same bytes, so the Windows program still reads it.
TEST(StoredText, ReadingRuleFromBothSidesOfEachClause)
{
    enum Liest { Utf8, Windows };
    const struct
    {
        const char* clause;
        QByteArray stored;
        Liest liest;
        QString text;
    } cases[] = {
        { "mark before UTF-8", QByteArray("\xEF\xBB\xBF\xC3\xA4"), Utf8, QStringLiteral("ä") },
        { "same bytes without the mark", QByteArray("\xC3\xA4"), Windows, QStringLiteral("Ã¤") },
        { "no multi-byte sequence", QByteArray("Hafen 2004"), Windows, QStringLiteral("Hafen 2004") },
        { "not UTF-8 at all", QByteArray("K\xF6ln"), Windows, QStringLiteral("Köln") },
        // Bytes Windows-1252 leaves undefined.
        { "undefined byte 9D", QByteArray("\xC5\x9D"), Utf8, QStringLiteral("ŝ") },
        { "undefined byte 81", QByteArray("\xC5\x81"), Utf8, QStringLiteral("Ł") },
        { "undefined byte 8F in three bytes", QByteArray("\xE4\x8F\x80"), Utf8, QStringLiteral("\u43C0") },
        { "defined byte in its place", QByteArray("\xC5\x9C"), Windows, QStringLiteral("Åœ") },
        // Four-byte sequences.
        { "four-byte sequence", QByteArray("Sonne \xF0\x9F\x98\x80"), Utf8, QStringLiteral("Sonne 😀") },
        { "four-byte sequence cut short", QByteArray("Sonne \xF0\x9F\x98"), Windows,
            QStringLiteral("Sonne ðŸ˜") },
        // Three-byte sequences of punctuation and symbols (U+2000 to U+2BFF).
        { "en dash", QByteArray("A \xE2\x80\x93 B"), Utf8, QStringLiteral("A – B") },
        { "quotation mark", QByteArray("\xE2\x80\x9CZitat"), Utf8, QStringLiteral("“Zitat") },
        { "euro sign", QByteArray("5 \xE2\x82\xAC"), Utf8, QStringLiteral("5 €") },
        { "ellipsis", QByteArray("und so\xE2\x80\xA6"), Utf8, QStringLiteral("und so…") },
        { "first of the range", QByteArray("\xE2\x80\x80"), Utf8, QStringLiteral("\u2000") },
        { "last of the range", QByteArray("\xE2\xAF\xBF"), Utf8, QStringLiteral("\u2BFF") },
        { "just after the range", QByteArray("\xE2\xB0\x80"), Windows, QStringLiteral("â°€") },
        { "just before the range", QByteArray("\xE1\xBF\xBF"), Windows, QStringLiteral("á¿¿") },
        // One isolated letter of another script in three bytes.
        { "Café“–Bar",
            QByteArray("Caf\xE9\x93\x96"
                       "Bar"),
            Windows, QStringLiteral("Café“–Bar") },
        { "isolated CJK letter", QByteArray("\xE6\x97\xA5"), Windows, QStringLiteral("æ—¥") },
        { "two CJK letters in a row", QByteArray("\xE6\x97\xA5\xE6\x9C\xAC"), Utf8, QStringLiteral("日本") },
        { "kanji and kana in a row", QByteArray("\xE6\x97\xA5\xE3\x81\xAE"), Utf8, QStringLiteral("日の") },
        { "katakana in a row", QByteArray("\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9"), Utf8,
            QStringLiteral("カメラ") },
        { "two CJK letters apart", QByteArray("\xE6\x97\xA5 \xE6\x9C\xAC"), Windows,
            QStringLiteral("æ—¥ æœ¬") },
        // Runs of two-byte letters of one non-Latin script.
        { "two Greek letters", QByteArray("\xCE\xB1\xCE\xB2"), Utf8, QStringLiteral("αβ") },
        { "one Greek letter", QByteArray("\xCE\xB1"), Windows, QStringLiteral("Î±") },
        { "Greek letters apart", QByteArray("\xCE\xB1 \xCE\xB2"), Windows, QStringLiteral("Î± Î²") },
        { "Greek then Cyrillic", QByteArray("\xCE\xB1\xD0\xB1"), Windows, QStringLiteral("Î±Ð±") },
        { "two Cyrillic letters", QByteArray("\xD0\xB4\xD0\xB0"), Utf8, QStringLiteral("да") },
        { "Hebrew letter, point, letter", QByteArray("\xD7\xA9\xD6\xB8\xD7\x9C"), Utf8,
            QStringLiteral("שָל") },
        { "two Latin letters", QByteArray("\xC3\xA9\xC3\xA8"), Windows, QStringLiteral("Ã©Ã¨") },
        // German Windows text whose bytes form UTF-8 by chance.
        { "ß before …", QByteArray("Spa\xDF\x85"), Windows, QStringLiteral("Spaß…") },
        { "Ä before €", QByteArray("\xC4\x80"), Windows, QStringLiteral("Ä€") },
        { "Ü before ²", QByteArray("m\xDC\xB2"), Windows, QStringLiteral("mÜ²") },
        { "é before “–", QByteArray("\xE9\x93\x96"), Windows, QStringLiteral("é“–") },
        { "ä before ““", QByteArray("\xE4\x93\x93"), Windows, QStringLiteral("ä““") },
    };
    for (const auto& c : cases) {
        const QByteArray hex = c.stored.toHex(' ');
        const QString text = StoredText::decode(c.stored);
        EXPECT_EQ(text, c.text) << c.clause << ": " << hex.constData();
        EXPECT_EQ(StoredText::readsAsWindows1252(c.stored.constData(), c.stored.size()), c.liest == Windows)
            << c.clause;
        QString appended;
        StoredText::appendDecoded(appended, c.stored.constData(), c.stored.size());
        EXPECT_EQ(appended, c.text) << c.clause;
        const QByteArray written = StoredText::encode(c.text);
        EXPECT_EQ(StoredText::decode(written), c.text) << c.clause;
        if (c.liest == Windows && StoredText::fitsWindows1252(c.text)) {
            EXPECT_EQ(written, c.stored) << c.clause;
        }
    }
}

// "Café“–Bar" as the Windows program stored it: the exact bytes read back as the text and
// are written again unchanged.
TEST(StoredText, WindowsBytesThatFormOneChineseLetterStayWindows1252)
{
    const QByteArray stored = QByteArray::fromHex("43 61 66 E9 93 96 42 61 72");
    EXPECT_EQ(StoredText::decode(stored), QStringLiteral("Café“–Bar"));
    EXPECT_EQ(StoredText::encode(QStringLiteral("Café“–Bar")), stored);
}

// Metadata of cameras and other programs: UTF-8 whenever the bytes are valid UTF-8.
TEST(StoredText, MetadataReadsAsUtf8WheneverValid)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        { QByteArray(), QString() },
        { QByteArray("Canon"), QStringLiteral("Canon") },
        { QByteArray("Caf\xC3\xA9"), QStringLiteral("Café") },
        { QByteArray("Gr\xC3\xB6\xC3\x9F"
                     "e"),
            QStringLiteral("Größe") },
        { QByteArray("\xEF\xBB\xBF"
                     "Caf\xC3\xA9"),
            QStringLiteral("Café") },
        { QByteArray("\xE6\x97\xA5"), QStringLiteral("日") },
        // Not UTF-8: what older Windows programs wrote.
        { QByteArray("Caf\xE9"), QStringLiteral("Café") },
        { QByteArray("K\xF6ln \x96 Dom"), QStringLiteral("Köln – Dom") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredText::decodeMetadata(c.bytes), c.text) << c.bytes.toHex(' ').constData();
}

TEST(StoredText, MarkedBytesThatAreNotUtf8LoseNothing)
{
    // Damaged or foreign: the mark is followed by bytes that are not UTF-8. They read
    // as Windows-1252, mark included, and are written back as they were.
    const QByteArray stored("\xEF\xBB\xBFGr\xF6\xDF"
                            "e");
    const QString text = StoredText::decode(stored);
    EXPECT_EQ(text, QStringLiteral("ï»¿Größe"));
    EXPECT_EQ(StoredText::encode(text), stored);
    // The mark alone is an empty text.
    EXPECT_EQ(StoredText::decode(QByteArray("\xEF\xBB\xBF")), QString());
}

TEST(StoredText, AppendingDecodesAsDecodeDoes)
{
    const QByteArray faelle[] = {
        QByteArray(),
        QByteArray("Urlaub 2008"),
        QByteArray("Gr\xF6\xDF"
                   "e \x80 \x8D"), // Windows-1252, with an undefined byte
        QByteArray("Spa\xC3\x9F\xE2\x80\xA6"), // German bytes that happen to form UTF-8
        QByteArray("\xCE\xB1\xCE\xB2"), // Greek in UTF-8 without a mark
        QByteArray("\xEF\xBB\xBF\xE6\x97\xA5"), // marked UTF-8
        QByteArray("\xEF\xBB\xBFGr\xF6\xDF"
                   "e"), // a mark before bytes that are no UTF-8
        QByteArray("a\0b", 3),
    };
    for (const QByteArray& bytes : faelle) {
        QString text = QStringLiteral("vorher|");
        StoredText::appendDecoded(text, bytes.constData(), bytes.size());
        EXPECT_EQ(text, QStringLiteral("vorher|") + StoredText::decode(bytes)) << bytes.toHex().constData();
    }
    // Every single byte, appended one after the other.
    QString alle;
    QString einzeln;
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        StoredText::appendDecoded(alle, &c, 1);
        einzeln += StoredText::decode(&c, 1);
    }
    EXPECT_EQ(alle, einzeln);
}

TEST(StoredText, EveryStoredByteComesBackUnchanged)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(StoredText::encode(StoredText::decode(one)), one) << "byte " << b;
    }
}

TEST(StoredText, EveryTwoByteTextReadsTheSameAfterBeingWritten)
{
    // Whatever two bytes were stored, the text read from them is stored again so that
    // it reads the same.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char bytes[2] = { char(a), char(b) };
            const QString text = StoredText::decode(bytes, 2);
            ASSERT_EQ(StoredText::decode(StoredText::encode(text)), text) << a << " " << b;
        }
    }
}

TEST(StoredText, EveryByteRoundTripsThroughWindows1252)
{
    for (int b = 1; b < 256; ++b) {
        QByteArray one(1, char(b));
        QString text = StoredText::fromWindows1252(one.constData(), 1);
        EXPECT_EQ(StoredText::toWindows1252(text), one) << "byte " << b;
        EXPECT_TRUE(StoredText::fitsWindows1252(text)) << "byte " << b;
    }
}

TEST(StoredText, StrictUtf8Check)
{
    struct
    {
        QByteArray bytes;
        bool valid;
        bool multi;
    } cases[] = {
        { QByteArray("abc"), true, false },
        { QByteArray("\xC3\xA4"), true, true },
        { QByteArray("\xC0\xAF"), false, false }, // overlong "/"
        { QByteArray("\xE0\x80\xAF"), false, false }, // overlong, three bytes
        { QByteArray("\xED\xA0\x80"), false, false }, // surrogate
        { QByteArray("\xF4\x90\x80\x80"), false, false }, // above U+10FFFF
        { QByteArray("\xF0\x9F\x98\x80"), true, true },
    };
    for (const auto& c : cases) {
        bool multi = false;
        EXPECT_EQ(StoredText::isValidUtf8(c.bytes.constData(), c.bytes.size(), &multi), c.valid)
            << c.bytes.toHex().constData();
        if (c.valid) {
            EXPECT_EQ(multi, c.multi) << c.bytes.toHex().constData();
        }
    }
}

} // namespace
