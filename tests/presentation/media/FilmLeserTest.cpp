// The film reader on films of the program's own film writer (ten coloured pictures of one second,
// each stored as a few key frames with empty samples between them), on films the ffmpeg command line
// makes (MPEG-1 program stream, Motion JPEG with PCM sound in AVI, WMV in ASF), and on files that
// only call themselves films: playlists that would open addresses or other files, text, a header
// announcing a huge picture.

#include "presentation/media/FilmLeser.h"
#include "presentation/media/FilmDekoder.h"
#include "presentation/media/WriteAvi.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QColor>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QColor FilmLeserFarbe(int i)
{
    return QColor::fromHsv((i * 36) % 360, 200, 60 + (i % 3) * 80);
}

/// True when `a` and `b` differ by at most `nToleranz` in every channel.
bool FilmLeserNahe(QColor a, QColor b, int nToleranz)
{
    return std::abs(a.red() - b.red()) <= nToleranz && std::abs(a.green() - b.green()) <= nToleranz
        && std::abs(a.blue() - b.blue()) <= nToleranz;
}

QColor FilmLeserMitte(const QImage& bild)
{
    return bild.pixelColor(bild.width() / 2, bild.height() / 2);
}

class FilmLeserTest : public ::testing::Test
{
protected:
    /// Ten pictures of 1000 ms in distinct colours at 25 per second, written with `nKomprimierer`.
    QString ZehnBilderFilm(const QString& name, int nKomprimierer, QSize groesse = QSize(64, 48))
    {
        const QString pfad = m_tmp.file(name);
        CWriteAvi avi;
        avi.Init(nullptr, 25, true);
        AviOptionen opt;
        opt.nKomprimierer = nKomprimierer;
        opt.nQualitaet = 95;
        avi.SetOptionen(opt);
        auto flaeche = [&](int i) {
            QImage b(groesse, QImage::Format_RGB32);
            b.fill(FilmLeserFarbe(i));
            return b;
        };
        bool bOk = avi.CreateFilm(pfad, flaeche(0), 1000, false);
        for (int i = 1; bOk && i < 10; ++i)
            bOk = avi.AddBild(flaeche(i), 1000, i == 9);
        avi.Close();
        EXPECT_TRUE(bOk);
        return pfad;
    }

    TempTree m_tmp;
};

// Every frame of the writer's films shows the picture of its second: read in order, and then in
// an order that seeks back, jumps ahead and steps across a picture's border.
TEST_F(FilmLeserTest, WriterFilmsShowEachPictureForItsFrames)
{
    struct Fall
    {
        int nKomprimierer;
        int nToleranz;
    };
    const Fall faelle[]
        = { { AviOptionen::VOLLBILDER, 0 }, { AviOptionen::MOTION_JPEG, 12 }, { AviOptionen::MPEG4, 12 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nKomprimierer);
        const QString pfad = ZehnBilderFilm(u"film%1.avi"_s.arg(f.nKomprimierer), f.nKomprimierer);
        CFilmLeser leser;
        QString fehler;
        ASSERT_TRUE(leser.Oeffnen(pfad, &fehler)) << fehler.toStdString();
        EXPECT_EQ(leser.Frames(), 251);
        EXPECT_EQ(leser.LaengeMs(), 10040);
        EXPECT_EQ(leser.Groesse(), QSize(64, 48));
        EXPECT_DOUBLE_EQ(leser.Fps(), 25.0);
        EXPECT_FALSE(leser.HatTon());
        for (int i = 0; i < leser.Frames(); ++i) {
            const QImage bild = leser.Bild(i);
            ASSERT_EQ(bild.format(), QImage::Format_RGB32);
            ASSERT_TRUE(FilmLeserNahe(FilmLeserMitte(bild), FilmLeserFarbe(std::min(i / 25, 9)), f.nToleranz))
                << "frame " << i;
        }
        for (int i : { 249, 0, 124, 125, 250, 26, 24, 25, 199, 300, -5 }) {
            const int n = std::clamp(i, 0, 250);
            EXPECT_TRUE(FilmLeserNahe(
                FilmLeserMitte(leser.Bild(i)), FilmLeserFarbe(std::min(n / 25, 9)), f.nToleranz))
                << "frame " << i;
            EXPECT_EQ(leser.Position(), n);
        }
    }
}

