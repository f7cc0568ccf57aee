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
        CodecCase { "polish", QStringLiteral("Łódź"),
            QByteArray("\xC5\x81\xC3\xB3"
                       "d\xC5\xBA") },
        CodecCase {
            "emoji", QStringLiteral("Sonne ☀ und 😀"), QByteArray("Sonne \xE2\x98\x80 und \xF0\x9F\x98\x80") },
        // Windows-1252 text whose bytes happen to be valid UTF-8 must not change on the
        // way back: it is stored as UTF-8.
        CodecCase { "mojibakeLookalike", QStringLiteral("Ã¤"), QByteArray("\xC3\x83\xC2\xA4") }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StoredText, ReadsWindowsBytesAsWindows1252)
{
    // Written by the Windows program: Windows-1252, never UTF-8.
    EXPECT_EQ(StoredText::decode(QByteArray("K\xF6ln \x96 Dom")), QStringLiteral("Köln – Dom"));
    // A lone lead byte or a truncated sequence is not UTF-8.
    EXPECT_EQ(StoredText::decode(QByteArray("\xC3")), QStringLiteral("Ã"));
    EXPECT_EQ(StoredText::decode(QByteArray("a\xE2\x82")), QStringLiteral("aâ‚"));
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
