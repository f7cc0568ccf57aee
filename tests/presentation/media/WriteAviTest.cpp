// The film writer on pictures the tests paint and WAV files the ffmpeg command line makes, into a
// temporary folder. What it writes is read back by a RIFF walker of this file (the headers, the
// chunks of the frame list in order, idx1) and by ffprobe / ffmpeg; the sound is checked for its
// tone by the Goertzel filter of the sound tests.

#include "presentation/media/WriteAvi.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// An AVI file as our own walker sees it.
struct AviGelesen
{
    struct Strom
    {
        QByteArray strh;
        QByteArray strf;
        quint32 strhU32(int nOffset) const { return qFromLittleEndian<quint32>(strh.constData() + nOffset); }
        qint32 strfI32(int nOffset) const { return qFromLittleEndian<qint32>(strf.constData() + nOffset); }
        quint16 strfU16(int nOffset) const { return qFromLittleEndian<quint16>(strf.constData() + nOffset); }
    };
    struct Chunk
    {
        QByteArray id;
        qint64 nDaten = 0; ///< offset of its data in the file
        quint32 nGroesse = 0;
    };
    struct Index
    {
        QByteArray id;
        quint32 nFlags = 0;
        quint32 nGroesse = 0;
    };

    bool bOk = false;
    QByteArray bytes;
    quint32 nAvihFrames = 0;
    std::vector<Strom> stroeme;
    std::vector<Chunk> movi;
    std::vector<Index> idx1;

    /// The chunks of stream `nStrom` ("00dc"/"00db" or "01wb"), in file order.
    std::vector<Chunk> chunks(const char* id) const
    {
        std::vector<Chunk> r;
        for (const Chunk& c : movi)
            if (c.id == id)
                r.push_back(c);
        return r;
    }
    QByteArray daten(const Chunk& c) const { return bytes.mid(c.nDaten, c.nGroesse); }
};

void AviWalk(AviGelesen& avi, qint64 nVon, qint64 nBis, const QByteArray& liste)
{
    const char* p = avi.bytes.constData();
    qint64 nPos = nVon;
    while (nPos + 8 <= nBis) {
        const QByteArray id(p + nPos, 4);
        const quint32 nGroesse = qFromLittleEndian<quint32>(p + nPos + 4);
        const qint64 nDaten = nPos + 8;
        if (nDaten + nGroesse > nBis)
            return;
        if (id == "LIST" && nGroesse >= 4) {
            const QByteArray typ(p + nDaten, 4);
            if (typ == "strl")
                avi.stroeme.emplace_back();
            AviWalk(avi, nDaten + 4, nDaten + nGroesse, typ);
        } else if (liste == "movi") {
            avi.movi.push_back({ id, nDaten, nGroesse });
        } else if (id == "avih" && nGroesse >= 20) {
            avi.nAvihFrames = qFromLittleEndian<quint32>(p + nDaten + 16);
        } else if (id == "strh" && !avi.stroeme.empty()) {
            avi.stroeme.back().strh = avi.bytes.mid(nDaten, nGroesse);
        } else if (id == "strf" && !avi.stroeme.empty()) {
            avi.stroeme.back().strf = avi.bytes.mid(nDaten, nGroesse);
        } else if (id == "idx1") {
            for (qint64 i = nDaten; i + 16 <= nDaten + nGroesse; i += 16)
                avi.idx1.push_back({ QByteArray(p + i, 4), qFromLittleEndian<quint32>(p + i + 4),
                    qFromLittleEndian<quint32>(p + i + 12) });
        }
        nPos = nDaten + nGroesse + (nGroesse & 1);
    }
}

AviGelesen LiesAvi(const QString& pfad)
{
    AviGelesen avi;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return avi;
    avi.bytes = f.readAll();
    if (avi.bytes.size() < 12 || !avi.bytes.startsWith("RIFF") || avi.bytes.mid(8, 4) != "AVI ")
        return avi;
    AviWalk(avi, 12, avi.bytes.size(), "RIFF");
    avi.bOk = avi.nAvihFrames > 0 && !avi.stroeme.empty();
    return avi;
}

/// The sample numbers of the non-empty video chunks (the chunk's place in the stream).
std::vector<qint64> VolleSamples(const AviGelesen& avi)
{
    std::vector<qint64> r;
    qint64 n = 0;
    for (const AviGelesen::Chunk& c : avi.movi) {
        if (c.id != "00dc" && c.id != "00db")
            continue;
        if (c.nGroesse > 0)
            r.push_back(n);
        ++n;
    }
    return r;
}

