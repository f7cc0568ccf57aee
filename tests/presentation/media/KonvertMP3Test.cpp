// WAV into MP3: WAV files made here (a 1 kHz tone, chunk layouts by hand), the MP3 read back by
// ffprobe and decoded by the ffmpeg command line. The result codes of refused files, the chunk
// walk (a LIST chunk before "fmt ", a chunk after the samples), 8-bit samples, the empty file,
// the temporary file that keeps an older MP3 whole, and the progress texts.

#include "presentation/media/KonvertMP3.h"
#include "platform/files/WaveFile.h"
#include "tests/presentation/media/TonProbe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <cmath>
#include <numbers>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct WavBau
{
    int nRate = 44100;
    int nKanaele = 2;
    int nBits = 16;
    double dSekunden = 1.0;
    int nTag = 1;
    bool bFmt = true;
    bool bListVorFmt = false;
    bool bNachDaten = false;
};

QByteArray le32(quint32 n)
{
    QByteArray b(4, '\0');
    qToLittleEndian(n, b.data());
    return b;
}

QByteArray chunk(const char* id, const QByteArray& inhalt)
{
    QByteArray b = QByteArray(id, 4) + le32(quint32(inhalt.size())) + inhalt;
    if (inhalt.size() & 1)
        b.append('\0');
    return b;
}

/// A 1 kHz tone of amplitude 0.5 in every channel, laid out as `w` says.
QByteArray wavDatei(const WavBau& w)
{
    const WaveFile::Format format { w.nRate, w.nKanaele, w.nBits };
    const int nSamples = int(std::lround(w.dSekunden * w.nRate));
    QByteArray daten;
    daten.reserve(nSamples * format.blockAlign());
    for (int i = 0; i < nSamples; ++i) {
        const double d = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / w.nRate);
        for (int k = 0; k < w.nKanaele; ++k) {
            if (w.nBits == 8) {
                daten.append(char(quint8(std::lround(128 + 127 * d))));
            } else {
                const qint16 n = qint16(std::lround(32767 * d));
                daten.append(char(n & 0xff));
                daten.append(char((n >> 8) & 0xff));
            }
        }
    }
    // The format chunk as the common header writes it, with the tag the case wants.
    QByteArray fmt = WaveFile::header(format, 0).mid(20, 16);
    fmt[0] = char(w.nTag & 0xff);
    fmt[1] = char(w.nTag >> 8);
    QByteArray inhalt = "WAVE";
    if (w.bListVorFmt)
        inhalt += chunk("LIST", QByteArray("INFOISFT") + le32(9) + QByteArray("Korvinax\0\0", 10));
    if (w.bFmt)
        inhalt += chunk("fmt ", fmt);
    inhalt += chunk("data", daten);
    if (w.bNachDaten)
        inhalt += chunk("junk", QByteArray(301, '\x7f'));
    return "RIFF" + le32(quint32(inhalt.size())) + inhalt;
}

