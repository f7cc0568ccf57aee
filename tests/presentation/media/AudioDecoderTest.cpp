// The audio decoder on files the `ffmpeg` command line makes into a temporary folder once per
// run: a 1 kHz tone of two seconds as WAV (44100 Hz stereo, 16 and 8 bits; 22050 Hz mono) and as
// MP3, damaged copies, files of other kinds and names with a colon and umlauts. The decoded PCM
// is checked against the source's length and, by a Goertzel filter written here, for the tone.

#include "presentation/media/AudioDecoder.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kTonSekunden = 2.0;
constexpr double kTonHz = 1000.0;

using tonprobe::Ffmpeg;

/// The two-second 1 kHz tone at `nRate` into `ziel` with the encoder options `codec`.
bool Ton(const QString& ziel, int nRate, int nKanaele, const QStringList& codec)
{
    return Ffmpeg(
        QStringList { "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=1000:sample_rate=%1:duration=%2").arg(nRate).arg(kTonSekunden),
            "-ac", QString::number(nKanaele) }
        + codec + QStringList { ziel });
}

/// Power of `frequenz` in one channel of interleaved 16-bit PCM.
double Goertzel(const std::vector<qint16>& pcm, int nKanaele, int nKanal, int nRate, double frequenz)
{
    return tonprobe::Goertzel(pcm.data(), qsizetype(pcm.size()), nKanaele, nKanal, nRate, frequenz);
}

double Dezibel(double p, double bezug)
{
    return 10.0 * std::log10(p / std::max(bezug, 1e-30));
}

struct Gelesen
{
    std::vector<qint16> pcm;
    qint64 nLetztes = 1; ///< what the last `lesen` returned (0 end, -1 broken)
};

/// Reads the decoder to its end in calls of `nHappen` bytes.
Gelesen AllesLesen(AudioDecoder& dec, qint64 nHappen = 8192)
{
    Gelesen g;
    std::vector<char> puffer(static_cast<size_t>(nHappen));
    for (int nRunde = 0; nRunde < 1000000; ++nRunde) {
        const qint64 n = dec.lesen(puffer.data(), nHappen);
        if (n <= 0) {
            g.nLetztes = n;
            break;
        }
        EXPECT_EQ(n % dec.ausgabe().blockAlign(), 0) << "lesen hands out whole blocks only";
        const size_t nAlt = g.pcm.size();
        g.pcm.resize(nAlt + static_cast<size_t>(n) / 2);
        std::memcpy(g.pcm.data() + nAlt, puffer.data(), static_cast<size_t>(n));
    }
    return g;
}

AudioDecoder::Ausgabe Format(int nRate, int nKanaele)
{
    AudioDecoder::Ausgabe a;
    a.nSampleRate = nRate;
    a.nKanaele = nKanaele;
    return a;
}

class AudioDecoderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_ordner = std::make_unique<TempTree>();
        TempTree& t = *s_ordner;
        const QStringList pcm16 { "-c:a", "pcm_s16le" };
        ASSERT_TRUE(Ton(t.file("ton.wav"), 44100, 2, pcm16));
        ASSERT_TRUE(Ton(t.file("ton.mp3"), 44100, 2, { "-c:a", "libmp3lame", "-b:a", "128k" }));
        ASSERT_TRUE(Ton(t.file("mono22050.wav"), 22050, 1, pcm16));
        ASSERT_TRUE(Ton(t.file("ton8bit.wav"), 44100, 2, { "-c:a", "pcm_u8" }));
        // An MP3 with a cover picture: a second stream whose decoder is not for sound.
        QImage cover(64, 64, QImage::Format_RGB32);
        cover.fill(Qt::red);
        ASSERT_TRUE(cover.save(t.file("cover.png")));
        ASSERT_TRUE(Ffmpeg({ "-i", t.file("ton.mp3"), "-i", t.file("cover.png"), "-map", "0", "-map", "1",
            "-c", "copy", "-id3v2_version", "3", "-disposition:v", "attached_pic", t.file("cover.mp3") }));
        // Neither tags nor the encoder's header: the length only from the bit rate, the encoder's
        // delay and padding not known (up to two frames more samples).
        ASSERT_TRUE(Ton(t.file("roh.mp3"), 44100, 2,
            { "-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0" }));
        ASSERT_TRUE(Ton(t.file("ton.ogg"), 44100, 2, { "-c:a", "libvorbis" }));
        ASSERT_TRUE(Ton(t.file("ton.flac"), 44100, 2, { "-c:a", "flac" }));
        // Other kinds under the names of allowed ones: refused by their content.
        ASSERT_TRUE(QFile::copy(t.file("ton.flac"), t.file("flac.wav")));
        ASSERT_TRUE(QFile::copy(t.file("ton.ogg"), t.file("ogg.mp3")));
        const QByteArray mp3 = TempTree::read(t.file("ton.mp3"));
        const QByteArray wav = TempTree::read(t.file("ton.wav"));
        ASSERT_GT(mp3.size(), 20000);
        t.write(QStringLiteral("x.mp3"), QByteArray("Dies ist keine Musik, nur Text.\n").repeated(200));
        t.write(QStringLiteral("leer.wav"));
        // Cut within a frame, a little past the middle.
        t.write(QStringLiteral("kurz.mp3"), mp3.left(mp3.size() * 6 / 10 + 77));
        t.write(QStringLiteral("kurz.wav"), wav.left(wav.size() / 2 + 3));
        t.write(QStringLiteral("nur-kopf.wav"), wav.left(wav.indexOf("data") + 8));
        // A damaged stretch in the middle, as a bad sector leaves it.
        QByteArray loch = mp3;
        std::memset(loch.data() + loch.size() / 2, 0x55, 3000);
        t.write(QStringLiteral("loch.mp3"), loch);
        t.mkdir(QStringLiteral("ordner.wav"));
        ASSERT_TRUE(QFile::copy(t.file("ton.wav"), t.file(QStringLiteral("Grüße: Ärger.wav"))));
        ASSERT_TRUE(QFile::copy(t.file("ton.mp3"), t.file(QStringLiteral("Überfahrt:öde.mp3"))));
    }
    static void TearDownTestSuite() { s_ordner.reset(); }

    static QString Datei(const QString& name) { return s_ordner->file(name); }

    static std::unique_ptr<TempTree> s_ordner;
};

std::unique_ptr<TempTree> AudioDecoderTest::s_ordner;

// Every file that plays: the samples decoded, their rate and channels, the tone in each channel.
TEST_F(AudioDecoderTest, DecodesTheToneAtTheAskedFormat)
{
    struct Fall
    {
        const char* datei;
        int nRate, nKanaele;
        int nToleranz; ///< samples the length may differ from the source's (at the output rate)
    };
    const Fall faelle[] = {
        { "ton.wav", 44100, 2, 0 },
        { "ton.mp3", 44100, 2, 0 },
        { "ton8bit.wav", 44100, 2, 0 },
        { "cover.mp3", 44100, 2, 0 },
        { "roh.mp3", 44100, 2, 2304 },
        { "mono22050.wav", 44100, 2, 2 },
        { "mono22050.wav", 22050, 1, 0 },
        { "ton.wav", 48000, 1, 2 },
        { "ton.mp3", 22050, 1, 64 },
        { "Grüße: Ärger.wav", 44100, 2, 0 },
        { "Überfahrt:öde.mp3", 44100, 2, 64 },
    };
    AudioDecoder dec; // one decoder for all: opening a file closes the one before
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.datei) + " at " + std::to_string(f.nRate) + " Hz, "
            + std::to_string(f.nKanaele) + " channels");
        QString fehler;
        ASSERT_TRUE(dec.oeffnen(Datei(QString::fromUtf8(f.datei)), Format(f.nRate, f.nKanaele), &fehler))
            << fehler.toStdString();
        EXPECT_TRUE(dec.istOffen());
        EXPECT_EQ(dec.ausgabe().nSampleRate, f.nRate);
        EXPECT_EQ(dec.ausgabe().nKanaele, f.nKanaele);
        EXPECT_NEAR(static_cast<double>(dec.dauerMs()), kTonSekunden * 1000, 60);
        EXPECT_EQ(dec.positionMs(), 0);

        const Gelesen g = AllesLesen(dec);
        EXPECT_EQ(g.nLetztes, 0);
        const qint64 nSamples = static_cast<qint64>(g.pcm.size()) / f.nKanaele;
        EXPECT_NEAR(static_cast<double>(nSamples), kTonSekunden * f.nRate, f.nToleranz);
        EXPECT_EQ(dec.positionMs(), nSamples * 1000 / f.nRate);

        for (int k = 0; k < f.nKanaele; ++k) {
            const double ton = Goertzel(g.pcm, f.nKanaele, k, f.nRate, kTonHz);
            EXPECT_GE(Dezibel(ton, Goertzel(g.pcm, f.nKanaele, k, f.nRate, 500)), 20.0) << "channel " << k;
            EXPECT_GE(Dezibel(ton, Goertzel(g.pcm, f.nKanaele, k, f.nRate, 2000)), 20.0) << "channel " << k;
        }
        if (f.nKanaele == 2) { // the source's channels are equal, and so are ours
            size_t nUngleich = 0;
            for (size_t i = 0; i + 1 < g.pcm.size(); i += 2)
                nUngleich += std::abs(g.pcm[i] - g.pcm[i + 1]) > 1;
            EXPECT_EQ(nUngleich, 0u);
        }
        EXPECT_EQ(dec.lesen(nullptr, 4096), 0) << "after the end only 0 until zumAnfang";
    }
}