QString Prozess(const QString& programm, const QStringList& args, QByteArray* pAus = nullptr)
{
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"fehlgeschlagen: "_s + QString::fromLocal8Bit(p.readAllStandardError());
    const QByteArray aus = p.readAllStandardOutput();
    if (pAus)
        *pAus = aus;
    return QString::fromLocal8Bit(aus).trimmed();
}

/// ffprobe's answer for the first video stream, one "key=value" per line.
QString FfprobeVideo(const QString& pfad)
{
    return Prozess(u"ffprobe"_s,
        { "-v", "error", "-select_streams", "v:0", "-show_entries",
            "stream=codec_name,nb_frames,r_frame_rate:format=duration", "-of", "default=noprint_wrappers=1",
            pfad });
}

/// The colour in the middle of the film's frame at `dSekunden`, as ffmpeg decodes it.
QColor FarbeBei(const QString& pfad, double dSekunden, QSize groesse)
{
    QByteArray rgb;
    const QString fehler = Prozess(u"ffmpeg"_s,
        { "-nostdin", "-v", "error", "-ss", QString::number(dSekunden), "-i", pfad, "-frames:v", "1", "-f",
            "rawvideo", "-pix_fmt", "rgb24", "-" },
        &rgb);
    const qsizetype i = (qsizetype(groesse.height() / 2) * groesse.width() + groesse.width() / 2) * 3;
    if (rgb.size() != qsizetype(groesse.width()) * groesse.height() * 3) {
        ADD_FAILURE() << "ffmpeg: " << fehler.toStdString();
        return QColor();
    }
    return QColor(uchar(rgb[i]), uchar(rgb[i + 1]), uchar(rgb[i + 2]));
}

/// What ffmpeg complains of while it decodes every stream of the film (empty: nothing).
QString Dekodierfehler(const QString& pfad)
{
    QProcess p;
    p.start(u"ffmpeg"_s, { "-nostdin", "-v", "warning", "-i", pfad, "-f", "null", "-" });
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"ffmpeg failed: "_s + QString::fromLocal8Bit(p.readAllStandardError());
    // A plain PCM format block names no channel layout; ffmpeg says which one it takes. Its Motion
    // JPEG decoder says "EOI missing" once at the end of every film, its own ones too.
    QStringList zeilen = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    zeilen.removeIf([](const QString& z) {
        return z.startsWith(u"Guessed Channel Layout"_s) || z.endsWith(u"EOI missing, emulating"_s);
    });
    return zeilen.join(u'\n');
}

QImage Flaeche(QSize groesse, QColor farbe)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

/// Ten well apart colours for ten pictures.
QColor Farbe(int i)
{
    return QColor::fromHsv((i * 36) % 360, 200, 60 + (i % 3) * 80);
}

/// A WAV file whose "fmt " chunk is `fmt`, followed by `nDaten` zero bytes of samples.
QByteArray WavMitFmt(const QByteArray& fmt, quint32 nDaten)
{
    QByteArray b = "RIFF" + QByteArray(4, 0) + "WAVE" + "fmt " + QByteArray(4, 0) + fmt + "data"
        + QByteArray(4, 0) + QByteArray(qsizetype(nDaten), 0);
    qToLittleEndian<quint32>(quint32(b.size() - 8), b.data() + 4);
    qToLittleEndian<quint32>(quint32(fmt.size()), b.data() + 16);
    qToLittleEndian<quint32>(nDaten, b.data() + 24 + fmt.size());
    return b;
}

// What the fake options dialog answers, and how often it was asked.
struct FakeFrage
{
    static inline int nGefragt = 0;
    static inline bool bOk = true;
    static inline AviOptionen antwort;
    static bool Frage(QWidget*, AviOptionen& optionen)
    {
        ++nGefragt;
        if (bOk)
            optionen = antwort;
        return bOk;
    }
};

class WriteAviTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        FakeFrage::nGefragt = 0;
        FakeFrage::bOk = true;
        FakeFrage::antwort = AviOptionen();
        CWriteAvi::SetOptionenFrage(&FakeFrage::Frage);
    }
    void TearDown() override
    {
        CWriteAvi::SetOptionenFrage(nullptr);
        CoreServicesFixture::TearDown();
    }

    /// The names in the temporary folder (the spool and half-written films show here).
    QStringList Dateien() const { return QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden); }

    QStringList Kaesten() const
    {
        QStringList r;
        for (const auto& box : m_feedback.shown)
            r.append(box.second);
        return r;
    }

    /// Ten pictures of 1000 ms in distinct colours, the last flagged, at 25 per second.
    bool ZehnBilder(CWriteAvi& avi, const QString& pfad, QSize groesse = QSize(64, 48))
    {
        if (!avi.CreateFilm(pfad, Flaeche(groesse, Farbe(0)), 1000, false))
            return false;
        for (int i = 1; i < 10; ++i)
            if (!avi.AddBild(Flaeche(groesse, Farbe(i)), 1000, i == 9))
                return false;
        return true;
    }

    /// A sine tone WAV of `dSekunden` made by ffmpeg.
    QString Ton(
        const QString& name, int nRate, int nKanaele, double dSekunden, const QString& codec = u"pcm_s16le"_s)
    {
        const QString pfad = m_tmp.file(name);
        tonprobe::Ffmpeg({ "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=1000:sample_rate=%1:duration=%2").arg(nRate).arg(dSekunden), "-ac",
            QString::number(nKanaele), "-c:a", codec, pfad });
        return pfad;
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
};