// Decoding ahead while a film plays: a few frames asked at a time, the newest due one handed
// over and the older ones dropped, a jump to the frame due when the clock has run ahead, never a
// frame beyond the last, and nothing of a stopped run delivered afterwards.
TEST_F(FilmLeserTest, DecoderAheadHandsTheDueFrames)
{
    const QString pfad = ZehnBilderFilm(u"voraus.avi"_s, AviOptionen::VOLLBILDER);
    constexpr int kV = CFilmDekoder::kVoraus;
    int nAngekommen = 0;
    CFilmDekoder dekoder([&] { ++nAngekommen; });
    dekoder.SetFilm(pfad, 251);
    const auto farbeVon = [](const CFilmDekoder::Frame& f) { return FilmLeserMitte(f.bild); };

    dekoder.Starten(20);
    EXPECT_EQ(dekoder.ImFlug(), kV);
    EXPECT_EQ(dekoder.Naechster(), 20 + kV);
    QTRY_COMPARE_WITH_TIMEOUT(dekoder.Wartend(), kV, 10000);
    EXPECT_EQ(dekoder.ImFlug(), 0);
    EXPECT_EQ(nAngekommen, kV);
    EXPECT_FALSE(dekoder.Nimm(19).has_value()) << "nothing is due before the start";

    std::optional<CFilmDekoder::Frame> f = dekoder.Nimm(22);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nFrame, 22) << "the newest due frame; 20 and 21 are dropped";
    EXPECT_TRUE(FilmLeserNahe(farbeVon(*f), FilmLeserFarbe(0), 0));
    EXPECT_EQ(dekoder.Wartend(), 1);
    EXPECT_EQ(dekoder.ImFlug(), kV - 1) << "taken frames make room for the next";
    QTRY_COMPARE_WITH_TIMEOUT(dekoder.ImFlug(), 0, 10000);

    // The clock ran ahead to frame 124: what waits is shown, and decoding goes on there.
    f = dekoder.Nimm(124);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nFrame, 20 + 2 * kV - 2);
    EXPECT_EQ(dekoder.Naechster(), 124 + kV);
    QTRY_COMPARE_WITH_TIMEOUT(dekoder.Wartend(), kV, 10000);
    f = dekoder.Nimm(125);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nFrame, 125);
    EXPECT_TRUE(FilmLeserNahe(farbeVon(*f), FilmLeserFarbe(5), 0));

    // Stopped and started elsewhere: only frames of the new run arrive.
    dekoder.Anhalten();
    EXPECT_EQ(dekoder.Wartend(), 0);
    EXPECT_EQ(dekoder.ImFlug(), 0);
    dekoder.Starten(249);
    EXPECT_EQ(dekoder.ImFlug(), 2) << "never beyond the last frame";
    QTRY_COMPARE_WITH_TIMEOUT(dekoder.Wartend(), 2, 10000);
    EXPECT_FALSE(dekoder.Nimm(248).has_value()) << "no frame of the stopped run came through";
    f = dekoder.Nimm(250);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nFrame, 250);
    EXPECT_TRUE(FilmLeserNahe(farbeVon(*f), FilmLeserFarbe(9), 0));
    EXPECT_EQ(dekoder.Wartend(), 0);
    EXPECT_EQ(dekoder.ImFlug(), 0);
}

