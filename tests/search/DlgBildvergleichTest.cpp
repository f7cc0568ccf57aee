// The picture comparison: the grids of mean colours (cell sizes, the cells a small picture
// leaves empty, each cell checked against a mean computed here), the pair test at the
// thresholds of the accuracy table, its early stop against the full walk, and the dialog's
// comparison over shown pictures painted by the tests: groups, chains, the marked mode, Esc
// after a block, and the result of the workers against the one-thread walk.

#include "search/DlgBildvergleich.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/Farbraster.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using namespace suchtest;

namespace {

/// An n × n picture whose pixels are the cells' colours: its grid at n holds them exactly.
QImage ausZellen(int n, const std::vector<QRgb>& zellen)
{
    // Every pixel is set by the loops below, so the uninitialised memory of a fresh QImage never
    // shows. An n x n picture cut into n x n cells gives cells of one pixel, whose mean is the
    // pixel itself, so no rounding enters.
    QImage bild(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            bild.setPixel(x, y, zellen[size_t(y * n + x)]);
    return bild;
}

// Builds by hand the bytes MakeFarbraster is expected to return: a 1, then red, green and blue for
// each cell, and a single 0 as the end. 225 cells give 4 * 225 + 1 = 901 bytes. The pair tests can
// thus choose their cells directly, without painting a picture.
QByteArray rasterAus(const std::vector<QRgb>& zellen)
{
    QByteArray r;
    for (const QRgb c : zellen) {
        r.append(char(1));
        r.append(char(qRed(c)));
        r.append(char(qGreen(c)));
        r.append(char(qBlue(c)));
    }
    r.append(char(0));
    return r;
}

// Takes the generator by reference, so successive calls go on in one sequence and give different
// grids, while a fixed seed repeats the run. The order in which the three draws reach red, green
// and blue is left to the compiler, so no test may rest on particular colours.
std::vector<QRgb> zufallsZellen(int n, std::mt19937& zufall)
{
    std::uniform_int_distribution<int> wert(0, 255);
    std::vector<QRgb> zellen(size_t(n) * size_t(n));
    for (QRgb& c : zellen)
        c = qRgb(wert(zufall), wert(zufall), wert(zufall));
    return zellen;
}

/// `zellen` with `k` cells from `nAb` on with their red moved by `d` (kept inside 0 to 255 by
/// the sign).
std::vector<QRgb> verschoben(std::vector<QRgb> zellen, int k, int d, int nAb = 0)
{
    // Both branches leave the red exactly `d` away from where it was: with d = 16, 100 becomes
    // 116, and 250 becomes 234 because 266 would overflow the byte. Going down stays at 0 or above
    // as long as `d` is at most 128. Green and blue stay, so a single channel has to be enough to
    // make a cell count as off.
    for (int i = nAb; i < nAb + k; ++i) {
        const int r = qRed(zellen[size_t(i)]);
        zellen[size_t(i)]
            = qRgb(r + d <= 255 ? r + d : r - d, qGreen(zellen[size_t(i)]), qBlue(zellen[size_t(i)]));
    }
    return zellen;
}

// Walks the cells of each picture a second time with plain loops and compares entry by entry, so
// cell borders, the order row by row, the skipped cells and the rounding are all pinned down.
TEST(Farbraster, CellsTakeTheRestAndSmallPicturesLeaveCellsEmpty)
{
    struct Fall
    {
        int w, h, n;
        int nEintraege;
    };
    // The entry count is the number of columns that hold pixels times the number of such rows. For
    // 400 x 7 at 12 the cells are 33 wide and, since 7 / 12 is 0, one pixel high: 12 columns times
    // 7 rows make 84 entries, and the last five rows stay empty.
    const Fall faelle[] = {
        { 200, 150, 15, 225 }, // cells 13 x 10, the last row and column wider
        { 10, 10, 15, 100 }, // one pixel a cell, 125 cells empty
        { 19, 25, 20, 380 }, // 19 columns of one pixel, the last of 20 rows six high
        { 1, 1, 10, 1 },
        { 400, 7, 12, 12 * 7 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.w << "x" << f.h << " N=" << f.n);
        QImage bild(f.w, f.h, QImage::Format_ARGB32);
        // Alpha changes from pixel to pixel, beginning with 0 in the corner, so a mean weighted by
        // alpha, or one taken from premultiplied colours, would differ from the plain one computed
        // below.
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                bild.setPixel(x, y, qRgba(x % 256, y % 256, (x * 7 + y * 3) % 256, (x + y) % 256));
        const QByteArray r = Farbraster::MakeFarbraster(bild, f.n);
        // Has to stop the test on a mismatch, because the loop below reads the entries through a
        // raw pointer with no bounds check of its own.
        ASSERT_EQ(r.size(), 4 * f.nEintraege + 1);
        EXPECT_EQ(r.back(), char(0));
        // Each entry against the mean of its cell computed here, alpha left out.
        const int cw = std::max(1, f.w / f.n);
        const int ch = std::max(1, f.h / f.n);
        int nEintrag = 0;
        for (int cy = 0; cy < f.n; ++cy) {
            for (int cx = 0; cx < f.n; ++cx) {
                const int x0 = cx * cw, y0 = cy * ch;
                // The last column runs to the picture's edge and takes what the integer division
                // left over: 200 / 15 is 13, the last cell starts at 14 * 13 = 182 and is 18
                // pixels wide. The others are clipped at the edge, which matters when the picture
                // is smaller than the grid.
                const int x1 = cx == f.n - 1 ? f.w : std::min(f.w, x0 + cw);
                const int y1 = cy == f.n - 1 ? f.h : std::min(f.h, y0 + ch);
                // A cell beyond the picture gets no entry at all, not a black one, so later
                // entries move up and `nEintrag` counts separately from cx and cy. For 10 x 10 at
                // 15, column 12 starts at 12 but is clipped to 10 and is skipped. This also keeps
                // `nAnzahl` from being 0 in the divisions below.
                if (x0 >= x1 || y0 >= y1)
                    continue;
                long s[3] = {}, nAnzahl = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const QRgb p = bild.pixel(x, y);
                        s[0] += qRed(p);
                        s[1] += qGreen(p);
                        s[2] += qBlue(p);
                        ++nAnzahl;
                    }
                // Read as unsigned bytes, since a plain char may be signed and a mean of 200 would
                // then come out as -56.
                const auto* e = reinterpret_cast<const unsigned char*>(r.constData()) + 4 * nEintrag;
                ASSERT_EQ(e[0], 1) << cx << "," << cy;
                // Integer division drops the fraction, so the grid must round down as well: a mean
                // of 99.9 is expected as 99.
                EXPECT_EQ(e[1], s[0] / nAnzahl) << cx << "," << cy;
                EXPECT_EQ(e[2], s[1] / nAnzahl) << cx << "," << cy;
                EXPECT_EQ(e[3], s[2] / nAnzahl) << cx << "," << cy;
                ++nEintrag;
            }
        }
        EXPECT_EQ(nEintrag, f.nEintraege);
    }
    // A null picture gives an empty array without even the closing 0, which tells it apart from a
    // grid.
    EXPECT_TRUE(Farbraster::MakeFarbraster(QImage(), 15).isEmpty());
}

// Puts the same pairs through the plain walk and through both forms of the fast test, in both
// directions. An early stop that gave up one cell too soon or too late would show at the pairs
// lying just on either side of a threshold.
TEST(Farbraster, PairTestAtTheThresholdsOfTheTable)
{
    std::mt19937 zufall(7);
    const std::vector<QRgb> basis = zufallsZellen(15, zufall);
    const std::vector<QRgb> basis12 = zufallsZellen(12, zufall);
    const std::vector<QRgb> klein(basis.begin(), basis.begin() + 100);
    const VERGLEICH_STUFE& normal = Farbraster::kStufen[2];
    const VERGLEICH_STUFE& niedrig = Farbraster::kStufen[3];
    // `a` and `stufe` are references to locals that outlive the table. `b` is held by value
    // because most rows build it as a temporary.
    struct Fall
    {
        const char* name;
        const std::vector<QRgb>& a;
        std::vector<QRgb> b;
        const VERGLEICH_STUFE& stufe;
        bool bAehnlich;
    };
    // At normal, 27 cells off leave 198 of 225, exactly 88 %, and pass; 28 leave 197, about 87.6
    // %, and fail. A distance of 15 still counts as equal, 16 does not. At low, 116 of 144 is 80.6
    // % and passes, 115 is 79.9 % and fails. The short grid matches in all of its 100 cells, but
    // 100 of 225 is just 44 %. Starting at 197 puts the 28 differing cells last, where an early
    // stop learns of them latest.
    const Fall faelle[] = {
        { "the same grid", basis, basis, normal, true },
        { "27 of 225 cells off (88 %)", basis, verschoben(basis, 27, 16), normal, true },
        { "28 of 225 cells off (87 %)", basis, verschoben(basis, 28, 16), normal, false },
        { "the 28 cells at the end", basis, verschoben(basis, 28, 16, 197), normal, false },
        { "every cell off by the tolerance", basis, verschoben(basis, 225, 15), normal, true },
        { "every cell off by one more", basis, verschoben(basis, 225, 16), normal, false },
        { "a shorter grid counts against N x N", basis, klein, normal, false },
        { "low: 28 of 144 off (80 %)", basis12, verschoben(basis12, 28, 31), niedrig, true },
        { "low: 29 of 144 off (79 %)", basis12, verschoben(basis12, 29, 31), niedrig, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QByteArray a = rasterAus(f.a);
        const QByteArray b = rasterAus(f.b);
        EXPECT_EQ(Farbraster::SchlichtAehnlich(a, b, f.stufe), f.bAehnlich);
        // The list is filled with both grids so that the pair can be tested by entry pointers and
        // lengths as well as by index.
        Farbraster::CRasterListe liste;
        liste.Add(a);
        liste.Add(b);
        EXPECT_EQ(Farbraster::Aehnlich(
                      liste.Eintraege(0), liste.Laenge(0), liste.Eintraege(1), liste.Laenge(1), f.stufe),
            f.bAehnlich);
        EXPECT_EQ(Farbraster::Aehnlich(
                      liste.Eintraege(1), liste.Laenge(1), liste.Eintraege(0), liste.Laenge(0), f.stufe),
            f.bAehnlich)
            << "symmetric";
        EXPECT_EQ(Farbraster::Aehnlich(liste, 0, 1, f.stufe), f.bAehnlich) << "through the heads' block";
        EXPECT_EQ(Farbraster::Aehnlich(liste, 1, 0, f.stufe), f.bAehnlich) << "through the heads' block";
    }
}

// The picture is made of 20 x 20 flat blocks of 10 x 10 pixels, so a grid of 20 has exactly one
// block in each cell. Changing a single block then moves one mean by the full 2 levels instead of
// being thinned out by neighbours.
TEST(Farbraster, OneCellTwoLevelsRedderSeparatesAtVeryHighOnly)
{
    std::mt19937 zufall(11);
    // Staying at or below 240 leaves room for the 2 levels added to red later, so no value wraps
    // past 255.
    std::uniform_int_distribution<int> wert(10, 240);
    QImage a(200, 200, QImage::Format_RGB32);
    for (int by = 0; by < 20; ++by)
        for (int bx = 0; bx < 20; ++bx) {
            const QRgb c = qRgb(wert(zufall), wert(zufall), wert(zufall));
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    a.setPixel(bx * 10 + x, by * 10 + y, c);
        }
    QImage b = a.copy();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const QRgb p = b.pixel(x, y);
            b.setPixel(x, y, qRgb(qRed(p) + 2, qGreen(p), qBlue(p)));
        }
    // Indexed like kStufen: the strictest level has to tell the two pictures apart, the four
    // others have to take them as similar.
    const bool erwartet[5] = { false, true, true, true, true };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const VERGLEICH_STUFE& s = Farbraster::kStufen[i];
        const QByteArray ra = Farbraster::MakeFarbraster(a, s.nRaster);
        EXPECT_TRUE(Farbraster::SchlichtAehnlich(ra, Farbraster::MakeFarbraster(a.copy(), s.nRaster), s))
            << "the same picture at every accuracy";
        EXPECT_EQ(Farbraster::SchlichtAehnlich(ra, Farbraster::MakeFarbraster(b, s.nRaster), s), erwartet[i]);
    }
}