// Where the pictures land in the stream: a picture of n samples is written at its first, second
// and last sample, the last picture once more after its time; every written sample is a key frame.
TEST_F(WriteAviTest, SampleTableOfPicturesAndTimes)
{
    struct Fall
    {
        const char* name;
        int nFps;
        std::vector<int> zeiten; ///< ms per picture; the last one is flagged
        std::vector<qint64> voll; ///< samples with a frame
        qint64 nLaenge;
        int nFilmLaenge;
    };
    std::vector<qint64> zehn;
    for (qint64 s = 0; s < 250; s += 25)
        zehn.insert(zehn.end(), { s, s + 1, s + 24 });
    zehn.push_back(250);
    const std::vector<Fall> faelle = {
        { "5000 ms, then 40 ms", 25, { 5000, 40 }, { 0, 1, 124, 125, 126 }, 127, 5080 },
        { "30 ms and 80 ms", 25, { 30, 80, 40 }, { 0, 1, 3, 4 }, 5, 200 },
        { "ten of 1000 ms", 25, std::vector<int>(10, 1000), zehn, 251, 10040 },
        { "two of 100 ms at 30 per second", 30, { 100, 100 }, { 0, 1, 2, 3, 4, 5, 6 }, 7, 233 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = m_tmp.file(u"tabelle.avi"_s);
        CWriteAvi avi;
        avi.Init(nullptr, f.nFps, true);
        ASSERT_TRUE(avi.CreateFilm(pfad, Flaeche(QSize(16, 8), Farbe(0)), f.zeiten[0], false));
        for (size_t i = 1; i < f.zeiten.size(); ++i)
            ASSERT_TRUE(
                avi.AddBild(Flaeche(QSize(16, 8), Farbe(int(i))), f.zeiten[i], i + 1 == f.zeiten.size()));
        EXPECT_EQ(avi.m_nSamples, f.nLaenge);
        EXPECT_EQ(avi.m_nFilmLaenge, f.nFilmLaenge);
        EXPECT_EQ(avi.m_nBytes, int(f.voll.size()) * 16 * 3 * 8);
        avi.Close();

        const AviGelesen a = LiesAvi(pfad);
        ASSERT_TRUE(a.bOk);
        EXPECT_EQ(VolleSamples(a), f.voll);
        EXPECT_EQ(a.nAvihFrames, quint32(f.nLaenge));
        EXPECT_EQ(a.stroeme[0].strhU32(32), quint32(f.nLaenge)) << "strh length";
        EXPECT_EQ(a.stroeme[0].strhU32(20), 1u) << "scale";
        EXPECT_EQ(a.stroeme[0].strhU32(24), quint32(f.nFps)) << "rate";
        size_t nVoll = 0;
        size_t nLeer = 0;
        for (const AviGelesen::Index& e : a.idx1) {
            if (e.id != "00db" && e.id != "00dc")
                continue;
            if (e.nGroesse > 0) {
                ++nVoll;
                EXPECT_EQ(e.nFlags & 0x10, 0x10u) << "every written sample is a key frame";
            } else {
                ++nLeer;
            }
        }
        EXPECT_EQ(nVoll, f.voll.size());
        EXPECT_EQ(nLeer, size_t(f.nLaenge) - f.voll.size());
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << Kaesten().join(u'\n').toStdString();
}

// A picture so long that frames per second times its time passes 32 bits still gets its samples,
// and the muxer's limit of 60,000 empty chunks between two frames is kept by extra key frames.
TEST_F(WriteAviTest, VeryLongPictureGetsKeyFramesWithinTheMuxersGap)
{
    const QString pfad = m_tmp.file(u"lang.avi"_s);
    CWriteAvi avi;
    avi.Init(nullptr, 1000, true);
    const int nZeit = 2147484; // 1000 × this passes 2^31
    const qint64 n = 2147484;
    ASSERT_TRUE(avi.CreateFilm(pfad, Flaeche(QSize(4, 4), Qt::red), nZeit, false));
    EXPECT_EQ(avi.m_nPosition, n);
    ASSERT_TRUE(avi.AddBild(Flaeche(QSize(4, 4), Qt::blue), 1, true));
    EXPECT_EQ(avi.m_nSamples, n + 2);
    avi.Close();
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << Kaesten().join(u'\n').toStdString();

    const AviGelesen a = LiesAvi(pfad);
    ASSERT_TRUE(a.bOk);
    EXPECT_EQ(a.stroeme[0].strhU32(32), quint32(n + 2));
    const std::vector<qint64> voll = VolleSamples(a);
    ASSERT_GE(voll.size(), 4u);
    EXPECT_EQ(voll[0], 0);
    EXPECT_EQ(voll[1], 1);
    EXPECT_EQ(voll[voll.size() - 3], n - 1);
    EXPECT_EQ(voll[voll.size() - 2], n);
    EXPECT_EQ(voll.back(), n + 1);
    for (size_t i = 1; i < voll.size(); ++i)
        EXPECT_LE(voll[i] - voll[i - 1] - 1, 60000) << "empty chunks before sample " << voll[i];
    // Not more frames than the gaps need.
    EXPECT_LE(voll.size(), size_t(n / 60000 + 6));
}

// Full pictures: 24-bit bottom-up rows padded to four bytes, stated as such in the header.
TEST_F(WriteAviTest, UncompressedFramesAreBottomUpPaddedRows)
{
    const QString pfad = m_tmp.file(u"roh.avi"_s);
    const QSize groesse(5, 4); // rows of 15 bytes padded to 16
    QImage bild(groesse, QImage::Format_RGB32);
    QPainter p(&bild);
    p.fillRect(0, 0, 5, 2, Qt::red);
    p.fillRect(0, 2, 5, 2, Qt::blue);
    p.end();
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    ASSERT_TRUE(avi.CreateFilm(pfad, bild, 40, false));
    ASSERT_TRUE(avi.AddBild(bild, 40, true));
    avi.Close();

    const AviGelesen a = LiesAvi(pfad);
    ASSERT_TRUE(a.bOk);
    const AviGelesen::Strom& v = a.stroeme[0];
    EXPECT_EQ(v.strh.left(4), "vids");
    ASSERT_GE(v.strf.size(), 40);
    EXPECT_EQ(v.strfI32(0), 40) << "biSize";
    EXPECT_EQ(v.strfI32(4), 5) << "biWidth";
    EXPECT_EQ(v.strfI32(8), 4) << "biHeight: positive, bottom-up";
    EXPECT_EQ(v.strfU16(12), 1) << "biPlanes";
    EXPECT_EQ(v.strfU16(14), 24) << "biBitCount";
    EXPECT_EQ(v.strfI32(16), 0) << "biCompression BI_RGB";
    EXPECT_EQ(v.strfI32(20), 4 * ((24 * 5 + 31) / 32 * 4)) << "biSizeImage";
    auto chunks = a.chunks("00db");
    if (chunks.empty())
        chunks = a.chunks("00dc");
    ASSERT_FALSE(chunks.empty());
    const QByteArray erstes = a.daten(chunks[0]);
    ASSERT_EQ(erstes.size(), 64);
    EXPECT_EQ(erstes.left(3), QByteArray("\xFF\x00\x00", 3)) << "the bottom row (blue) comes first";
    EXPECT_EQ(erstes.mid(48, 3), QByteArray("\x00\x00\xFF", 3)) << "the top row (red) comes last";
    EXPECT_EQ(erstes.mid(15, 1), QByteArray(1, '\0')) << "the padding byte";
    // Outside readers agree.
    EXPECT_EQ(FarbeBei(pfad, 0, groesse), QColor(Qt::blue)) << "middle row 2 is blue";
}

// Each compression gives a film that ffprobe names and ffmpeg decodes: 251 samples at 25 per
// second, 10.04 s, the second picture shown at 1.2 s.
TEST_F(WriteAviTest, EachCompressionPlaysInOutsideReaders)
{
    struct Fall
    {
        int nKomprimierer;
        const char* codec;
        int nToleranz;
    };
    const Fall faelle[] = {
        { AviOptionen::VOLLBILDER, "rawvideo", 0 },
        { AviOptionen::MOTION_JPEG, "mjpeg", 4 },
        { AviOptionen::MPEG4, "mpeg4", 4 },
    };
    const QSize groesse(64, 48);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.codec);
        const QString pfad = m_tmp.file(QString::fromLatin1(f.codec) + u".avi"_s);
        CWriteAvi avi;
        avi.Init(nullptr, 25, true);
        FakeFrage::antwort = AviOptionen { f.nKomprimierer, 75 };
        ASSERT_TRUE(ZehnBilder(avi, pfad, groesse));
        avi.Close();
        EXPECT_TRUE(m_feedback.shown.isEmpty()) << Kaesten().join(u'\n').toStdString();

        const QString probe = FfprobeVideo(pfad);
        EXPECT_TRUE(probe.contains(u"codec_name="_s + QString::fromLatin1(f.codec))) << probe.toStdString();
        EXPECT_TRUE(probe.contains(u"nb_frames=251"_s)) << probe.toStdString();
        EXPECT_TRUE(probe.contains(u"r_frame_rate=25/1"_s)) << probe.toStdString();
        EXPECT_TRUE(probe.contains(u"duration=10.04"_s)) << probe.toStdString();
        const QString fehler = Dekodierfehler(pfad);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        const QColor soll = Farbe(1).toRgb();
        const QColor ist = FarbeBei(pfad, 1.2, groesse);
        EXPECT_LE(std::abs(ist.red() - soll.red()), f.nToleranz) << ist.name().toStdString();
        EXPECT_LE(std::abs(ist.green() - soll.green()), f.nToleranz) << ist.name().toStdString();
        EXPECT_LE(std::abs(ist.blue() - soll.blue()), f.nToleranz) << ist.name().toStdString();

        const AviGelesen a = LiesAvi(pfad);
        ASSERT_TRUE(a.bOk);
        for (const AviGelesen::Index& e : a.idx1)
            if (e.nGroesse > 0) {
                EXPECT_EQ(e.nFlags & 0x10, 0x10u);
            }
        EXPECT_EQ(VolleSamples(a).size(), 31u);
    }
}

