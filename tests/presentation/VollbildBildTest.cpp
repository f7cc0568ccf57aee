// The screen picture of the full-screen window on a 1600 x 1200 client: where the picture lies
// for every zoom, and pixel probes of background, caption box, picture number and
// short-version marker as the settings in a temporary INI ask for them.

#include "presentation/VollbildBild.h"
#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kSchirm(1600, 1200);

// With nFlag 0 no mode is set and the factor nZaehler / nNenner decides the size. The values 1 to
// 5 each set one mode flag, and the factor is then left at 1:1 by the calls in this test program.
ZOOM_INFO Zoom(int nFlag, int nZaehler = 1, int nNenner = 1)
{
    ZOOM_INFO z;
    z.bOriginalMaxBildschirm = nFlag == 1;
    z.bFenster = nFlag == 2;
    z.bFensterhoehe = nFlag == 3;
    z.bFensterbreite = nFlag == 4;
    z.bGekachelt = nFlag == 5;
    z.nZaehler = nZaehler;
    z.nNenner = nNenner;
    return z;
}

// The picture is scaled first and then centred, so a side larger than the screen gets a negative
// origin. For "fit width, tall" the factor is 1600 / 1000 = 1.6, the height 3000 * 1.6 = 4800 and
// the top (1200 - 4800) / 2 = -1800.
TEST(VollbildBildRect, EveryZoomPlacesThePictureOnTheScreen)
{
    struct Fall
    {
        const char* name;
        QSize bild;
        ZOOM_INFO zoom;
        QRect erwartet;
    };
    // Sizes are cut to whole pixels: a third of 3001 x 1000 is 1000 x 333, at (1600 - 1000) / 2 =
    // 300 and (1200 - 333) / 2 = 433. In the last case (1600 - 1601) / 2 gives 0, where rounding
    // down would give -1.
    const Fall faelle[] = {
        { "own size, larger than the screen", { 4000, 3000 }, Zoom(1), { 0, 0, 1600, 1200 } },
        { "own size, smaller", { 800, 600 }, Zoom(1), { 400, 300, 800, 600 } },
        { "fit width, tall", { 1000, 3000 }, Zoom(4), { 0, -1800, 1600, 4800 } },
        { "fit height, tall", { 1000, 3000 }, Zoom(3), { 600, 0, 400, 1200 } },
        { "fit height, wide", { 4000, 1000 }, Zoom(3), { -1600, 0, 4800, 1200 } },
        { "fit screen enlarges", { 400, 300 }, Zoom(2), { 0, 0, 1600, 1200 } },
        { "fit screen, wide", { 3200, 1000 }, Zoom(2), { 0, 350, 1600, 500 } },
        { "one third", { 3001, 1000 }, Zoom(0, 1, 3), { 300, 433, 1000, 333 } },
        { "double", { 800, 600 }, Zoom(0, 2, 1), { 0, 0, 1600, 1200 } },
        { "1:1 larger than the screen", { 4000, 3000 }, Zoom(0), { -1200, -900, 4000, 3000 } },
        { "denominator 0 counts as 1:1", { 800, 600 }, Zoom(0, 5, 0), { 400, 300, 800, 600 } },
        { "tiled", { 300, 200 }, Zoom(5), { 0, 0, 1600, 1200 } },
        { "an odd rest rounds toward zero", { 1601, 1201 }, Zoom(0), { 0, 0, 1601, 1201 } },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CVollbildBild::BerechneBildRect(f.bild, kSchirm, f.zoom), f.erwartet) << f.name;
}

/// The factors the fake unsharp mask was called with.
std::vector<std::pair<float, float>> g_vollbildMaske;

// Installed through a plain function pointer in the services, so it has no object to record into
// and uses the global list. It hands the picture back unchanged; only the factors matter to the
// test.
QImage VollbildFakeMaske(const QImage& quelle, float radius, float tiefe)
{
    g_vollbildMaske.emplace_back(radius, tiefe);
    return quelle;
}

class VollbildBildTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_tree.write(u"Korvinax.ini"_s));
        // The list is global and outlives a test, so calls left by an earlier one are dropped
        // here.
        g_vollbildMaske.clear();
    }

    /// A picture record whose file (PNG) holds `bild`.
    std::unique_ptr<CBild> Bild(const QImage& bild, const QString& strName = u"bild.png"_s)
    {
        const QString strPfad = m_tree.file(strName);
        EXPECT_TRUE(bild.save(strPfad, "PNG"));
        auto p = std::make_unique<CBild>();
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        // The size must match the file: Schirm computes the picture's rectangle from the record
        // and not from the loaded image.
        p->SetBildSize(bild.width(), bild.height());
        return p;
    }
    static QImage Einfarbig(QSize groesse, QColor farbe)
    {
        QImage bild(groesse, QImage::Format_RGB32);
        bild.fill(farbe);
        return bild;
    }
    // Writes straight into the INI. A value takes effect at the next VollbildEinstellungen::Lesen,
    // which Schirm calls anew each time, so a test can change settings between two pictures.
    void Setze(const char* key, int nWert)
    {
        m_ini->WriteInt(u"VOLLBILD"_s, QString::fromLatin1(key), nWert);
    }
    void Setze(const char* key, const QString& strWert)
    {
        m_ini->WriteString(u"VOLLBILD"_s, QString::fromLatin1(key), strWert);
    }

    /// The screen picture of `bild` for the settings of the INI, own size at most the screen.
    QImage Schirm(CBild& bild, const QString& strNummer = {}, ZOOM_INFO zoom = Zoom(1))
    {
        CVollbildBild renderer(VollbildEinstellungen::Lesen(m_ini.get()));
        const QRect rect = CVollbildBild::BerechneBildRect(bild.GetBildSize(), kSchirm, zoom);
        // The fixed format gives each pixel full alpha, so the probes can be compared directly
        // with qRgb values and whole areas with images made by Einfarbig.
        return renderer.Berechne(bild, kSchirm, rect, QPoint(0, 0), zoom, strNummer)
            .convertToFormat(QImage::Format_RGB32);
    }

    /// The rows of column `x` whose pixel is black (the box's outline), from the top.
    static std::vector<int> SchwarzeZeilen(const QImage& schirm, int x)
    {
        std::vector<int> zeilen;
        for (int y = 0; y < schirm.height(); ++y) {
            // Only exact black counts; a pixel blended with its surroundings is passed over.
            if (schirm.pixel(x, y) == qRgb(0, 0, 0))
                zeilen.push_back(y);
        }
        return zeilen;
    }

    // Declared before m_ini and so destroyed after it: the profile goes first, while the tree
    // holding its file still exists.
    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
};

// Compares the three colours channel by channel and leaves alpha out. The tolerance is inclusive:
// with 2, a channel of 214 still matches 216.
bool Nahe(QRgb ist, QRgb soll, int nToleranz)
{
    return std::abs(qRed(ist) - qRed(soll)) <= nToleranz && std::abs(qGreen(ist) - qGreen(soll)) <= nToleranz
        && std::abs(qBlue(ist) - qBlue(soll)) <= nToleranz;
}