/// Families of grids around a few random ones: many similar pairs, chains and strangers.
std::vector<QByteArray> zufallsRaster(int nAnzahl, int n, unsigned seed)
{
    // Grids of the same family differ in a limited number of cells, which puts pairs on both sides
    // of the thresholds; independent random grids would hardly ever be similar. The seed fixes the
    // whole set.
    std::mt19937 zufall(seed);
    std::vector<std::vector<QRgb>> familien;
    // One family for every 20 grids: 300 grids share 15 families, 2000 share 100. The lower bound
    // of 1 keeps the range of `familie` valid for small counts.
    for (int i = 0; i < std::max(1, nAnzahl / 20); ++i)
        familien.push_back(zufallsZellen(n, zufall));
    std::uniform_int_distribution<int> familie(0, int(familien.size()) - 1);
    std::uniform_int_distribution<int> zellen(0, n * n / 4);
    std::uniform_int_distribution<int> abstand(0, 45);
    // Length of a cut grid, at least three quarters of the full one: 168 to 225 cells at 15. Such
    // grids bring unequal lengths into the comparison.
    std::uniform_int_distribution<int> laenge(n * n * 3 / 4, n * n);
    std::vector<QByteArray> raster;
    for (int i = 0; i < nAnzahl; ++i) {
        std::vector<QRgb> z = familien[size_t(familie(zufall))];
        // Cells are drawn with repetition, so fewer than `k` may change, and one hit twice can end
        // further away than a single step or back near its start.
        std::uniform_int_distribution<int> wo(0, n * n - 1);
        const int k = zellen(zufall);
        for (int j = 0; j < k; ++j) {
            QRgb& c = z[size_t(wo(zufall))];
            const int d = abstand(zufall);
            c = qRgb(qRed(c) + d <= 255 ? qRed(c) + d : qRed(c) - d, qGreen(c), qBlue(c));
        }
        if (i % 50 == 0)
            z.resize(size_t(laenge(zufall)));
        // Every seventh grid repeats the one before exactly.
        raster.push_back(i % 7 == 6 ? raster.back() : rasterAus(z));
    }
    return raster;
}

