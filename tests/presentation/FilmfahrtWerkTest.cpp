// The camera-ride film's work: the frame list (a table of hold and travel times, the moving steps
// checked against their own arithmetic at chosen steps), rectangles pushed inside the picture, and
// whole films through the work pipeline: into the real film writer (its sample count, read back
// by the program's film reader, first and last pictures by colour on a picture of four coloured
// quadrants) and into a recording writer (display time 0, the last picture flagged, repeated
// rectangles handing the same picture again, cancel between pictures, a picture that cannot be cut).

#include "presentation/FilmfahrtWerk.h"
#include "presentation/media/FilmLeser.h"
#include "presentation/media/WriteAvi.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::string FahrtText(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
        + std::to_string(r.bottom) + ")";
}

/// A writer that keeps each call with the picture's cache key (equal keys: the same picture).
class FahrtRecorder final : public IFilmSchreiber
{
public:
    void Init(int nFps, bool bAudioKuerzen) override
    {
        m_nFps = nFps;
        m_bKuerzen = bAudioKuerzen;
    }
    bool CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs) override
    {
        m_strPfad = strPfad;
        return Bild(bild, nZeitMs, false);
    }
    bool AddBild(const QImage& bild, int nZeitMs, bool bLetztes) override
    {
        return Bild(bild, nZeitMs, bLetztes);
    }
    bool BeendeBild() override
    {
        m_nLetzte.push_back(int(m_keys.size()) - 1);
        return true;
    }
    bool AddAudio(const QString&, bool*) override { return false; }
    void Close() override { ++m_nClose; }
    qint64 Bytes() const override { return 0; }

    int m_nFps = 0;
    bool m_bKuerzen = true;
    QString m_strPfad;
    std::vector<qint64> m_keys;
    std::vector<int> m_zeiten;
    std::vector<int> m_nLetzte; ///< indexes of pictures flagged as the last
    QSize m_groesse;
    QImage m_letztes;
    int m_nClose = 0;

private:
    bool Bild(const QImage& bild, int nZeitMs, bool bLetztes)
    {
        if (bild.isNull())
            return false;
        m_groesse = bild.size();
        m_letztes = bild;
        m_keys.push_back(bild.cacheKey());
        m_zeiten.push_back(nZeitMs);
        if (bLetztes)
            m_nLetzte.push_back(int(m_keys.size()) - 1);
        return true;
    }
};

