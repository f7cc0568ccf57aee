// The film of shown pictures: the placement of a picture in the frame and the caption box by
// pixel probes; whole films of generated picture files through the work pipeline into the real
// film writer (stream lengths read back by a RIFF walker of this file, played by ffprobe /
// ffmpeg) or into a fake writer that records the calls (sound choice, cancel, failures).

#include "presentation/FilmWerk.h"
#include "presentation/PresentationIds.h"
#include "presentation/media/WriteAvi.h"
#include "tests/presentation/FakeFilmSchreiber.h"
#include "tests/presentation/media/TonProbe.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// The stream headers of an AVI file: per stream its type ("vids", "auds") and length.
struct FilmStroeme
{
    QList<QByteArray> typen;
    QList<quint32> laengen;
    quint32 VideoLaenge() const { return Laenge("vids"); }
    quint32 TonLaenge() const { return Laenge("auds"); }
    quint32 Laenge(const char* typ) const
    {
        return typen.indexOf(typ) >= 0 ? laengen[typen.indexOf(typ)] : 0;
    }
    bool HatTon() const { return typen.contains("auds"); }
};

void FilmRiffWalk(FilmStroeme& s, const QByteArray& b, qint64 nVon, qint64 nBis)
{
    qint64 nPos = nVon;
    while (nPos + 8 <= nBis) {
        const QByteArray id = b.mid(nPos, 4);
        const quint32 nGroesse = qFromLittleEndian<quint32>(b.constData() + nPos + 4);
        const qint64 nDaten = nPos + 8;
        if (nDaten + nGroesse > nBis)
            return;
        if (id == "LIST" && nGroesse >= 4 && b.mid(nDaten, 4) != "movi")
            FilmRiffWalk(s, b, nDaten + 4, nDaten + nGroesse);
        else if (id == "strh" && nGroesse >= 36) {
            s.typen << b.mid(nDaten, 4);
            s.laengen << qFromLittleEndian<quint32>(b.constData() + nDaten + 32);
        }
        nPos = nDaten + nGroesse + (nGroesse & 1);
    }
}

FilmStroeme LiesFilmStroeme(const QString& pfad)
{
    FilmStroeme s;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray b = f.readAll();
    if (b.startsWith("RIFF") && b.mid(8, 4) == "AVI ")
        FilmRiffWalk(s, b, 12, b.size());
    return s;
}

QString FilmProzess(const QStringList& args, const QString& programm = u"ffprobe"_s)
{
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"fehlgeschlagen: "_s + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

/// The duration ffprobe gives the stream `strom` ("v:0", "a:0") in seconds.
double FilmStromDauer(const QString& pfad, const QString& strom)
{
    const QString aus = FilmProzess({ "-v", "error", "-select_streams", strom, "-show_entries",
        "stream=duration", "-of", "default=noprint_wrappers=1:nokey=1", pfad });
    bool ok = false;
    const double d = aus.toDouble(&ok);
    return ok ? d : -1;
}

/// What ffmpeg complains of while decoding the whole film (empty: nothing).
QString FilmDekodierfehler(const QString& pfad)
{
    QProcess p;
    p.start(u"ffmpeg"_s, { "-nostdin", "-v", "warning", "-i", pfad, "-f", "null", "-" });
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return u"ffmpeg failed: "_s + QString::fromLocal8Bit(p.readAllStandardError());
    QStringList zeilen = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    zeilen.removeIf([](const QString& z) {
        return z.startsWith(u"Guessed Channel Layout"_s) || z.endsWith(u"EOI missing, emulating"_s);
    });
    return zeilen.join(u'\n');
}

BRUSHDATEN FilmVoll(QColor farbe)
{
    BRUSHDATEN b;
    b.Typ = 6; // solid colour 1
    b.Farbe1 = Argb(farbe.rgba());
    b.Farbe2 = Argb(farbe.rgba());
    return b;
}

class FilmWerkTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_e.nBreite = 64;
        m_e.nHoehe = 48;
        m_e.vollbild.hintergrund = FilmVoll(Qt::blue);
        m_e.strDatei = m_tmp.file(u"Film.avi"_s);
    }

    /// `n` picture files of 80 x 60 in distinct colours.
    std::vector<FilmBildEintrag> Bilder(int n)
    {
        std::vector<FilmBildEintrag> r;
        for (int i = 0; i < n; ++i) {
            QImage bild(80, 60, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv((i * 47) % 360, 220, 200));
            FilmBildEintrag e;
            e.strPfad = m_tmp.file(QStringLiteral("bild%1.png").arg(i));
            bild.save(e.strPfad);
            e.groesse = bild.size();
            r.push_back(e);
        }
        return r;
    }

    /// A WAV of `dSekunden` made by ffmpeg.
    QString Ton(const QString& name, double dSekunden)
    {
        const QString pfad = m_tmp.file(name);
        tonprobe::Ffmpeg({ "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=1000:duration=%1").arg(dSekunden), "-c:a", "pcm_s16le", pfad });
        return pfad;
    }

    FilmErgebnis Erstellen(const std::vector<FilmBildEintrag>& bilder, IFilmSchreiber& schreiber,
        const std::function<void(int, int)>& fortschritt = {})
    {
        LongOperationPump pumpe;
        m_texte.clear();
        return CFilmWerk::Erstellen(
            pumpe, m_e, bilder, schreiber, m_abbruch, fortschritt, [this](int nText) { m_texte << nText; });
    }
    FilmErgebnis ErstellenAvi(const std::vector<FilmBildEintrag>& bilder)
    {
        const auto schreiber = CFilmWerk::AviSchreiber(m_avi, m_optionen);
        return Erstellen(bilder, *schreiber);
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    FilmEinstellungen m_e;
    CWriteAvi m_avi;
    AviOptionen m_optionen { AviOptionen::MOTION_JPEG, 75 };
    std::atomic<bool> m_abbruch { false };
    QList<int> m_texte;
};