// Checks two layers in turn: first single pairs against the plain test, then whole groupings
// against the plain grouping, for several block counts. If the second part fails while the first
// holds, the cause lies in the blocks or the grouping and not in the pair test.
TEST(Farbraster, EarlyStopAndBlocksGiveTheGroupsOfTheFullWalk)
{
    for (int nStufe = 0; nStufe < 5; ++nStufe) {
        const VERGLEICH_STUFE& s = Farbraster::kStufen[nStufe];
        SCOPED_TRACE(nStufe);
        const std::vector<QByteArray> raster = zufallsRaster(300, s.nRaster, 100 + unsigned(nStufe));
        Farbraster::CRasterListe liste;
        for (const QByteArray& r : raster)
            liste.Add(r);
        int nAehnlich = 0;
        // The step of 3 in `j` samples about a third of the pairs, since each is tested three ways
        // at five accuracies; the groupings further down take in the full set.
        for (int i = 0; i < 300; ++i)
            for (int j = i + 1; j < 300; j += 3) {
                const bool b = Farbraster::SchlichtAehnlich(raster[size_t(i)], raster[size_t(j)], s);
                nAehnlich += b;
                ASSERT_EQ(Farbraster::Aehnlich(
                              liste.Eintraege(i), liste.Laenge(i), liste.Eintraege(j), liste.Laenge(j), s),
                    b)
                    << i << "," << j;
                ASSERT_EQ(Farbraster::Aehnlich(liste, i, j, s), b)
                    << "through the heads' block " << i << "," << j;
            }
        // Guards the test itself: with hardly any similar pairs, the comparisons above would agree
        // on "not similar" without proving much.
        EXPECT_GT(nAehnlich, 20) << "the families give similar pairs";
        for (const int m : { 0, 7 }) {
            for (const int nBloecke : { 1, 5, 64 }) {
                Farbraster::CAehnlichkeit matrix(300, m);
                // The boundaries hold the end of one block and the start of the next in the same
                // element, so n blocks need n + 1 of them. Starting at 0 and ending at Koepfe()
                // means that no row is left unfilled before the grouping reads the matrix.
                const std::vector<int> grenzen = matrix.Bloecke(nBloecke);
                ASSERT_EQ(grenzen.front(), 0);
                ASSERT_EQ(grenzen.back(), matrix.Koepfe());
                // Later blocks first: the rows do not depend on each other.
                for (size_t k = grenzen.size() - 1; k > 0; --k)
                    matrix.FuelleZeilen(liste, s, grenzen[k - 1], grenzen[k]);
                EXPECT_EQ(Farbraster::Gruppieren(matrix, matrix.Koepfe()),
                    Farbraster::SchlichtGruppieren(raster, m, s))
                    << "m=" << m << " blocks=" << nBloecke;
            }
        }
    }
}