TEST_F(AudioDecoderTest, RefusesWhatIsNoLocalWavOrMp3WithAReason)
{
    struct Fall
    {
        QString pfad;
        const char* grund; ///< a word the reason must hold
    };
    const Fall faelle[] = {
        { Datei("fehlt.wav"), "no such file" },
        { Datei("ordner.wav"), "folder" },
        { Datei("ton.ogg"), "not opened" },
        { Datei("ton.flac"), "not opened" },
        { Datei("flac.wav"), "" },
        { Datei("ogg.mp3"), "" },
        { Datei("x.mp3"), "" },
        { Datei("leer.wav"), "" },
        { Datei("nur-kopf.wav"), "no decodable sound" },
        { QStringLiteral("http://localhost/ton.mp3"), "absolute path" },
        { QStringLiteral("file:") + Datei("ton.wav"), "absolute path" },
        { QStringLiteral("ton.wav"), "absolute path" },
        { QStringLiteral("/dev/zero"), "regular file" },
    };
    AudioDecoder dec;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        // An open file before: a refused one leaves the decoder closed, not on the old file.
        ASSERT_TRUE(dec.oeffnen(Datei("ton.wav"), AudioDecoder::Ausgabe()));
        QString fehler;
        EXPECT_FALSE(dec.oeffnen(f.pfad, AudioDecoder::Ausgabe(), &fehler));
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_TRUE(fehler.contains(QLatin1String(f.grund))) << fehler.toStdString();
        EXPECT_FALSE(dec.istOffen());
        EXPECT_EQ(dec.dauerMs(), -1);
        char puffer[64];
        EXPECT_EQ(dec.lesen(puffer, sizeof puffer), 0);
        EXPECT_FALSE(dec.zumAnfang());
    }
}

TEST_F(AudioDecoderTest, RefusesAnOutputFormatItCannotWrite)
{
    const AudioDecoder::Ausgabe faelle[]
        = { Format(44100, 0), Format(44100, 3), Format(0, 2), Format(-44100, 1) };
    AudioDecoder dec;
    for (const AudioDecoder::Ausgabe& a : faelle) {
        SCOPED_TRACE(std::to_string(a.nSampleRate) + " Hz, " + std::to_string(a.nKanaele) + " channels");
        QString fehler;
        EXPECT_FALSE(dec.oeffnen(Datei("ton.wav"), a, &fehler));
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_EQ(dec.positionMs(), 0);
    }
}