TEST_F(VollbildBildTest, TheCaptionBoxLiesOverTheBackgroundAtTheTopOrTheBottom)
{
    // Lower-case letters without ascenders leave the top rows of the box free of ink.
    auto pBild = Bild(Einfarbig({ 800, 600 }, QColor(200, 0, 0)));
    pBild->SetText(u"nur ein warmer sommer"_s, CBild::TEXT_BESCHREIBUNG);
    // Code 2 asks for the description, the only caption text this record has.
    Setze("CHECKFLAGS", 2);
    struct Fall
    {
        int nTextUnten;
        int nRandZeile; ///< where the outline's outer edge lies
    };
    // The box keeps 20 pixels from the edge it belongs to: row 20 at the top, 1200 - 20 = 1180 at
    // the bottom.
    for (const Fall f : { Fall { 0, 20 }, Fall { 1, 1180 } }) {
        Setze("TEXTUNTEN", f.nTextUnten);
        const QImage schirm = Schirm(*pBild);
        EXPECT_EQ(schirm.pixel(10, 600), qRgb(128, 128, 128)) << "background";
        EXPECT_EQ(schirm.pixel(800, 600), qRgb(200, 0, 0)) << "the picture in the middle";
        // Column 800 is the middle of the screen and cuts both outlines. Black letter pixels may
        // lie between them, so only the first and the last black row are used as the edges.
        const std::vector<int> schwarz = SchwarzeZeilen(schirm, 800);
        ASSERT_GE(schwarz.size(), 2u) << f.nTextUnten;
        const int oben = schwarz.front();
        const int unten = schwarz.back();
        if (f.nTextUnten)
            EXPECT_NEAR(unten, f.nRandZeile, 1);
        else
            EXPECT_NEAR(oben, f.nRandZeile, 1);
        // At 96 dpi 16 pt are about 21 pixels, and the box adds its margins. The bounds leave room
        // for different fonts but not for a second line.
        EXPECT_GT(unten - oben, 15) << "one line of a 16 pt font";
        EXPECT_LT(unten - oben, 40);
        // Partly transparent white over the grey, above the letters.
        EXPECT_TRUE(Nahe(schirm.pixel(800, oben + 3), qRgb(216, 216, 216), 2))
            << std::hex << schirm.pixel(800, oben + 3);
    }
}

// Both cases leave out the box, but only the first leaves out the text as well. The counts over
// the top rows tell the two apart.
TEST_F(VollbildBildTest, NoBoxWithoutACaptionOrWithBrushTypeNine)
{
    struct Fall
    {
        const char* name;
        QString strBeschreibung;
        QString strBrushBk; ///< empty: the default
        bool bText; ///< letters are drawn
    };
    const Fall faelle[] = {
        { "empty description", QString(), QString(), false },
        { "brush type 9", u"nur ein warmer sommer"_s, u"0,0,9,0"_s, true },
    };
    for (const Fall& f : faelle) {
        auto pBild = Bild(Einfarbig({ 800, 600 }, QColor(200, 0, 0)));
        pBild->SetText(f.strBeschreibung, CBild::TEXT_BESCHREIBUNG);
        Setze("CHECKFLAGS", 2);
        Setze("BrushBk", f.strBrushBk);
        const QImage schirm = Schirm(*pBild);
        int nNichtGrau = 0;
        // The picture of 800 x 600 starts at row 300, so the first 120 rows hold only background
        // and caption.
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 1600; ++x)
                nNichtGrau += schirm.pixel(x, y) != qRgb(128, 128, 128);
        }
        // With letters drawn the black test is waived, as the ink itself may be black in column
        // 800.
        EXPECT_TRUE(SchwarzeZeilen(schirm, 800).empty() || f.bText) << f.name;
        if (f.bText) {
            // Only the letters differ from the background: no filled box around them.
            EXPECT_GT(nNichtGrau, 0) << f.name;
            // The band has 120 * 1600 = 192000 pixels; thin letters change a small part of it.
            EXPECT_LT(nNichtGrau, 4000) << f.name;
            // Row 23 lies three pixels below the place of the box's upper outline, inside the box
            // but above the letters. Plain grey here shows that no fill was drawn.
            EXPECT_EQ(schirm.pixel(800, 23), qRgb(128, 128, 128)) << f.name;
        } else {
            EXPECT_EQ(nNichtGrau, 0) << f.name;
        }
    }
}

// Each word takes ten characters with its blank, so 255 characters end after "abcde" of the 26th
// word. The cut goes back to the blank that closes the 25th, keeps that blank and adds the dots:
// 250 + 3 characters.
TEST_F(VollbildBildTest, ALongDescriptionIsCutAfterItsLastBlankWithDots)
{
    auto pBild = Bild(Einfarbig({ 80, 60 }, Qt::blue));
    // Words of nine letters and a blank: the 255th character falls into a word.
    QString strLang;
    while (strLang.size() < 300)
        strLang += u"abcdefghi "_s;
    strLang.truncate(300);
    pBild->SetText(strLang, CBild::TEXT_BESCHREIBUNG);
    Setze("CHECKFLAGS", 2);
    Setze("MAX_CHAR", 255);
    const CVollbildBild renderer(VollbildEinstellungen::Lesen(m_ini.get()));
    EXPECT_EQ(renderer.BildText(pBild.get()), strLang.left(250) + u"..."_s);
}