// Where a picture lands in the frame, fitted or cropped, and what the frame's edges show.
TEST_F(FilmWerkTest, PlacementFitsOrCropsIntoTheFrame)
{
    struct Fall
    {
        QSize bild, film;
        bool bZuschneiden;
        QRect quelle, ziel;
        QPoint hintergrund,
            bild2; ///< a probe that shows background (-1: none) and one that shows the picture
    };
    const Fall faelle[] = {
        { { 4000, 3000 }, { 1024, 576 }, false, { 0, 0, 4000, 3000 }, { 128, 0, 768, 576 }, { 127, 300 },
            { 128, 300 } },
        { { 4000, 3000 }, { 1024, 576 }, true, { 0, 375, 4000, 2250 }, { 0, 0, 1024, 576 }, { -1, -1 },
            { 0, 0 } },
        { { 4000, 3000 }, { 768, 576 }, false, { 0, 0, 4000, 3000 }, { 0, 0, 768, 576 }, { -1, -1 },
            { 767, 575 } },
        { { 3000, 4000 }, { 768, 576 }, true, { 0, 875, 3000, 2250 }, { 0, 0, 768, 576 }, { -1, -1 },
            { 0, 575 } },
        { { 3000, 4000 }, { 800, 600 }, false, { 0, 0, 3000, 4000 }, { 175, 0, 450, 600 }, { 174, 10 },
            { 175, 10 } },
        { { 3000, 4000 }, { 800, 600 }, true, { 0, 875, 3000, 2250 }, { 0, 0, 800, 600 }, { -1, -1 },
            { 799, 0 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1x%2 in %3x%4 %5")
                         .arg(f.bild.width())
                         .arg(f.bild.height())
                         .arg(f.film.width())
                         .arg(f.film.height())
                         .arg(f.bZuschneiden)
                         .toStdString());
        QRect quelle, ziel;
        CFilmWerk::Platzierung(f.bild, f.film, f.bZuschneiden, quelle, ziel);
        EXPECT_EQ(quelle, f.quelle);
        EXPECT_EQ(ziel, f.ziel);

        // The picture red with a green band on its cropped-away top: cropping never shows it.
        QImage bild(f.bild, QImage::Format_RGB32);
        bild.fill(Qt::red);
        for (int y = 0; y < f.quelle.top(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(bild.scanLine(y)), bild.width(), qRgb(0, 255, 0));
        m_e.nBreite = f.film.width();
        m_e.nHoehe = f.film.height();
        m_e.bZuschneiden = f.bZuschneiden;
        const QImage frame = CFilmWerk::RenderBild(bild, QString(), m_e);
        ASSERT_EQ(frame.size(), f.film);
        if (f.hintergrund.x() >= 0) {
            EXPECT_EQ(QColor(frame.pixel(f.hintergrund)), QColor(Qt::blue));
        }
        EXPECT_EQ(QColor(frame.pixel(f.bild2)), QColor(Qt::red));
        EXPECT_EQ(QColor(frame.pixel(f.film.width() / 2, 0)), QColor(Qt::red));
    }
}

// The caption box keeps OffsetY from the frame's top, or with TEXTUNTEN from its bottom.
TEST_F(FilmWerkTest, CaptionBoxKeepsItsOffsets)
{
    m_e.nBreite = 320;
    m_e.nHoehe = 240;
    m_e.nOffsetX = 30;
    m_e.nOffsetY = 25;
    m_e.vollbild.brushBk = FilmVoll(Qt::green);
    m_e.vollbild.bMultiline = false;
    // Wide spaces: a box without ink in its middle column.
    const QString text = QString(12, QChar(0x2003));
    QImage leer(10, 10, QImage::Format_RGB32);
    leer.fill(Qt::red);
    for (const bool bUnten : { false, true }) {
        SCOPED_TRACE(bUnten);
        m_e.vollbild.bTextUnten = bUnten;
        const QImage frame = CFilmWerk::RenderBild(QImage(), text, m_e);
        const int x = 160;
        // The rows of the box colour in the middle column.
        int nOben = -1, nUnten = -1;
        for (int y = 0; y < frame.height(); ++y)
            if (QColor(frame.pixel(x, y)) == QColor(Qt::green)) {
                if (nOben < 0)
                    nOben = y;
                nUnten = y;
            }
        ASSERT_GE(nOben, 0);
        if (bUnten) {
            EXPECT_NEAR(nUnten, 240 - 25 - 1, 2);
            EXPECT_EQ(QColor(frame.pixel(x, 240 - 25 + 2)), QColor(Qt::blue));
        } else {
            EXPECT_NEAR(nOben, 25, 2);
            EXPECT_EQ(QColor(frame.pixel(x, 25 - 2)), QColor(Qt::blue));
        }
        // Shrunk by OffsetX on both sides: the box never reaches the outer 30 pixels.
        for (int y = nOben; y <= nUnten; ++y) {
            EXPECT_NE(QColor(frame.pixel(29, y)), QColor(Qt::green));
            EXPECT_NE(QColor(frame.pixel(290, y)), QColor(Qt::green));
        }
    }
}

// The stream lengths of whole films: pictures held for the change time, transitions of USpeed
// frames of 20 ms, and a film of one picture that still gets its closing sample and its sound.
TEST_F(FilmWerkTest, FilmLengthsInSamples)
{
    struct Fall
    {
        const char* name;
        int nBilder, nZeit;
        QList<int> ueberblendungen;
        bool bSound;
        quint32 nSamples;
    };
    const Fall faelle[] = {
        { "zehn ohne Uebergang", 10, 5000, {}, false, 1251 },
        { "drei mit Blende", 3, 1000, { 1 }, false, 118 },
        { "ein Bild mit Ton", 1, 5000, { 1 }, true, 126 },
    };
    const QString ton = Ton(u"musik.wav"_s, 8);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_e.nZeit = f.nZeit;
        m_e.ueberblendungen = f.ueberblendungen;
        m_e.bSound = f.bSound;
        m_e.audioDateien = { ton };
        const FilmErgebnis ergebnis = ErstellenAvi(Bilder(f.nBilder));
        EXPECT_TRUE(ergebnis.bOk);
        EXPECT_EQ(ergebnis.nBilder, f.nBilder);
        EXPECT_EQ(ergebnis.dateien, QStringList { m_e.strDatei });
        const FilmStroeme s = LiesFilmStroeme(m_e.strDatei);
        EXPECT_EQ(s.VideoLaenge(), f.nSamples);
        EXPECT_EQ(s.HatTon(), f.bSound);
        EXPECT_NEAR(FilmStromDauer(m_e.strDatei, u"v:0"_s), f.nSamples / 25.0, 0.001);
        if (f.bSound) {
            // 5.04 s at the tone's 44.1 kHz.
            EXPECT_EQ(s.TonLaenge(), 222264u);
        }
        EXPECT_EQ(FilmDekodierfehler(m_e.strDatei), QString());
        EXPECT_TRUE(m_feedback.shown.empty());
        EXPECT_EQ(m_texte.first(), Res::IDS_ABBRECHEN_MIT_ESC);
        EXPECT_EQ(m_texte.last(), 0);
        EXPECT_EQ(m_texte.contains(Res::IDS_FUEGE_AUDIO_HINZU), f.bSound);
    }
}

// Past the lowered size limit the film goes on in numbered parts beside it, each ending with a
// whole picture and played to its end; the sound goes into the last part only.
TEST_F(FilmWerkTest, SplitFilmPartsEachEndWithAWholePicture)
{
    m_e.nZeit = 1000;
    m_e.bSound = true;
    m_e.audioDateien = { Ton(u"musik.wav"_s, 30) };
    // A stale part of an earlier film is replaced.
    m_tmp.write(u"Film_00.avi"_s, "alt");
    // Uncompressed, a picture of 1000 ms takes three frames of 64 * 48 * 3 bytes: one fits
    // below the limit, the estimate of two more does not.
    m_optionen = AviOptionen { AviOptionen::VOLLBILDER, 75 };
    m_e.nTeilGrenze = 3 * (64 * 3 * 48) + 100;
    const FilmErgebnis ergebnis = ErstellenAvi(Bilder(6));
    ASSERT_TRUE(ergebnis.bOk);
    const QStringList erwartet = { m_e.strDatei, m_tmp.file(u"Film_00.avi"_s), m_tmp.file(u"Film_01.avi"_s) };
    ASSERT_EQ(ergebnis.dateien, erwartet);
    EXPECT_FALSE(QFile::exists(m_tmp.file(u"Film_02.avi"_s)));
    quint32 nSumme = 0;
    for (int i = 0; i < ergebnis.dateien.size(); ++i) {
        const QString& datei = ergebnis.dateien[i];
        SCOPED_TRACE(datei.toStdString());
        const FilmStroeme s = LiesFilmStroeme(datei);
        // Whole pictures of 25 samples and the closing sample.
        EXPECT_EQ(s.VideoLaenge() % 25, 1u);
        nSumme += s.VideoLaenge() - 1;
        EXPECT_EQ(s.HatTon(), i == ergebnis.dateien.size() - 1);
        EXPECT_NEAR(FilmStromDauer(datei, u"v:0"_s), s.VideoLaenge() / 25.0, 0.001);
        EXPECT_EQ(FilmDekodierfehler(datei), QString());
    }
    EXPECT_EQ(nSumme, 6u * 25u);
    EXPECT_TRUE(m_feedback.shown.empty());
}

// Which sound reaches the film: only with sound on, only WAV files, and none after the first
// file that had to be cut; a failed picture ends the film without sound but still closes it.
TEST_F(FilmWerkTest, SoundChoiceAndFailures)
{
    struct Fall
    {
        const char* name;
        bool bSound;
        QStringList dateien, gekuerzt;
        bool bFehler;
        QStringList audio;
    };
    const Fall faelle[] = {
        { "Ton aus", false, { "/m/a.wav" }, {}, false, {} },
        { "nur mp3", true, { "/m/a.mp3", "/m/b.MP3" }, {}, false, {} },
        { "erste gekuerzt", true, { "/m/a.WAV", "/m/b.wav" }, { "a.WAV" }, false, { "AddAudio a.WAV" } },
        { "beide", true, { "/m/a.wav", "/m/x.ogg", "/m/b.wav" }, {}, false,
            { "AddAudio a.wav", "AddAudio b.wav" } },
        { "Bildfehler", true, { "/m/a.wav" }, {}, true, {} },
    };
    const std::vector<FilmBildEintrag> bilder = Bilder(3);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_e.bSound = f.bSound;
        m_e.audioDateien = f.dateien;
        FakeFilmSchreiber fake;
        fake.m_gekuerzt = f.gekuerzt;
        fake.m_bAddBildFehler = f.bFehler;
        const FilmErgebnis ergebnis = Erstellen(bilder, fake);
        EXPECT_EQ(ergebnis.bOk, !f.bFehler);
        QStringList audio = fake.m_aufrufe.filter(u"AddAudio"_s);
        EXPECT_EQ(audio, f.audio);
        EXPECT_EQ(fake.m_aufrufe.last(), u"Close"_s);
        EXPECT_EQ(fake.m_aufrufe.count(u"Close"_s), 1);
    }
}