// Makes OnInitDialog callable from outside, so that a test can set up the dialog without running
// its modal loop.
class OffenerDlgBildvergleich : public CDlgBildvergleich
{
public:
    using CDlgBildvergleich::CDlgBildvergleich;
    using CDlgBildvergleich::OnInitDialog;
};

// Drives the dialog as the search does: set up, choose and confirm, feed in pictures, compare,
// then read the result from `m_liste`. That list is both the source of the shown pictures and the
// place where the groups appear, so a test has to refill it before each comparison.
class DlgBildvergleichTest : public SuchDialogFixture
{
protected:
    // Marks must be set on the pictures in `m_liste` before this call, because the dialog chooses
    // its starting mode while it is being initialised. With 0 workers it makes the one-thread run
    // that the last test uses as its yardstick.
    std::unique_ptr<OffenerDlgBildvergleich> oeffnenBV(int nArbeiter = 0)
    {
        auto pDlg = std::make_unique<OffenerDlgBildvergleich>(dienste(), nullptr, nArbeiter);
        pDlg->OnInitDialog();
        return pDlg;
    }
    /// A shown picture from a file (no database) named `strName` holding `bild` as thumbnail.
    static CBild* gezeigt(const QString& strName, const QImage& bild, qint64 nKey = 0)
    {
        // Returned as a raw pointer to be handed on at once to `m_liste` or to the dialog; nothing
        // in the tests deletes it. A key of 0 stands for a picture that is not from a database.
        auto* p = new CBild;
        p->m_nKey = nKey;
        p->SetText(strName, CBild::TEXT_BESCHREIBUNG);
        EXPECT_TRUE(p->AdoptThumbnail(bild));
        return p;
    }
    void zeigen(const std::vector<std::pair<QString, QImage>>& bilder)
    {
        m_liste.DeleteAll();
        for (const auto& [strName, bild] : bilder)
            m_liste.Add(gezeigt(strName, bild));
    }
    QStringList namen() const
    {
        QStringList l;
        for (const CBild* p : m_liste)
            l.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
        return l;
    }
    /// Scope 3 as the search walks it (from the last shown picture to the first), then the
    /// comparison.
    void vergleichen(OffenerDlgBildvergleich& dlg, int nGenauigkeit = 2)
    {
        // The choices have to come before the click on button 1, which accepts the dialog. The
        // accuracy buttons have consecutive ids, so index 2 is the third button, normal. A failed
        // ASSERT leaves just this helper, and the calling test goes on.
        klick(dlg, Res::IDC_SUCH_ANGEZEIGTE);
        klick(dlg, Res::IDC_BV_GENAUIGKEIT + nGenauigkeit);
        klick(dlg, 1);
        ASSERT_EQ(dlg.result(), int(QDialog::Accepted));
        LongOperationPump pumpe;
        pumpe.run([&] {
            // Because the walk runs backwards, the last shown picture gets index 0 and becomes the
            // first head. That is why the expected names in the tests run against the order of
            // showing.
            for (qsizetype i = m_liste.GetSize() - 1; i >= 0; --i)
                dlg.MatchPicture(*m_liste[i]);
        });
        dlg.CompareBilder();
    }
};

