// WAVE files: the exact header bytes the recorder writes, what the reader takes from files
// of other programs, and how it refuses damaged ones.

#include "platform/files/WaveFile.h"

#include <gtest/gtest.h>

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

QByteArray le16(quint16 v)
{
    return le32(v).left(2);
}

QByteArray chunk(const char* id, const QByteArray& inhalt)
{
    QByteArray b = QByteArray(id, 4) + le32(quint32(inhalt.size())) + inhalt;
    if (inhalt.size() % 2)
        b.append('\0');
    return b;
}

QByteArray fmt(quint16 tag, quint16 kanaele, quint32 rate, quint16 block, quint16 bits, int extra = 0)
{
    return chunk("fmt ",
        le16(tag) + le16(kanaele) + le32(rate) + le32(rate * block) + le16(block) + le16(bits)
            + QByteArray(extra, 'x'));
}

QByteArray riff(const QByteArray& chunks, int nGroesseDazu = 0)
{
    return "RIFF" + le32(quint32(4 + chunks.size() + nGroesseDazu)) + "WAVE" + chunks;
}

// The header of a recording in the default format: every field as written byte by byte.
TEST(WaveFile, HeaderBytes)
{
    const QByteArray erwartet = QByteArray("RIFF") + le32(36 + 1000) + "WAVE" + "fmt " + le32(16) + le16(1)
        + le16(2) + le32(44100) + le32(176400) + le16(4) + le16(16) + "data" + le32(1000);
    EXPECT_EQ(WaveFile::header({}, 1000), erwartet);
    EXPECT_EQ(WaveFile::header({ 8000, 1, 8 }, 0).mid(24, 12), le32(8000) + le32(8000) + le16(1) + le16(8));
    // A file may claim an absurd rate; bytes per second then no longer fit 32 bits and are
    // written as the largest value instead of wrapping round.
    const WaveFile::Format riesig { 1835445316, 2, 16 };
    EXPECT_EQ(riesig.bytesProSekunde(), 4 * qint64(1835445316));
    EXPECT_EQ(WaveFile::header(riesig, 0).mid(28, 4), le32(0xffffffff));
}

TEST(WaveFile, ReadsWhatOthersWrite)
{
    struct Fall
    {
        const char* name;
        QByteArray bytes;
        WaveFile::Format format;
        qsizetype nStart;
        qsizetype nBytes;
    };
    const QByteArray daten(100, 'd');
    const Fall faelle[] = {
        { "own header", WaveFile::header({}, 100) + daten, {}, 44, 100 },
        // A longer format chunk, an odd-sized chunk with its pad byte before the data.
        { "extras", riff(fmt(1, 1, 22050, 2, 16, 2) + chunk("LIST", "abc") + chunk("data", daten)),
            { 22050, 1, 16 }, 12 + 26 + 12 + 8, 100 },
        // A recording cut short: the sizes claim more than there is; whole blocks only.
        { "cut short", riff(fmt(1, 2, 44100, 4, 16) + chunk("data", daten).left(8 + 99), 1000), {}, 44, 96 },
        // Trailing bytes after the RIFF size are not read.
        { "trailing", riff(fmt(1, 2, 48000, 6, 24) + chunk("data", daten)) + "junkjunk", { 48000, 2, 24 }, 44,
            96 },
    };
    for (const Fall& f : faelle) {
        WaveFile::Inhalt inhalt;
        QString fehler;
        ASSERT_TRUE(WaveFile::lesen(f.bytes, inhalt, &fehler)) << f.name << " " << fehler.toStdString();
        EXPECT_EQ(inhalt.format.nSampleRate, f.format.nSampleRate) << f.name;
        EXPECT_EQ(inhalt.format.nKanaele, f.format.nKanaele) << f.name;
        EXPECT_EQ(inhalt.format.nBits, f.format.nBits) << f.name;
        EXPECT_EQ(inhalt.nDatenStart, f.nStart) << f.name;
        EXPECT_EQ(inhalt.nDatenBytes, f.nBytes) << f.name;
    }
}

TEST(WaveFile, RefusesDamagedFiles)
{
    const QByteArray daten(16, 'd');
    const QByteArray gut = fmt(1, 2, 44100, 4, 16);
    const QByteArray faelle[] = {
        QByteArray(),
        QByteArray("RIFF"),
        "RIFX" + WaveFile::header({}, 16).mid(4) + daten,
        riff(chunk("data", daten)), // no format before the data
        riff(gut), // no data
        riff(fmt(3, 2, 44100, 8, 32) + chunk("data", daten)), // float
        riff(fmt(1, 0, 44100, 0, 16) + chunk("data", daten)),
        riff(fmt(1, 2, 0, 4, 16) + chunk("data", daten)),
        riff(fmt(1, 2, 44100, 4, 12) + chunk("data", daten)),
        riff(fmt(1, 2, 44100, 3, 16) + chunk("data", daten)), // block align does not fit
        riff(chunk("fmt ", QByteArray(14, '\1')) + chunk("data", daten)),
        riff(gut.left(20)), // format chunk cut
        riff(chunk("LIST", "abc").left(8) + le32(0xffffffff)), // chunk size beyond the end
        "RIFF" + le32(0xffffffff) + "WAVE" + "LIST" + le32(0xfffffff0),
    };
    for (const QByteArray& bytes : faelle) {
        WaveFile::Inhalt inhalt;
        inhalt.nDatenStart = 7;
        QString fehler;
        EXPECT_FALSE(WaveFile::lesen(bytes, inhalt, &fehler)) << bytes.toHex().toStdString();
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_EQ(inhalt.nDatenStart, 7);
    }
}

} // namespace