/// A picture of 200 x 150 in four quadrants: red, green / blue, yellow.
QImage Quadranten()
{
    QImage bild(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            bild.setPixel(x, y,
                y < 75 ? (x < 100 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                       : (x < 100 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return bild;
}

class FilmfahrtWerkTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_auftrag.bild = Quadranten();
        m_auftrag.nBreite = 64;
        m_auftrag.nHoehe = 48;
        m_auftrag.strDatei = m_tmp.file(u"Fahrt.avi"_s);
        // Start on the top-left quadrant, end on the bottom-right one, default times.
        m_auftrag.rects = CFilmfahrtWerk::FrameListe(
            { { CRect(0, 0, 100, 75), 1.0, 3.0 }, { CRect(100, 75, 200, 150), 1.0, 3.0 } }, 25);
    }
    FilmfahrtErgebnis Erstellen(
        IFilmSchreiber& schreiber, const std::function<void(int, int)>& fortschritt = {})
    {
        LongOperationPump pumpe;
        return CFilmfahrtWerk::Erstellen(pumpe, m_auftrag, schreiber, m_abbruch, fortschritt);
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    FilmfahrtAuftrag m_auftrag;
    std::atomic<bool> m_abbruch { false };
};

TEST(FilmfahrtListe, HoldAndTravelTimesGiveThePictures)
{
    const CRect a(0, 0, 40, 30), b(100, 60, 140, 90), c(20, 20, 60, 50), d(60, 0, 100, 30);
    struct Fall
    {
        const char* name;
        std::vector<FahrtPunkt> punkte;
        int nFps;
        size_t nBilder;
    };
    const Fall faelle[] = {
        { "Vorgaben", { { a, 1.0, 3.0 }, { b, 1.0, 3.0 } }, 25, 125 },
        { "mit dem 1. Schlüsselbild", { { a, 1.0, 3.0 }, { c, 1.0, 3.0 }, { b, 1.0, 3.0 } }, 25, 225 },
        { "mit beiden Schlüsselbildern", { { a, 1.0, 3.0 }, { c, 1.0, 3.0 }, { d, 1.0, 3.0 }, { b, 1.0, 0 } },
            25, 325 },
        { "halbe Sekunde stehen", { { a, 0.5, 0 }, { b, 0, 0 } }, 25, 13 },
        { "Zeiten 0", { { a, 0, 0 }, { b, 0, 0 } }, 25, 0 },
        { "Zehntelsekunden bei 30", { { a, 0.1, 2.5 }, { b, 0.25, 3.0 } }, 30, 3 + 75 + 8 },
        { "nur das Startbild", { { a, 2.0, 3.0 } }, 10, 20 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(CFilmfahrtWerk::FrameListe(f.punkte, f.nFps).size(), f.nBilder);
    }

    // Start and end in one place: the full number of pictures, all alike.
    const std::vector<CRect> gleich = CFilmfahrtWerk::FrameListe({ { a, 1.0, 3.0 }, { a, 1.0, 3.0 } }, 25);
    ASSERT_EQ(gleich.size(), 125u);
    EXPECT_TRUE(std::all_of(gleich.begin(), gleich.end(), [&](const CRect& r) { return r == a; }));

    // The steps from left 0 to 100 over 75 steps: the first is the start itself, step 1 at 1,
    // step 37 at 49 (rounded), the end only with its hold copies.
    const CRect von(0, 0, 40, 30), nach(100, 60, 140, 90);
    const std::vector<CRect> l = CFilmfahrtWerk::FrameListe({ { von, 1.0, 3.0 }, { nach, 1.0, 0 } }, 25);
    ASSERT_EQ(l.size(), 125u);
    EXPECT_EQ(FahrtText(l[24]), FahrtText(von));
    EXPECT_EQ(FahrtText(l[25]), FahrtText(von));
    EXPECT_EQ(FahrtText(l[26]), FahrtText(CRect(1, 1, 41, 31)));
    EXPECT_EQ(FahrtText(l[25 + 37]), FahrtText(CRect(49, 30, 89, 60)));
    EXPECT_EQ(FahrtText(l[25 + 74]), FahrtText(CRect(99, 59, 139, 89)));
    EXPECT_EQ(FahrtText(l[100]), FahrtText(nach));
    // Backwards the edges round the same way (+ 0.5, truncated).
    const std::vector<CRect> z = CFilmfahrtWerk::FrameListe({ { nach, 0, 3.0 }, { von, 0, 0 } }, 25);
    ASSERT_EQ(z.size(), 75u);
    EXPECT_EQ(FahrtText(z[1]), FahrtText(CRect(99, 59, 139, 89)));
}

TEST(FilmfahrtListe, RectanglesArePushedInsideThePicture)
{
    struct Fall
    {
        CRect ein, aus;
    };
    const Fall faelle[] = {
        { { -1, 5, 50, 60 }, { 0, 5, 50, 60 } },
        { { 60, 60, 101, 101 }, { 60, 60, 100, 100 } },
        { { 50, 60, 10, 20 }, { 10, 20, 50, 60 } },
        { { 150, 150, 200, 200 }, { 99, 99, 100, 100 } },
        { { 0, 0, 100, 100 }, { 0, 0, 100, 100 } },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FahrtText(CFilmfahrtWerk::Begrenzen(f.ein, QSize(100, 100))), FahrtText(f.aus));
}

TEST_F(FilmfahrtWerkTest, TheFilmRunsFromTheStartFrameToTheEndFrame)
{
    CWriteAvi avi;
    const auto schreiber = CFilmWerk::AviSchreiber(avi, AviOptionen { AviOptionen::MOTION_JPEG, 90 });
    QList<int> fortschritt;
    const FilmfahrtErgebnis ergebnis
        = Erstellen(*schreiber, [&](int nFertig, int) { fortschritt << nFertig; });
    EXPECT_TRUE(ergebnis.bOk);
    EXPECT_EQ(ergebnis.nBilder, 125);
    EXPECT_EQ(fortschritt.last(), 125);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // 125 pictures of one sample each and the closing one: 5.04 s.
    EXPECT_EQ(avi.m_nSamples, 126);
    EXPECT_EQ(avi.m_nFilmLaenge, 5040);

    CFilmLeser leser;
    QString strFehler;
    ASSERT_TRUE(leser.Oeffnen(m_auftrag.strDatei, &strFehler)) << qPrintable(strFehler);
    EXPECT_EQ(leser.Groesse(), QSize(64, 48));
    EXPECT_EQ(leser.Frames(), 126);
    const auto nah = [](QRgb ist, QRgb soll) {
        return std::abs(qRed(ist) - qRed(soll)) < 40 && std::abs(qGreen(ist) - qGreen(soll)) < 40
            && std::abs(qBlue(ist) - qBlue(soll)) < 40;
    };
    const QImage erstes = leser.Bild(0);
    const QImage letztes = leser.Bild(124);
    ASSERT_FALSE(erstes.isNull());
    ASSERT_FALSE(letztes.isNull());
    for (const QPoint p : { QPoint(4, 4), QPoint(32, 24), QPoint(59, 43) }) {
        EXPECT_TRUE(nah(erstes.pixel(p), qRgb(255, 0, 0))) << p.x() << "," << p.y();
        EXPECT_TRUE(nah(letztes.pixel(p), qRgb(255, 255, 0))) << p.x() << "," << p.y();
    }
    // Half way the frame straddles all four quadrants.
    const QImage mitte = leser.Bild(62);
    EXPECT_TRUE(nah(mitte.pixel(4, 4), qRgb(255, 0, 0)));
    EXPECT_TRUE(nah(mitte.pixel(59, 43), qRgb(255, 255, 0)));
}

TEST_F(FilmfahrtWerkTest, RepeatedRectanglesHandTheSamePictureAgain)
{
    // A start square at the picture's edge whose travel would round past it.
    m_auftrag.nFps = 30;
    m_auftrag.nInterpolation = 7;
    m_auftrag.rects = CFilmfahrtWerk::FrameListe(
        { { CRect(0, 0, 40, 30), 0.2, 0.1 }, { CRect(161, 121, 201, 151), 0.1, 0 } }, m_auftrag.nFps);
    ASSERT_EQ(m_auftrag.rects.size(), 6u + 3u + 3u);
    FahrtRecorder recorder;
    const FilmfahrtErgebnis ergebnis = Erstellen(recorder);
    EXPECT_TRUE(ergebnis.bOk);
    EXPECT_EQ(recorder.m_nFps, 30);
    EXPECT_FALSE(recorder.m_bKuerzen);
    EXPECT_EQ(recorder.m_strPfad, m_auftrag.strDatei);
    EXPECT_EQ(recorder.m_groesse, QSize(64, 48));
    ASSERT_EQ(recorder.m_keys.size(), 12u);
    EXPECT_EQ(recorder.m_zeiten, std::vector<int>(12, 0));
    EXPECT_EQ(recorder.m_nLetzte, std::vector<int> { 11 });
    EXPECT_EQ(recorder.m_nClose, 1);
    // The held pictures and the first moving step (the start itself) are the first picture
    // again; the two further steps and the end are new, the end's hold copies the end again.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(recorder.m_keys[i], recorder.m_keys[0]) << i;
    for (size_t i = 7; i < 10; ++i)
        EXPECT_NE(recorder.m_keys[i], recorder.m_keys[i - 1]) << i;
    EXPECT_EQ(recorder.m_keys[10], recorder.m_keys[9]);
    EXPECT_EQ(recorder.m_keys[11], recorder.m_keys[9]);
    // The end reaches past the picture by a pixel: cut inside it, so the film's edge is the
    // picture's yellow, not an empty seam.
    for (const QPoint p : { QPoint(63, 47), QPoint(63, 0), QPoint(0, 47) })
        EXPECT_EQ(recorder.m_letztes.pixel(p), qRgb(255, 255, 0)) << p.x() << "," << p.y();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(FilmfahrtWerkTest, CancelAndAPictureThatCannotBeCutEndTheFilmWithWhatWasWritten)
{
    FahrtRecorder recorder;
    const FilmfahrtErgebnis abgebrochen = Erstellen(recorder, [this](int nFertig, int) {
        if (nFertig == 10)
            m_abbruch = true;
    });
    EXPECT_TRUE(abgebrochen.bAbgebrochen);
    EXPECT_FALSE(abgebrochen.bOk);
    EXPECT_EQ(abgebrochen.nBilder, 10);
    EXPECT_EQ(recorder.m_keys.size(), 10u);
    EXPECT_TRUE(recorder.m_nLetzte.empty());
    EXPECT_EQ(recorder.m_nClose, 1);

    // No picture to cut from: nothing written, nothing opened, the reason for the box.
    m_abbruch = false;
    m_auftrag.bild = QImage();
    FahrtRecorder leer;
    const FilmfahrtErgebnis fehler = Erstellen(leer);
    EXPECT_FALSE(fehler.bOk);
    EXPECT_FALSE(fehler.bAbgebrochen);
    EXPECT_EQ(fehler.nBilder, 0);
    EXPECT_EQ(fehler.strSchnittFehler,
        u"Das 1. Filmbild (64 × 48 Bildpunkte) kann nicht aus dem Bild geschnitten werden: der Speicher "
        u"reicht nicht."_s);
    EXPECT_TRUE(leer.m_keys.empty());
    EXPECT_EQ(leer.m_nClose, 0);
}

} // namespace