// Films of the ffmpeg command line: the frame count from the length, the sound stream noticed, and
// every frame reached by seeking the same as the frame reached by decoding on from the start.
TEST_F(FilmLeserTest, OutsideFilmsOpenAndSeekToTheSameFrames)
{
    struct Fall
    {
        QString name;
        QStringList args;
        bool bTon;
    };
    const QStringList quelle { "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2" };
    const QStringList ton { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2" };
    const std::vector<Fall> faelle {
        { u"film.mpg"_s, quelle + QStringList { "-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-f", "mpeg" },
            false },
        { u"film.avi"_s, quelle + ton + QStringList { "-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le" },
            true },
        { u"film.wmv"_s, quelle + QStringList { "-c:v", "wmv2", "-g", "10" }, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        const QString pfad = m_tmp.file(f.name);
        ASSERT_TRUE(tonprobe::Ffmpeg(f.args + QStringList { pfad }));
        CFilmLeser leser;
        QString fehler;
        ASSERT_TRUE(leser.Oeffnen(pfad, &fehler)) << fehler.toStdString();
        EXPECT_NEAR(leser.Frames(), 50, 2); // MPEG streams estimate their length
        EXPECT_EQ(leser.Groesse(), QSize(160, 120));
        EXPECT_EQ(leser.HatTon(), f.bTon);
        std::vector<QImage> folge;
        for (int i = 0; i < leser.Frames(); ++i) {
            folge.push_back(leser.Bild(i));
            ASSERT_FALSE(folge.back().isNull()) << "frame " << i;
        }
        // testsrc2 moves every frame: neighbouring frames differ, so a wrong frame shows.
        EXPECT_NE(folge[10], folge[11]);
        for (int i : { 37, 3, 0, 24, 25, 13, int(folge.size()) - 1 })
            EXPECT_TRUE(leser.Bild(i) == folge[size_t(i)]) << "frame " << i;
    }
}

// What is not a local film does not open: nothing is fetched, nothing is decoded, and the text
// names the file.
TEST_F(FilmLeserTest, RefusesWhatIsNotALocalFilm)
{
    QTcpServer lauscher;
    ASSERT_TRUE(lauscher.listen(QHostAddress::LocalHost));
    const QByteArray adresse = "http://127.0.0.1:" + QByteArray::number(lauscher.serverPort());

    // A header announcing 20000 × 20000 pixels (400 megapixels).
    const QString riesig = ZehnBilderFilm(u"riesig.avi"_s, AviOptionen::VOLLBILDER, QSize(16, 16));
    {
        QFile f(riesig);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        const qsizetype strf = b.indexOf("strf");
        const qsizetype avih = b.indexOf("avih");
        ASSERT_GT(strf, 0);
        ASSERT_GT(avih, 0);
        qToLittleEndian<qint32>(20000, b.data() + strf + 12);
        qToLittleEndian<qint32>(20000, b.data() + strf + 16);
        qToLittleEndian<qint32>(20000, b.data() + avih + 8 + 32);
        qToLittleEndian<qint32>(20000, b.data() + avih + 8 + 36);
        f.seek(0);
        f.write(b);
    }

    struct Fall
    {
        QString name;
        QByteArray inhalt; ///< empty: the file is not written
    };
    const std::vector<Fall> faelle {
        { u"hls.avi"_s,
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\n"
                + adresse + "/a.ts\n#EXT-X-ENDLIST\n" },
        { u"liste.avi"_s,
            "ffconcat version 1.0\nfile '" + QFile::encodeName(riesig) + "'\nfile '" + adresse
                + "/b.avi'\n" },
        { u"sdp.mpg"_s,
            "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=video "
                + QByteArray::number(lauscher.serverPort()) + " RTP/AVP 96\na=rtpmap:96 H264/90000\n" },
        { u"text.wmv"_s, "Dies ist kein Film.\n" },
        { u"leer.avi"_s, QByteArray(1, '\0') },
        { u"fehlt.avi"_s, {} },
        { u"riesig.avi"_s, {} },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        const QString pfad = f.inhalt.isEmpty() ? m_tmp.file(f.name) : m_tmp.write(f.name, f.inhalt);
        CFilmLeser leser;
        QString fehler;
        EXPECT_FALSE(leser.Oeffnen(pfad, &fehler));
        EXPECT_FALSE(leser.IstOffen());
        EXPECT_TRUE(leser.Bild(0).isNull());
        EXPECT_TRUE(fehler.contains(f.name)) << fehler.toStdString();
        // Playlists and session descriptions are refused for their kind, before they open anything.
        if (f.name == u"hls.avi"_s || f.name == u"liste.avi"_s || f.name == u"sdp.mpg"_s) {
            EXPECT_TRUE(fehler.contains(u"wird nicht unterstützt"_s)) << fehler.toStdString();
        }
        if (f.name == u"riesig.avi"_s) {
            EXPECT_TRUE(fehler.contains(u"zu groß (20000 × 20000)"_s)) << fehler.toStdString();
        }
    }
    EXPECT_FALSE(lauscher.waitForNewConnection(300));
    EXPECT_FALSE(lauscher.hasPendingConnections());
}

} // namespace