// Damaged files end early, by 0 or -1 and never a crash, and then stay ended until zumAnfang.
TEST_F(AudioDecoderTest, ADamagedFileEndsAndStaysEnded)
{
    struct Fall
    {
        const char* datei;
        double anteilMin, anteilMax; ///< share of the full tone decoded
    };
    const Fall faelle[] = {
        { "kurz.mp3", 0.5, 0.7 },
        { "kurz.wav", 0.45, 0.55 },
        { "loch.mp3", 0.8, 1.01 },
    };
    AudioDecoder dec;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        QString fehler;
        ASSERT_TRUE(dec.oeffnen(Datei(f.datei), AudioDecoder::Ausgabe(), &fehler)) << fehler.toStdString();
        const Gelesen g = AllesLesen(dec);
        EXPECT_TRUE(g.nLetztes == 0 || g.nLetztes == -1) << g.nLetztes;
        const double anteil = static_cast<double>(g.pcm.size()) / 2 / (kTonSekunden * 44100);
        EXPECT_GE(anteil, f.anteilMin);
        EXPECT_LE(anteil, f.anteilMax);
        char puffer[4096];
        EXPECT_EQ(dec.lesen(puffer, sizeof puffer), 0);
        EXPECT_EQ(dec.lesen(puffer, sizeof puffer), 0);
        ASSERT_TRUE(dec.zumAnfang());
        EXPECT_EQ(AllesLesen(dec).pcm, g.pcm) << "a second pass gives the same PCM";
    }
}

// zumAnfang starts over with the very first bytes, in the middle of the file and after its end.
TEST_F(AudioDecoderTest, ZumAnfangGivesTheSameFirstBytesAgain)
{
    for (const char* datei : { "ton.wav", "ton.mp3", "mono22050.wav" }) {
        SCOPED_TRACE(datei);
        AudioDecoder dec;
        ASSERT_TRUE(dec.oeffnen(Datei(datei), AudioDecoder::Ausgabe()));
        std::vector<char> erste(65536), nochmal(65536), rest(40000);
        ASSERT_EQ(dec.lesen(erste.data(), 65536), 65536);
        ASSERT_EQ(dec.lesen(rest.data(), 40000), 40000);
        EXPECT_EQ(dec.positionMs(), (65536 + 40000) / 4 * 1000 / 44100);

        ASSERT_TRUE(dec.zumAnfang());
        EXPECT_EQ(dec.positionMs(), 0);
        ASSERT_EQ(dec.lesen(nochmal.data(), 65536), 65536);
        EXPECT_EQ(nochmal, erste) << "in the middle";

        const Gelesen g = AllesLesen(dec);
        EXPECT_EQ(g.nLetztes, 0);
        ASSERT_TRUE(dec.zumAnfang());
        ASSERT_EQ(dec.lesen(nochmal.data(), 65536), 65536);
        EXPECT_EQ(nochmal, erste) << "after the end";
    }
}

TEST_F(AudioDecoderTest, LesenHandsOutWholeBlocksOnly)
{
    struct Fall
    {
        int nKanaele;
        qint64 nMax, nErwartet;
    };
    const Fall faelle[] = {
        { 2, 3, 0 }, // less than one block: nothing, and the file goes on
        { 2, 1, 0 },
        { 1, 1, 0 },
        { 2, 4099, 4096 },
        { 1, 4099, 4098 },
        { 2, 4, 4 },
        { 1, 2, 2 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.nKanaele) + " channels, " + std::to_string(f.nMax) + " bytes");
        AudioDecoder dec;
        ASSERT_TRUE(dec.oeffnen(Datei("ton.wav"), Format(44100, f.nKanaele)));
        std::vector<char> puffer(static_cast<size_t>(f.nMax) + 16, '\x7f');
        EXPECT_EQ(dec.lesen(puffer.data(), f.nMax), f.nErwartet);
        for (size_t i = static_cast<size_t>(f.nErwartet); i < puffer.size(); ++i)
            ASSERT_EQ(puffer[i], '\x7f') << "written past the handed-out bytes at " << i;
        const Gelesen g = AllesLesen(dec);
        EXPECT_EQ(static_cast<qint64>(g.pcm.size()) * 2 + f.nErwartet,
            static_cast<qint64>(kTonSekunden * 44100) * 2 * f.nKanaele)
            << "the whole file still follows";
    }
}

} // namespace