TEST_F(DlgBildvergleichTest, OpensAtNormalWithThumbnailsAndTheMarkedModeWhenPicturesAreMarked)
{
    {
        auto pDlg = oeffnenBV();
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_BV_ALLE)->isChecked());
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_BV_MINIATUR)->isChecked());
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_BV_GENAUIGKEIT + 2)->isChecked());
        pDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
        SaveScreenshot(*pDlg, u"bildvergleich"_s);
        const QImage hinweis = ctl<QWidget>(*pDlg, Res::IDC_BV_HINWEIS)->grab().toImage();
        // Looks for one pixel that is clearly blue rather than for an exact colour, since the
        // smoothed edges of the letters blend with the background.
        bool bBlau = false;
        for (int y = 0; y < hinweis.height() && !bBlau; ++y)
            for (int x = 0; x < hinweis.width() && !bBlau; ++x) {
                const QColor c = hinweis.pixelColor(x, y);
                bBlau = c.blue() > 100 && c.red() < 60 && c.green() < 60;
            }
        EXPECT_TRUE(bBlau) << "the note in dark blue";
    }
    // Chooses every accuracy once in the marked mode's dialog, then switches to large pictures and
    // to all pictures. The values read after accepting must be the clicked ones and not the
    // defaults from opening.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        m_liste[1]->m_nFlags |= CBild::FLAG_SELECTED;
        auto pDlg = oeffnenBV();
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_BV_MARKIERTE)->isChecked());
        klick(*pDlg, Res::IDC_BV_GENAUIGKEIT + i);
        klick(*pDlg, Res::IDC_BV_GROSS);
        klick(*pDlg, Res::IDC_BV_ALLE);
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        EXPECT_EQ(pDlg->Stufe().nRaster, Farbraster::kStufen[i].nRaster);
        EXPECT_EQ(pDlg->Stufe().nSchwelle, Farbraster::kStufen[i].nSchwelle);
        EXPECT_EQ(pDlg->Groesse(), 1);
        EXPECT_EQ(pDlg->Modus(), 0);
    }
}