// The sound track: cut to the film's 10040 ms or kept whole; a second file in another rate is
// converted to the first one's, not copied raw.
TEST_F(WriteAviTest, SoundTrackCutAppendedAndConverted)
{
    const QString fuenfzehn = Ton(u"15s.wav"_s, 44100, 2, 15);
    struct Fall
    {
        bool bKuerzen;
        int nSamples;
        bool bGekuerzt;
    };
    for (const Fall& f : { Fall { true, 442764, true }, Fall { false, 661500, false } }) {
        SCOPED_TRACE(f.bKuerzen ? "cut" : "whole");
        const QString pfad = m_tmp.file(u"ton.avi"_s);
        CWriteAvi avi;
        avi.Init(nullptr, 25, f.bKuerzen);
        ASSERT_TRUE(ZehnBilder(avi, pfad));
        bool bGekuerzt = false;
        ASSERT_TRUE(avi.AddAudio(fuenfzehn, &bGekuerzt));
        EXPECT_EQ(avi.m_nFilmSamples, 442764);
        EXPECT_EQ(avi.m_nAudioPosition, f.nSamples);
        EXPECT_EQ(bGekuerzt, f.bGekuerzt);
        avi.Close();
        EXPECT_EQ(avi.m_nAudioPosition, 0);

        const AviGelesen a = LiesAvi(pfad);
        ASSERT_TRUE(a.bOk);
        ASSERT_EQ(a.stroeme.size(), 2u);
        EXPECT_EQ(a.stroeme[1].strh.left(4), "auds");
        EXPECT_EQ(a.stroeme[1].strhU32(32), quint32(f.nSamples)) << "strh length";
        qint64 nBytes = 0;
        for (const auto& c : a.chunks("01wb"))
            nBytes += c.nGroesse;
        EXPECT_EQ(nBytes, qint64(f.nSamples) * 4);
        const QString probe = Prozess(u"ffprobe"_s,
            { "-v", "error", "-select_streams", "a:0", "-show_entries",
                "stream=codec_name,sample_rate,channels", "-of", "default=noprint_wrappers=1", pfad });
        EXPECT_TRUE(probe.contains(u"codec_name=pcm_s16le"_s) && probe.contains(u"sample_rate=44100"_s)
            && probe.contains(u"channels=2"_s))
            << probe.toStdString();
        const QString fehler = Dekodierfehler(pfad);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << Kaesten().join(u'\n').toStdString();

    // 2 s at 44.1 kHz stereo, then 3 s at 48 kHz mono in 8 bits: 88200 + 132300 samples, and the
    // second file's 1 kHz tone is still 1 kHz (copied raw it would play at another speed).
    const QString pfad = m_tmp.file(u"zwei.avi"_s);
    CWriteAvi avi;
    avi.Init(nullptr, 25, false);
    ASSERT_TRUE(ZehnBilder(avi, pfad));
    bool bGekuerzt = false;
    ASSERT_TRUE(avi.AddAudio(Ton(u"a.wav"_s, 44100, 2, 2), &bGekuerzt));
    ASSERT_TRUE(avi.AddAudio(Ton(u"b.wav"_s, 48000, 1, 3, u"pcm_u8"_s), &bGekuerzt));
    EXPECT_FALSE(bGekuerzt);
    EXPECT_EQ(avi.m_nAudioPosition, 88200 + 132300);
    avi.Close();
    const AviGelesen a = LiesAvi(pfad);
    ASSERT_TRUE(a.bOk);
    QByteArray pcm;
    for (const auto& c : a.chunks("01wb"))
        pcm += a.daten(c);
    ASSERT_EQ(pcm.size(), (88200 + 132300) * 4);
    const auto* werte = reinterpret_cast<const qint16*>(pcm.constData()) + 88200 * 2;
    const qsizetype nWerte = 132300 * 2;
    for (int nKanal = 0; nKanal < 2; ++nKanal) {
        const double dRichtig = tonprobe::Goertzel(werte, nWerte, 2, nKanal, 44100, 1000.0);
        const double dRoh = tonprobe::Goertzel(werte, nWerte, 2, nKanal, 44100, 1000.0 * 44100 / 48000);
        EXPECT_GT(dRichtig, 100 * dRoh) << "channel " << nKanal;
        EXPECT_GT(dRichtig, 1e12) << "the tone is there";
    }
}

// What cannot go into the sound track is refused with a box and leaves the track as it was.
TEST_F(WriteAviTest, UnsupportedSoundIsRefused)
{
    // WAVE_FORMAT_EXTENSIBLE: 40 bytes of format.
    QByteArray ext(40, '\0');
    qToLittleEndian<quint16>(0xFFFE, ext.data());
    qToLittleEndian<quint16>(2, ext.data() + 2);
    qToLittleEndian<quint32>(44100, ext.data() + 4);
    qToLittleEndian<quint32>(44100 * 4, ext.data() + 8);
    qToLittleEndian<quint16>(4, ext.data() + 12);
    qToLittleEndian<quint16>(16, ext.data() + 14);
    qToLittleEndian<quint16>(22, ext.data() + 16);
    const QString extensible = m_tmp.write(u"ext.wav"_s, WavMitFmt(ext, 4000));
    const QString adpcm = Ton(u"adpcm.wav"_s, 22050, 1, 1, u"adpcm_ima_wav"_s); // 20-byte format
    const QString keinWav = m_tmp.write(u"kein.wav"_s, "ID3 something else entirely");

    struct Fall
    {
        QString datei;
        QString kasten;
    };
    const Fall faelle[] = {
        { extensible, u"Nicht unterstütztes Audioformat"_s },
        { adpcm, u"Nicht unterstütztes Audioformat"_s },
        { keinWav, u"Fehler beim Bilden des Filmes: AVIERR_NODATA (8)"_s },
        { m_tmp.file(u"fehlt.wav"_s), u"Fehler beim Bilden des Filmes: AVIERR_FILEOPEN (7)"_s },
    };
    const QString pfad = m_tmp.file(u"abgelehnt.avi"_s);
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    ASSERT_TRUE(ZehnBilder(avi, pfad));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        m_feedback.shown.clear();
        bool bGekuerzt = false;
        EXPECT_FALSE(avi.AddAudio(f.datei, &bGekuerzt));
        EXPECT_EQ(Kaesten(), QStringList { f.kasten });
        EXPECT_EQ(m_feedback.shown.value(0).first, int(CRueckmeldung::ART_FEHLER));
        EXPECT_EQ(avi.m_nAudioPosition, 0);
    }
    avi.Close();
    const AviGelesen a = LiesAvi(pfad);
    ASSERT_TRUE(a.bOk);
    EXPECT_EQ(a.stroeme.size(), 1u) << "no sound track";
}