bool schreiben(const QString& strPfad, const QByteArray& bytes)
{
    QFile f(strPfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray lesen(const QString& strPfad)
{
    QFile f(strPfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// ffprobe's "key=value" lines of the first audio stream and the format.
QMap<QString, QString> probe(const QString& strPfad)
{
    QProcess p;
    p.start(u"ffprobe"_s,
        { u"-v"_s, u"error"_s, u"-select_streams"_s, u"a:0"_s, u"-show_entries"_s,
            u"stream=codec_name,sample_rate,channels,bit_rate:format=format_name,duration"_s, u"-of"_s,
            u"default=noprint_wrappers=1"_s, strPfad });
    p.waitForFinished(30000);
    QMap<QString, QString> werte;
    for (const QString& zeile :
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype n = zeile.indexOf(u'=');
        if (n > 0)
            werte[zeile.left(n)] = zeile.mid(n + 1).trimmed();
    }
    return werte;
}

int konvert(const QString& strWav, const QString& strMp3, QStringList* pTexte = nullptr)
{
    CKonvertMP3::KONVERT_AUFTRAG a;
    a.strWav = strWav;
    a.strMp3 = strMp3;
    if (pTexte)
        a.fortschritt
            = [](const QString& strText, void* pUser) { static_cast<QStringList*>(pUser)->append(strText); };
    a.pUser = pTexte;
    a.nResult = -99;
    const int n = CKonvertMP3::Konvert(&a);
    EXPECT_EQ(a.nResult, n) << "the result is also written into the request";
    return n;
}

/// No file of the target's folder but the ones named.
QStringList dateien(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(KonvertMP3, FormatsTheEncoderTakesAndRefuses)
{
    struct Fall
    {
        const char* name;
        WavBau w;
        int nErwartet;
    };
    const Fall faelle[] = {
        { "44.1 kHz stereo", { .dSekunden = 2.0 }, 0 },
        { "32 kHz", { .nRate = 32000 }, 0 },
        { "48 kHz mono", { .nRate = 48000, .nKanaele = 1 }, 0 },
        { "22050 Hz", { .nRate = 22050 }, 6 },
        { "ADPCM", { .nTag = 2 }, 5 },
        { "no fmt chunk", { .bFmt = false }, 4 },
        { "12-bit samples", { .nBits = 12 }, 5 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        const QString strWav = dir.filePath(u"ton.wav"_s);
        ASSERT_TRUE(schreiben(strWav, wavDatei(f.w)));
        const QString strMp3 = dir.filePath(u"ton.mp3"_s);
        EXPECT_EQ(konvert(strWav, strMp3), f.nErwartet);
        if (f.nErwartet != 0) {
            EXPECT_EQ(dateien(dir), QStringList { u"ton.wav"_s }) << "a refused file leaves nothing behind";
            continue;
        }
        const QMap<QString, QString> p = probe(strMp3);
        EXPECT_EQ(p.value(u"format_name"_s), u"mp3"_s);
        EXPECT_EQ(p.value(u"codec_name"_s), u"mp3"_s);
        EXPECT_EQ(p.value(u"sample_rate"_s).toInt(), f.w.nRate);
        EXPECT_EQ(p.value(u"channels"_s).toInt(), f.w.nKanaele);
        EXPECT_EQ(p.value(u"bit_rate"_s).toInt(), 128000);
        // The info tag carries the encoder's delay and padding: the length is the WAV file's.
        EXPECT_NEAR(p.value(u"duration"_s).toDouble(), f.w.dSekunden, 0.05)
            << p.value(u"duration"_s).toStdString();
    }
}

TEST(KonvertMP3, OnlyTheSamplesOfTheDataChunkAreEncoded)
{
    QTemporaryDir dir;
    const QString strGlatt = dir.filePath(u"glatt.wav"_s);
    ASSERT_TRUE(schreiben(strGlatt, wavDatei({})));
    ASSERT_EQ(konvert(strGlatt, dir.filePath(u"glatt.mp3"_s)), 0);
    const QByteArray glatt = lesen(dir.filePath(u"glatt.mp3"_s));
    ASSERT_FALSE(glatt.isEmpty());
    // A LIST chunk before the format, a chunk after the samples: the same samples, so the same
    // bytes of MP3 (the encoder is deterministic; the info tag's checksums included).
    const struct
    {
        const char* name;
        WavBau w;
    } faelle[]
        = { { "LIST before fmt", { .bListVorFmt = true } }, { "chunk after data", { .bNachDaten = true } },
              { "both", { .bListVorFmt = true, .bNachDaten = true } } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString strWav = dir.filePath(u"anders.wav"_s);
        ASSERT_TRUE(schreiben(strWav, wavDatei(f.w)));
        ASSERT_EQ(konvert(strWav, dir.filePath(u"anders.mp3"_s)), 0);
        EXPECT_TRUE(lesen(dir.filePath(u"anders.mp3"_s)) == glatt);
    }
}

TEST(KonvertMP3, EightBitMonoKeepsItsTone)
{
    QTemporaryDir dir;
    const QString strWav = dir.filePath(u"acht.wav"_s);
    ASSERT_TRUE(schreiben(strWav, wavDatei({ .nKanaele = 1, .nBits = 8 })));
    const QString strMp3 = dir.filePath(u"acht.mp3"_s);
    ASSERT_EQ(konvert(strWav, strMp3), 0);
    EXPECT_EQ(probe(strMp3).value(u"channels"_s), u"1"_s);
    const QString strZurueck = dir.filePath(u"zurueck.raw"_s);
    ASSERT_TRUE(tonprobe::Ffmpeg({ u"-i"_s, strMp3, u"-f"_s, u"s16le"_s, u"-ac"_s, u"1"_s, strZurueck }));
    const QByteArray pcm = lesen(strZurueck);
    ASSERT_GT(pcm.size(), 44100); // at least half a second
    const auto* p = reinterpret_cast<const qint16*>(pcm.constData());
    const double d1000 = tonprobe::Goertzel(p, pcm.size() / 2, 1, 0, 44100, 1000);
    const double d5000 = tonprobe::Goertzel(p, pcm.size() / 2, 1, 0, 44100, 5000);
    // 30 dB: a thousandfold power. Bytes taken as 16-bit samples give noise all over instead.
    EXPECT_GE(d1000, 1000 * d5000) << d1000 << " " << d5000;
    EXPECT_GT(d1000, 1e15) << "the tone is loud (half of full scale)";
}

TEST(KonvertMP3, AHeaderWithoutSamplesGivesOnlyTheEncodersLastBytes)
{
    QTemporaryDir dir;
    const QString strWav = dir.filePath(u"leer.wav"_s);
    const QByteArray kopf = WaveFile::header({}, 0);
    ASSERT_EQ(kopf.size(), 44);
    ASSERT_TRUE(schreiben(strWav, kopf));
    const QString strMp3 = dir.filePath(u"leer.mp3"_s);
    QStringList texte;
    ASSERT_EQ(konvert(strWav, strMp3, &texte), 0);
    // A frame of 128 kbit/s at 44.1 kHz has 417 or 418 bytes: the info frame and what the
    // flush gives, no samples' worth.
    const qint64 nGroesse = QFileInfo(strMp3).size();
    EXPECT_GT(nGroesse, 0);
    EXPECT_LE(nGroesse, 3 * 418);
    EXPECT_EQ(texte, QStringList { u"100.00%"_s });
}

TEST(KonvertMP3, ProgressEndsAtAHundredAndNeverRunsBackwards)
{
    QTemporaryDir dir;
    const QString strWav = dir.filePath(u"lang.wav"_s);
    ASSERT_TRUE(schreiben(strWav, wavDatei({ .dSekunden = 20.0 })));
    QStringList texte;
    ASSERT_EQ(konvert(strWav, dir.filePath(u"lang.mp3"_s), &texte), 0);
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_EQ(texte.last(), u"100.00%"_s);
    double dVorher = -1;
    for (const QString& t : texte) {
        ASSERT_TRUE(t.endsWith(u'%')) << t.toStdString();
        const double d = t.chopped(1).toDouble();
        EXPECT_GE(d, dVorher);
        dVorher = d;
    }
}

TEST(KonvertMP3, AFailedConversionLeavesTheOldFileAndNoOtherFile)
{
    QTemporaryDir dir;
    const QString strMp3 = dir.filePath(u"alt.mp3"_s);
    ASSERT_TRUE(schreiben(strMp3, "altes MP3"));
    const QString strWav = dir.filePath(u"schlecht.wav"_s);
    ASSERT_TRUE(schreiben(strWav, wavDatei({ .nRate = 22050 })));
    EXPECT_EQ(konvert(strWav, strMp3), 6);
    EXPECT_EQ(lesen(strMp3), QByteArray("altes MP3"));
    EXPECT_EQ(dateien(dir), (QStringList { u"alt.mp3"_s, u"schlecht.wav"_s }));
    // A good one replaces it.
    ASSERT_TRUE(schreiben(strWav, wavDatei({})));
    EXPECT_EQ(konvert(strWav, strMp3), 0);
    EXPECT_EQ(probe(strMp3).value(u"codec_name"_s), u"mp3"_s);
    EXPECT_EQ(dateien(dir), (QStringList { u"alt.mp3"_s, u"schlecht.wav"_s }));

    // No WAV file, a target whose folder is a file, a folder without write bit: code 2, no file.
    EXPECT_EQ(konvert(dir.filePath(u"fehlt.wav"_s), dir.filePath(u"neu.mp3"_s)), 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"neu.mp3"_s)));
    EXPECT_EQ(konvert(strWav, dir.filePath(u"schlecht.wav/neu.mp3"_s)), 2);
    if (::geteuid() != 0) { // the superuser writes into any folder
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"gesperrt"_s));
        QFile::setPermissions(dir.filePath(u"gesperrt"_s), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(konvert(strWav, dir.filePath(u"gesperrt/neu.mp3"_s)), 2);
        EXPECT_TRUE(QDir(dir.filePath(u"gesperrt"_s)).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile::setPermissions(
            dir.filePath(u"gesperrt"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(KonvertMP3, AStopRequestEndsWithoutAFile)
{
    QTemporaryDir dir;
    const QString strWav = dir.filePath(u"ton.wav"_s);
    ASSERT_TRUE(schreiben(strWav, wavDatei({})));
    std::stop_source quelle;
    quelle.request_stop();
    CKonvertMP3::KONVERT_AUFTRAG a;
    a.strWav = strWav;
    a.strMp3 = dir.filePath(u"ton.mp3"_s);
    a.stop = quelle.get_token();
    EXPECT_EQ(CKonvertMP3::Konvert(&a), CKonvertMP3::KONVERT_ABGEBROCHEN);
    EXPECT_EQ(dateien(dir), QStringList { u"ton.wav"_s });
}

} // namespace