TEST_F(DlgBildvergleichTest, GroupsShownPicturesFromFilesHeadFirstAndChainsShowTheMiddleTwice)
{
    std::mt19937 zufall(3);
    const std::vector<QRgb> a = zufallsZellen(15, zufall);
    const std::vector<QRgb> b = verschoben(a, 20, 30); // 20 cells from A
    const std::vector<QRgb> c = verschoben(b, 20, 30, 20); // 20 other cells from B, 40 from A
    const QImage fremd = ausZellen(15, zufallsZellen(15, zufall));
    struct Fall
    {
        const char* name;
        std::vector<std::pair<QString, QImage>> bilder;
        QStringList erwartet;
    };
    // Up to 27 of 225 cells may be off at normal. A and B differ in 20, B and C in 20 others, A
    // and C in all 40. The walk meets C, X, B, A: C heads a group with B, B heads one with A, and
    // X has no partner and drops out. B is therefore listed twice.
    const Fall faelle[] = {
        { "A~B, B~C, not A~C",
            { { u"A"_s, ausZellen(15, a) }, { u"B"_s, ausZellen(15, b) }, { u"X"_s, fremd },
                { u"C"_s, ausZellen(15, c) } },
            { u"C"_s, u"B"_s, u"B"_s, u"A"_s } },
        { "a pair among strangers",
            { { u"X"_s, fremd }, { u"A"_s, ausZellen(15, a) }, { u"A2"_s, ausZellen(15, a) } },
            { u"A2"_s, u"A"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        zeigen(f.bilder);
        m_feedback.shown.clear();
        auto pDlg = oeffnenBV(2);
        vergleichen(*pDlg);
        // The walk went from the last shown picture to the first: that is the grid list's order.
        EXPECT_EQ(namen(), f.erwartet);
        EXPECT_TRUE(boxen().isEmpty()) << boxen().join(u'|').toStdString();
        for (const CBild* p : m_liste)
            EXPECT_EQ(p->m_nKey, 0) << "kept from the shown list, no database needed";
    }
}

TEST_F(DlgBildvergleichTest, IdenticalPicturesGroupAtEveryAccuracyAndStrangersEndEmptyWithTheMessage)
{
    std::mt19937 zufall(5);
    QImage bild(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            bild.setPixel(x, y, qRgb((x * 2) % 256, (y * 3) % 256, (x * y) % 256));
    // The second picture is a separate copy, so the match has to come from equal pixels. Picture 2
    // leads because the walk meets it first.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        zeigen({ { u"1"_s, bild }, { u"2"_s, bild.copy() } });
        auto pDlg = oeffnenBV();
        vergleichen(*pDlg, i);
        EXPECT_EQ(namen(), (QStringList { u"2"_s, u"1"_s }));
    }
    zeigen({ { u"1"_s, ausZellen(15, zufallsZellen(15, zufall)) },
        { u"2"_s, ausZellen(15, zufallsZellen(15, zufall)) } });
    // Drops whatever the loop above may have reported, so that the message expected below is the
    // sole one.
    m_feedback.shown.clear();
    auto pDlg = oeffnenBV();
    vergleichen(*pDlg);
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_KEINE_AEHNLICHEN) });
}