// The thesaurus line holds the picture's terms from the shared "Thesaurus.txt", sorted, with
// " | " between the levels; ids without a term are left out.
TEST_F(VollbildBildTest, TheThesaurusLineShowsThePicturesTerms)
{
    // The thesaurus is found through the program profile in the services and its shared path, so
    // the test's INI has to be installed there before the text is built.
    changeServices([this](CoreServices& s) { s.document.programProfile = m_ini.get(); });
    m_ini->WriteString(u"SharedPath"_s, u"TextTreePath"_s, m_tree.mkdir(u"geteilt"_s));
    // The byte E4 is the single-byte "ä" of the Windows code page, not UTF-8; the expected text
    // below holds the decoded letter. The bar in the file separates the levels of a term.
    m_tree.write(u"geteilt/Thesaurus.txt"_s, "[Thesaurus]\r\n3=Natur|Tiere\r\n9=Natur|B\xE4ume|Eiche\r\n");
    auto pBild = Bild(Einfarbig({ 80, 60 }, Qt::blue));
    // Neither sorted nor complete on purpose: 4 has no entry and drops out, and 9 comes before 3
    // in the result only because "Bäume" sorts before "Tiere".
    pBild->m_Thesaurus = { 9, 4, 3 };
    Setze("CHECKFLAGS", 262144);
    // CHECKFLAGS holds the codes as a bit mask and this key lists them as text; the thesaurus code
    // is given in both.
    Setze("SORTIERREIHENFOLGE", u"262144"_s);
    const CVollbildBild renderer(VollbildEinstellungen::Lesen(m_ini.get()));
    EXPECT_EQ(renderer.BildText(pBild.get()), u"Natur | Bäume | Eiche\r\nNatur | Tiere"_s);
}

// The test counts pixels of the exact number colour inside and outside the corner of 300 x 60,
// which checks place, colour and height without knowing the shapes of the digits.
TEST_F(VollbildBildTest, ThePictureNumberIsGreenAtTheBottomRightIn30Points)
{
    auto pBild = Bild(Einfarbig({ 800, 600 }, Qt::blue));
    Setze("BILDNUMMER", 1);
    const QImage schirm = Schirm(*pBild, u"3 / 12"_s);
    // The start values are the wrong way round so that the first green pixel sets both. If none is
    // found, the height is -1 - 1200 and the lower bound fails.
    int nOben = 1200;
    int nUnten = -1;
    int nGruen = 0;
    int nGruenAussen = 0;
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            // Edge pixels blended with the grey do not have this exact value and are not counted,
            // hence the loose limits on the height.
            if (schirm.pixel(x, y) != qRgb(0, 192, 0))
                continue;
            if (QRect(1300, 1140, 300, 60).contains(x, y)) {
                ++nGruen;
                nOben = std::min(nOben, y);
                nUnten = std::max(nUnten, y);
            } else {
                ++nGruenAussen;
            }
        }
    }
    EXPECT_GT(nGruen, 100);
    EXPECT_EQ(nGruenAussen, 0);
    // Digits of a 30 pt (40 pixel) font stand about 29 pixels high.
    EXPECT_GE(nUnten - nOben, 24);
    EXPECT_LE(nUnten - nOben, 34);

    // The number text is still handed over, so the plain grey corner shows that the setting alone
    // suppresses it.
    Setze("BILDNUMMER", 0);
    const QImage ohne = Schirm(*pBild, u"3 / 12"_s);
    EXPECT_EQ(ohne.copy(1300, 1140, 300, 60), Einfarbig({ 300, 60 }, QColor(128, 128, 128)));
}