TEST_F(WriteAviTest, GetAudioInfoReadsTheFormatBlock)
{
    struct Fall
    {
        QString datei;
        quint16 tag, kanaele;
        quint32 rate;
        quint16 align, bits, cbSize;
    };
    const Fall faelle[] = {
        { Ton(u"m8.wav"_s, 22050, 1, 0.2, u"pcm_u8"_s), 1, 1, 22050, 1, 8, 0 },
        { Ton(u"m16.wav"_s, 22050, 1, 0.2), 1, 1, 22050, 2, 16, 0 },
        { Ton(u"s8.wav"_s, 44100, 2, 0.2, u"pcm_u8"_s), 1, 2, 44100, 2, 8, 0 },
        { Ton(u"s16.wav"_s, 44100, 2, 0.2), 1, 2, 44100, 4, 16, 0 },
        { Ton(u"ima.wav"_s, 22050, 1, 0.2, u"adpcm_ima_wav"_s), 0x11, 1, 22050, 1024, 4, 2 },
        { Ton(u"ms.wav"_s, 22050, 2, 0.2, u"adpcm_ms"_s), 2, 2, 22050, 1024, 4, 32 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        WaveFormatBlock b;
        ASSERT_TRUE(CWriteAvi::GetAudioInfo(f.datei, &b));
        EXPECT_EQ(b.wFormatTag, f.tag);
        EXPECT_EQ(b.nChannels, f.kanaele);
        EXPECT_EQ(b.nSamplesPerSec, f.rate);
        EXPECT_EQ(b.nBlockAlign, f.align);
        EXPECT_EQ(b.wBitsPerSample, f.bits);
        EXPECT_EQ(b.cbSize, f.cbSize);
        if (f.tag != 1) { // ADPCM: the samples per block follow
            EXPECT_GT(b.wZusatz, 0);
        }
    }
    WaveFormatBlock b;
    EXPECT_FALSE(CWriteAvi::GetAudioInfo(m_tmp.write(u"x.wav"_s, "RIFF\4\0\0\0AVI "), &b));
    EXPECT_FALSE(CWriteAvi::GetAudioInfo(m_tmp.file(u"fehlt.wav"_s), &b));
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// The compression options: kept across Close, freed by Init and by a CreateFilm that asks anew
// (whose choice serves that film only); cancelling the dialog makes nothing and says nothing.
TEST_F(WriteAviTest, OptionsLifetimeAndCancel)
{
    const QString pfad = m_tmp.file(u"o.avi"_s);
    const QImage bild = Flaeche(QSize(8, 8), Qt::green);
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    FakeFrage::antwort = AviOptionen { AviOptionen::MOTION_JPEG, 40 };
    ASSERT_TRUE(avi.CreateFilm(pfad, bild, 40, false));
    avi.Close();
    EXPECT_EQ(FakeFrage::nGefragt, 1);
    EXPECT_TRUE(avi.HatOptionen());
    EXPECT_EQ(avi.Optionen(), FakeFrage::antwort);
    ASSERT_TRUE(avi.CreateFilm(pfad, bild, 40, false));
    avi.Close();
    EXPECT_EQ(FakeFrage::nGefragt, 1) << "kept options are used again";
    EXPECT_TRUE(Prozess(u"ffprobe"_s, { "-v", "error", "-show_entries", "stream=codec_name", pfad })
                    .contains(u"mjpeg"_s));

    ASSERT_TRUE(avi.CreateFilm(pfad, bild, 40, true));
    avi.Close();
    EXPECT_EQ(FakeFrage::nGefragt, 2) << "new options are asked for";
    EXPECT_FALSE(avi.HatOptionen()) << "and serve one film";

    avi.SetOptionen(AviOptionen { AviOptionen::MPEG4, 60 });
    avi.Init(nullptr, 25, true);
    EXPECT_FALSE(avi.HatOptionen());

    // Cancel: FALSE, no box, no file, no spool; an older film of that name stays.
    const QByteArray alt = TempTree::read(pfad);
    FakeFrage::bOk = false;
    EXPECT_FALSE(avi.CreateFilm(pfad, bild, 40, false));
    EXPECT_EQ(FakeFrage::nGefragt, 3);
    EXPECT_EQ(TempTree::read(pfad), alt);
    const QString neu = m_tmp.file(u"neu.avi"_s);
    EXPECT_FALSE(avi.CreateFilm(neu, bild, 40, false));
    avi.Close();
    EXPECT_FALSE(QFile::exists(neu));
    EXPECT_EQ(Dateien(), QStringList { u"o.avi"_s });
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << Kaesten().join(u'\n').toStdString();
    EXPECT_FALSE(avi.AddBild(bild, 40, true)) << "nothing is open";
}

// After a failure the film is still finished by Close with what was written, and it takes an
// older film's place only when it is complete; a picture of another size is refused.
TEST_F(WriteAviTest, FailuresLeaveAWholeFilmOrTheOldOne)
{
    const QString pfad = m_tmp.file(u"film.avi"_s);
    const QByteArray alt("an older film of this name");
    m_tmp.write(u"film.avi"_s, alt);

    // A first picture that cannot be drawn: "Bildfehler", no file, the old one untouched.
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    EXPECT_FALSE(avi.CreateFilm(pfad, QImage(), 40, false));
    EXPECT_EQ(Kaesten(), QStringList { u"Bildfehler"_s });
    EXPECT_EQ(TempTree::read(pfad), alt);
    EXPECT_EQ(Dateien(), QStringList { u"film.avi"_s });

    // A picture of another size: refused, the film stays playable with the pictures before it.
    m_feedback.shown.clear();
    ASSERT_TRUE(avi.CreateFilm(pfad, Flaeche(QSize(32, 16), Qt::red), 1000, false));
    EXPECT_EQ(TempTree::read(pfad), alt) << "the target is written at Close";
    ASSERT_TRUE(avi.AddBild(Flaeche(QSize(32, 16), Qt::green), 1000, false));
    EXPECT_FALSE(avi.AddBild(Flaeche(QSize(16, 32), Qt::blue), 1000, true));
    EXPECT_EQ(Kaesten(), QStringList { u"Bildfehler"_s });
    avi.Close();
    EXPECT_EQ(Kaesten(), QStringList { u"Bildfehler"_s });
    const AviGelesen a = LiesAvi(pfad);
    ASSERT_TRUE(a.bOk);
    EXPECT_EQ(VolleSamples(a), (std::vector<qint64> { 0, 1, 24, 25, 26, 49 }));
    EXPECT_FALSE(a.idx1.empty()) << "the index is written";
    EXPECT_EQ(FarbeBei(pfad, 1.5, QSize(32, 16)), QColor(Qt::green));
    EXPECT_EQ(Dateien(), QStringList { u"film.avi"_s });
}

// A full disk: the spool's write fails with AVIERR_FILEWRITE; the older film stays as it was and
// no temporary file is left.
TEST_F(WriteAviTest, DiskFullKeepsTheOlderFilm)
{
    const QString pfad = m_tmp.file(u"voll.avi"_s);
    CWriteAvi avi;
    avi.Init(nullptr, 25, true);
    ASSERT_TRUE(ZehnBilder(avi, pfad));
    avi.Close();
    const QByteArray alt = TempTree::read(pfad);
    ASSERT_GT(alt.size(), 9216 * 10);

    const QSize groesse(64, 48); // 9216 bytes a frame
    bool bOk = true;
    {
        DateiGroessenGrenze grenze(30000);
        ASSERT_TRUE(grenze.IsOk());
        bOk = avi.CreateFilm(pfad, Flaeche(groesse, Farbe(0)), 1000, false);
        for (int i = 1; bOk && i < 10; ++i)
            bOk = avi.AddBild(Flaeche(groesse, Farbe(i)), 1000, i == 9);
        avi.Close();
    }
    EXPECT_FALSE(bOk);
    ASSERT_FALSE(m_feedback.shown.isEmpty());
    EXPECT_EQ(m_feedback.shown[0].second, u"Fehler beim Bilden des Filmes: AVIERR_FILEWRITE (5)"_s);
    for (const auto& box : m_feedback.shown)
        EXPECT_TRUE(box.second.contains(u"AVIERR_FILEWRITE"_s)) << box.second.toStdString();
    EXPECT_EQ(TempTree::read(pfad), alt);
    EXPECT_EQ(Dateien(), QStringList { u"voll.avi"_s });
}

// On a worker the writer works with options handed in; a box it shows there reaches the program's
// feedback on the application's thread.
TEST_F(WriteAviTest, WorkerWritesWithHandedInOptionsAndQueuesItsBoxes)
{
    const QString pfad = m_tmp.file(u"worker.avi"_s);
    CWriteAvi avi;
    bool bMitOptionen = false;
    bool bOhneOptionen = true;
    QThread* pThread = QThread::create([&] {
        avi.Init(nullptr, 25, true);
        avi.SetOptionen(AviOptionen { AviOptionen::MOTION_JPEG, 75 });
        bMitOptionen = ZehnBilder(avi, pfad);
        avi.Close();
        avi.Init(nullptr, 25, true);
        bOhneOptionen = avi.CreateFilm(m_tmp.file(u"ohne.avi"_s), Flaeche(QSize(8, 8), Qt::red), 40, false);
    });
    pThread->start();
    ASSERT_TRUE(pThread->wait(60000));
    delete pThread;
    EXPECT_TRUE(bMitOptionen);
    EXPECT_FALSE(bOhneOptionen);
    EXPECT_EQ(FakeFrage::nGefragt, 0) << "no dialog off the GUI thread";
    EXPECT_TRUE(m_feedback.shown.isEmpty()) << "queued, not shown on the worker";
    QCoreApplication::processEvents();
    EXPECT_EQ(Kaesten(), QStringList { u"Fehler beim Bilden des Filmes: AVIERR_BADPARAM (3)"_s });
    EXPECT_TRUE(FfprobeVideo(pfad).contains(u"nb_frames=251"_s));
    EXPECT_EQ(Dateien(), QStringList { u"worker.avi"_s });
}

} // namespace