TEST_F(DlgBildvergleichTest, PicturesWithoutThumbnailAreReadFromTheirFilesInBothSizes)
{
    // Shown pictures of files without a held thumbnail: the thumbnail is made from the file in
    // memory, or the full picture is read; a file that cannot be read is left out.
    std::mt19937 zufall(17);
    // Scaling with the default fast transformation repeats pixels, so each of the 15 x 15 cells
    // becomes a flat block of 20 x 20. PNG keeps the pixels exactly, so a.png and b.png read back
    // as the same picture.
    const QImage muster = ausZellen(15, zufallsZellen(15, zufall)).scaled(300, 300);
    const QImage anders = ausZellen(15, zufallsZellen(15, zufall)).scaled(300, 300);
    ASSERT_TRUE(muster.save(m_tmp.file(u"a.png"_s)));
    ASSERT_TRUE(muster.save(m_tmp.file(u"b.png"_s)));
    ASSERT_TRUE(anders.save(m_tmp.file(u"c.png"_s)));
    m_tmp.write(u"kaputt.png"_s, "kein Bild");
    for (const int nGroesse : { Res::IDC_BV_MINIATUR, Res::IDC_BV_GROSS }) {
        SCOPED_TRACE(nGroesse);
        m_liste.DeleteAll();
        // The unreadable file stands between the good ones, so leaving it out must not shift the
        // later pictures onto wrong records. The walk meets b, c, kaputt, a, and the group of b
        // and a remains.
        for (const QString& strName : { u"a"_s, u"kaputt"_s, u"c"_s, u"b"_s }) {
            auto* p = new CBild;
            p->SetText(strName, CBild::TEXT_BESCHREIBUNG);
            p->SetText(m_tmp.file(strName + u".png"_s), CBild::TEXT_DATEINAME);
            m_liste.Add(p);
        }
        auto pDlg = oeffnenBV(2);
        klick(*pDlg, nGroesse);
        vergleichen(*pDlg);
        EXPECT_EQ(namen(), (QStringList { u"b"_s, u"a"_s }));
        for (const CBild* p : m_liste)
            EXPECT_FALSE(p->HasThumbnail()) << "no thumbnail was made into the record";
    }
}

// Four pairs of identical pictures would give 8 entries if the comparison ran to its end. Stopping
// after one of four blocks must show the finished groups and nothing from the rest.
TEST_F(DlgBildvergleichTest, EscAfterTheFirstBlockShowsTheGroupsSoFar)
{
    std::mt19937 zufall(9);
    std::vector<std::pair<QString, QImage>> bilder;
    for (int i = 0; i < 4; ++i) {
        const QImage bild = ausZellen(15, zufallsZellen(15, zufall));
        bilder.push_back({ u"%1a"_s.arg(i), bild });
        bilder.push_back({ u"%1b"_s.arg(i), bild });
    }
    zeigen(bilder);
    auto pDlg = oeffnenBV(2);
    pDlg->nBloecke = 4;
    int nAufrufe = 0;
    // Returning false is the stand in for Esc: it ends the comparison after the block just
    // reported, so a second call would mean that the stop was ignored.
    pDlg->blockFertig = [&](int nKoepfe) {
        ++nAufrufe;
        EXPECT_GT(nKoepfe, 0);
        return false;
    };
    vergleichen(*pDlg);
    EXPECT_EQ(nAufrufe, 1);
    // The first block holds the heads 3b and 3a (the walk's first two) at least.
    ASSERT_GE(m_liste.GetSize(), 2);
    EXPECT_LT(m_liste.GetSize(), 8);
    EXPECT_EQ(namen().mid(0, 2), (QStringList { u"3b"_s, u"3a"_s }));
}

// Feeds records in by hand, as a database search would. Of the shown list just the marked picture
// is taken in, so "fremd" does not appear among the records checked below.
TEST_F(DlgBildvergleichTest, MarkedPictureHeadsItsGroupAndIsNotComparedWithItself)
{
    std::mt19937 zufall(13);
    const std::vector<QRgb> a = zufallsZellen(15, zufall);
    m_liste.DeleteAll();
    m_liste.Add(gezeigt(u"fremd"_s, ausZellen(15, zufallsZellen(15, zufall)), 3));
    CBild* pMarkiert = gezeigt(u"markiert"_s, ausZellen(15, a), 7);
    pMarkiert->m_nFlags |= CBild::FLAG_SELECTED;
    m_liste.Add(pMarkiert);
    auto pDlg = oeffnenBV(2);
    ASSERT_EQ(pDlg->Modus(), 1);
    klick(*pDlg, 1);
    ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
    // Scope 1: the database's records, the marked one among them.
    pDlg->AddRecordIfMatch(gezeigt(u"erneut"_s, ausZellen(15, a), 7));
    pDlg->AddRecordIfMatch(gezeigt(u"aehnlich"_s, ausZellen(15, verschoben(a, 10, 30)), 8));
    pDlg->AddRecordIfMatch(gezeigt(u"anders"_s, ausZellen(15, zufallsZellen(15, zufall)), 9));
    // The grids are worked out by two workers, so the records may be read once these have
    // finished.
    pDlg->Abwarten();
    ASSERT_EQ(pDlg->Saetze().size(), 3u);
    EXPECT_EQ(pDlg->AnzahlMarkiert(), 1);
    EXPECT_EQ(pDlg->Saetze()[0].nKey, 7);
    EXPECT_TRUE(pDlg->Saetze()[0].bMarkiert);
    EXPECT_EQ(pDlg->Saetze()[1].nKey, 8);
    EXPECT_EQ(pDlg->Saetze()[2].nKey, 9);
    pDlg->CompareBilder();
    // Index 0 is the marked picture and index 1 the record with key 8, whose 10 changed cells are
    // well within the 27 allowed. The record with key 7 was left out on arrival, otherwise it
    // would have joined as a perfect match.
    EXPECT_EQ(pDlg->LetzteGruppen(), (std::vector<std::vector<int>> { { 0, 1 } }));
    // Without a database the similar record cannot be read back; the marked one stays.
    EXPECT_EQ(namen(), QStringList { u"markiert"_s });
}