TEST_F(VollbildBildTest, TheMarkerIsCrossedOutUnlessThePictureBelongsToTheShortVersion)
{
    auto pBild = Bild(Einfarbig({ 800, 600 }, Qt::blue));
    // The marker fills the 25 x 25 pixels of the bottom left corner; its middle is (12, 1187),
    // where the strokes of the cross meet.
    const QPoint mitte(12, 1200 - 25 + 12);
    struct Fall
    {
        int nKurzfassung;
        quint32 nFlags;
        bool bMarker;
        bool bRot;
    };
    const Fall faelle[] = {
        { 1, 0, true, true },
        { 1, CVollbildBild::FLAG_KURZFASSUNG, true, false },
        { 0, 0, false, false },
        { 0, CVollbildBild::FLAG_KURZFASSUNG, false, false },
    };
    for (const Fall& f : faelle) {
        Setze("KURZFASSUNG", f.nKurzfassung);
        pBild->m_nFlags = f.nFlags;
        const QImage schirm = Schirm(*pBild);
        const QRgb p = schirm.pixel(mitte);
        // The wide margins accept a red that is blended a little. The comparison works both ways:
        // without a cross, or without a marker, the middle must not be red.
        EXPECT_EQ(qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60, f.bRot)
            << f.nKurzfassung << " " << f.nFlags;
        // Column 1 of the last row belongs to the marker but lies off its middle, so it shows
        // whether a marker is there, crossed out or not.
        EXPECT_EQ(schirm.pixel(1, 1199) != qRgb(128, 128, 128), f.bMarker)
            << f.nKurzfassung << " " << f.nFlags;
        EXPECT_EQ(schirm.pixel(40, 1190), qRgb(128, 128, 128)) << "the marker is 25 pixels wide";
    }
}

TEST_F(VollbildBildTest, SharpeningCallsTheInstalledMaskWithTheLevelsFactors)
{
    // The mask is reached only through the services, so installing the fake there is enough to
    // observe each call.
    changeServices([](CoreServices& s) { s.features.unsharpMask = &VollbildFakeMaske; });
    auto pBild = Bild(Einfarbig({ 80, 60 }, Qt::blue));
    for (int nStufe : { 0, 2 }) {
        g_vollbildMaske.clear();
        Setze("SCHARFZEICHNEN", nStufe);
        Schirm(*pBild);
        float f1 = 0;
        float f2 = 0;
        // The expected factors come from the same table function, so the test checks that they are
        // passed on for the level, not their values. Level 0 must not call the mask at all.
        CUtilBitmap::GetScharfzeichnenFaktor(nStufe, f1, f2);
        if (nStufe == 0) {
            EXPECT_TRUE(g_vollbildMaske.empty());
            continue;
        }
        ASSERT_EQ(g_vollbildMaske.size(), 1u);
        // Guards the comparison below: with factors left at 0 it would prove little.
        EXPECT_GT(f1, 0);
        EXPECT_EQ(g_vollbildMaske[0], std::make_pair(f1, f2));
    }
}

// The screen holds 1600 / 300 = 5 1/3 tiles across and 1200 / 200 = 6 down. The offset (1200,
// 1000) is four tiles right and five down, so (299, 199) is probed at (1499, 1199), in the last
// row.
TEST_F(VollbildBildTest, TiledRepeatsThePictureFromTheTopLeftCorner)
{
    QImage muster(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        // Red runs from 0 to 255 over the width and green over the height, so a tile that is
        // shifted or scaled shows at the probes. PNG keeps the values exactly.
        for (int x = 0; x < 300; ++x)
            muster.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
    }
    auto pBild = Bild(muster);
    const QImage schirm = Schirm(*pBild, {}, Zoom(5));
    for (const QPoint p : { QPoint(0, 0), QPoint(37, 51), QPoint(299, 199) }) {
        EXPECT_EQ(schirm.pixel(p), muster.pixel(p));
        EXPECT_EQ(schirm.pixel(p + QPoint(300, 0)), muster.pixel(p));
        EXPECT_EQ(schirm.pixel(p + QPoint(1200, 1000)), muster.pixel(p));
    }
    EXPECT_EQ(pBild->GetBitmap(), nullptr) << "the tiled fill frees the picture it loaded";
}

} // namespace