// Cancel after the third picture: the film holds three pictures, plays, and has no sound.
TEST_F(FilmWerkTest, CancelAfterThePictureUnderWay)
{
    m_e.nZeit = 1000;
    m_e.ueberblendungen = { 1 };
    m_e.bSound = true;
    m_e.audioDateien = { Ton(u"musik.wav"_s, 30) };
    const auto schreiber = CFilmWerk::AviSchreiber(m_avi, m_optionen);
    QList<int> fortschritt;
    const FilmErgebnis ergebnis = Erstellen(Bilder(6), *schreiber, [&](int nFertig, int nGesamt) {
        fortschritt << nFertig;
        EXPECT_EQ(nGesamt, 6);
        if (nFertig == 3)
            m_abbruch = true;
    });
    EXPECT_TRUE(ergebnis.bAbgebrochen);
    EXPECT_FALSE(ergebnis.bOk);
    EXPECT_EQ(ergebnis.nBilder, 3);
    EXPECT_EQ(fortschritt, (QList<int> { 0, 1, 2, 3 }));
    const FilmStroeme s = LiesFilmStroeme(m_e.strDatei);
    EXPECT_FALSE(s.HatTon());
    // Three pictures of 25 samples and two transitions of 21.
    EXPECT_EQ(s.VideoLaenge(), 3u * 25u + 2u * 21u);
    EXPECT_EQ(FilmDekodierfehler(m_e.strDatei), QString());
    EXPECT_FALSE(m_texte.contains(Res::IDS_FUEGE_AUDIO_HINZU));
}

} // namespace