// Pictures from files all have the key 0 here, so the key cannot tell that the walk has come upon
// the marked picture again. If it were taken as a new one, "markiert" would stand in its own group
// a second time.
TEST_F(DlgBildvergleichTest, MarkedPictureFromAFileMetAgainInTheShownListIsNotItsOwnTwin)
{
    std::mt19937 zufall(19);
    const std::vector<QRgb> a = zufallsZellen(15, zufall);
    zeigen({ { u"markiert"_s, ausZellen(15, a) }, { u"fremd"_s, ausZellen(15, zufallsZellen(15, zufall)) },
        { u"aehnlich"_s, ausZellen(15, verschoben(a, 5, 30)) } });
    m_liste[0]->m_nFlags |= CBild::FLAG_SELECTED;
    auto pDlg = oeffnenBV(2);
    ASSERT_EQ(pDlg->Modus(), 1);
    vergleichen(*pDlg);
    EXPECT_EQ(pDlg->AnzahlMarkiert(), 1);
    EXPECT_EQ(namen(), (QStringList { u"markiert"_s, u"aehnlich"_s }));
}

TEST_F(DlgBildvergleichTest, WorkersGiveTheGroupsOfTheOneThreadWalkOnTwoThousandPictures)
{
    const std::vector<QByteArray> raster = zufallsRaster(2000, 15, 77);
    std::vector<std::pair<QString, QImage>> bilder;
    for (size_t i = 0; i < raster.size(); ++i) {
        // A picture whose grid is the random one (cut grids become smaller pictures' grids
        // only when they are whole rows, so they are filled up here).
        std::vector<QRgb> zellen(225, qRgb(0, 0, 0));
        const auto* p = reinterpret_cast<const unsigned char*>(raster[i].constData());
        // The bound 4 * k + 4 keeps the closing 0 from being read as part of a cell: a full grid
        // of 901 bytes ends after k = 224. Cells missing from a cut grid stay black.
        for (qsizetype k = 0; 4 * k + 4 <= raster[i].size() && k < 225; ++k)
            zellen[size_t(k)] = qRgb(p[4 * k + 1], p[4 * k + 2], p[4 * k + 3]);
        bilder.push_back({ QString::number(i), ausZellen(15, zellen) });
    }
    QStringList erwartet;
    {
        zeigen(bilder);
        auto pDlg = oeffnenBV(0);
        vergleichen(*pDlg);
        erwartet = namen();
    }
    // The reference: the walk over the same grids in the search's order, pair after pair.
    std::vector<QByteArray> inOrdnung;
    // Reversed like the walk in `vergleichen`, because the order decides which picture heads a
    // group. An index i of the reference therefore belongs to picture size - 1 - i: index 0 is
    // picture 1999.
    for (auto it = bilder.rbegin(); it != bilder.rend(); ++it)
        inOrdnung.push_back(Farbraster::MakeFarbraster(it->second, 15));
    QStringList referenz;
    for (const auto& g : Farbraster::SchlichtGruppieren(inOrdnung, 0, Farbraster::kStufen[2]))
        for (const int i : g)
            referenz.append(bilder[bilder.size() - 1 - size_t(i)].first);
    EXPECT_EQ(erwartet, referenz);
    // Makes sure that the runs agree on a sizeable result and not on an empty list.
    EXPECT_GT(erwartet.size(), 100);
    zeigen(bilder);
    // The names are compared in order, so the workers must also leave the sequence of the groups
    // and of their members as it was, however their work happened to finish.
    auto pDlg = oeffnenBV(4);
    vergleichen(*pDlg);
    EXPECT_EQ(namen(), erwartet);
}

} // namespace
