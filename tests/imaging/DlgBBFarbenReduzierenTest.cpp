// The colour-reduction dialog: it opens on the fixed colour cube with the count disabled, each mode
// gives its palette (the cube's entries, grey levels, an octree of the chosen size), choosing a mode
// puts the count back to 256, an 8-bit GIF source gives the same copy as its 24-bit form, the bar
// and its percentage follow the work up to "100%", and an octree copy exported as GIF keeps its
// palette and every pixel's index as Qt's reader sees them.

#include "imaging/DlgBBFarbenReduzieren.h"
#include "core/image/BildEncoder.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtGui/QImageReader>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <gif_lib.h>

using namespace Qt::StringLiterals;

namespace {

using M = CDlgBBFarbenReduzieren::Modus;

// Makes the dialog's inherited start-up step and its abort flag usable from a test, so that no
// modal loop has to run. It adds no state and takes over the base constructors unchanged.
class ReduzierenPruefling : public CDlgBBFarbenReduzieren
{
public:
    using CDlgBBFarbenReduzieren::CDlgBBFarbenReduzieren;
    // Runs the initialisation directly and turns the abort flag it leaves behind into a result:
    // false means the dialog gave up during start-up and must not be used further.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

// Shared tools for the tests below: a started dialog on the fixture's picture list, clicks by
// control ID, a source picture rich in colours and access to the reduced copy. The dialogs get a
// pointer to m_liste, so they have to go before the fixture does; as locals of the test bodies
// they do.
class DlgBBFarbenReduzierenTest : public BildbearbeitungFixture
{
protected:
    // Gives null when start-up aborts, which is why the callers assert the pointer before they
    // touch it. The caller owns the dialog.
    std::unique_ptr<ReduzierenPruefling> reduzieren(CBild* pBild)
    {
        auto dlg = std::make_unique<ReduzierenPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        // Shown without exec(), so the call returns at once and the test itself drives the
        // widgets.
        dlg->show();
        return dlg;
    }
    // Finds the button by its object name, "ctl_" followed by the resource ID. A failing ASSERT
    // leaves just this helper, not the calling test: the failure is recorded and the test goes on
    // without the click.
    static void klick(QWidget& dlg, int nID)
    {
        auto* p = dlg.findChild<QAbstractButton*>(u"ctl_%1"_s.arg(nID));
        ASSERT_NE(p, nullptr) << nID;
        QTest::mouseClick(p, Qt::LeftButton);
    }
    /// Smooth colour ramps over the whole cube: far more than 256 colours.
    static QImage verlauf(int w, int h)
    {
        // Red follows x, green follows y and blue their sum, so (0, 0) is exactly black and the
        // opposite corner exactly white; the grey checks rely on both. Width and height must be at
        // least 2, since w - 1 and h - 1 are divisors.
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
        return bild;
    }
    // Returns a null QImage while there is no copy. Otherwise the result shares its pixels with
    // the dialog's image until one of the two is changed.
    static QImage kopie(const CDlgBBFarbenReduzieren& dlg)
    {
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image : QImage();
    }
};

TEST_F(DlgBBFarbenReduzierenTest, OpeningShowsTheFixedCubeWithTheCountDisabledAndTheBarAtFull)
{
    CBild* pBild = neuesBild(u"verlauf.png"_s, verlauf(120, 90));
    auto dlg = reduzieren(pBild);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->GetModus(), M::STANDARD);
    EXPECT_TRUE(dlg->Radio(M::STANDARD)->isChecked());
    EXPECT_FALSE(dlg->Radio(M::OCTREE)->isChecked());
    // The count reads 256 even though its slider and edit field are locked in this mode.
    EXPECT_EQ(dlg->Anzahl().GetPos(), 256);
    EXPECT_FALSE(dlg->Anzahl().Slider()->isEnabled());
    EXPECT_FALSE(dlg->Anzahl().Edit()->isEnabled());

    const QImage k = kopie(*dlg);
    ASSERT_EQ(k.format(), QImage::Format_Indexed8);
    ASSERT_EQ(k.size(), QSize(120, 90));
    ASSERT_EQ(k.colorCount(), 256);
    // The cube fills the last 216 places of the table, 6 steps for each channel and 51 between
    // steps, with blue running fastest. Entry 40 is black; entry 255 has offset 215, which gives
    // (5, 5, 5) and so white. The 40 entries before it are not compared.
    for (int i = 40; i < 256; ++i) {
        const int r = (i - 40) / 36, g = (i - 40) / 6 % 6, b = (i - 40) % 6;
        ASSERT_EQ(k.color(i), qRgb(51 * r, 51 * g, 51 * b)) << i;
    }
    // Counts the misses instead of asserting on each pixel, so a wrong picture gives one message
    // and not thousands.
    int nAusserhalb = 0;
    for (int y = 0; y < k.height(); ++y)
        for (int x = 0; x < k.width(); ++x)
            nAusserhalb += k.pixelIndex(x, y) < 40;
    EXPECT_EQ(nAusserhalb, 0) << "only the cube's entries are used";
    // One pixel worked out by hand: (255, 0, 0) at the top right is cube (5, 0, 2).
    const QRgb ecke = verlauf(120, 90).pixel(119, 0);
    // (c + 1) / 43 maps a channel to a step from 0 to 5: 41 still gives 0, 42 gives 1, and 255
    // gives 256 / 43 = 5, so 6 cannot occur. Here blue is 119 * 255 / 208 = 145, hence step 146 /
    // 43 = 3, and the index is 40 + 180 + 0 + 3 = 223.
    const int nErwartet
        = 40 + 36 * ((qRed(ecke) + 1) / 43) + 6 * ((qGreen(ecke) + 1) / 43) + (qBlue(ecke) + 1) / 43;
    EXPECT_EQ(k.pixelIndex(119, 0), nErwartet);
    // Building a QColor from a QRgb drops the alpha value, so the pane and the copy are compared
    // by colour alone.
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(0, 0)), QColor(k.pixel(0, 0))) << "the pane shows it";

    EXPECT_EQ(dlg->Fortschritt()->value(), 100);
    EXPECT_EQ(dlg->FortschrittText()->text(), u"100%"_s);
    SaveScreenshot(*dlg, u"bb_farben_reduzieren"_s);
}

TEST_F(DlgBBFarbenReduzierenTest, EachModeSetsItsRangeAtTwoHundredFiftySixAndComputesOnAusfuehren)
{
    CBild* pBild = neuesBild(u"verlauf.png"_s, verlauf(96, 64));
    auto dlg = reduzieren(pBild);
    ASSERT_TRUE(dlg);
    // Holding this image keeps its pixel buffer alive and shared. The address comparison after the
    // loop depends on that: a new copy cannot land at the same address, and writing into the old
    // one would detach it.
    const QImage vorher = kopie(*dlg);
    struct Fall
    {
        M modus;
        int nRadio;
        int nMin;
        bool bAn;
    };
    // Each entry gives the mode, its radio button, the lowest count allowed and whether the count
    // can be edited. Grey comes a second time at the end because the steps after the loop need the
    // dialog in that mode.
    for (const Fall& f :
        { Fall { M::GRAU, Res::IDC_FR_GRAU, 2, true }, Fall { M::OCTREE, Res::IDC_FR_OCTREE, 8, true },
            Fall { M::STANDARD, Res::IDC_FR_STANDARD, 255, false },
            Fall { M::GRAU, Res::IDC_FR_GRAU, 2, true } }) {
        SCOPED_TRACE(f.nRadio);
        // Asks for another count before the click, so that 256 afterwards shows that choosing the
        // mode put it back.
        dlg->Anzahl().SetPos(100);
        klick(*dlg, f.nRadio);
        EXPECT_EQ(dlg->GetModus(), f.modus);
        EXPECT_EQ(dlg->Anzahl().GetPos(), 256);
        EXPECT_EQ(dlg->Anzahl().Slider()->minimum(), f.nMin);
        EXPECT_EQ(dlg->Anzahl().Slider()->maximum(), 256);
        EXPECT_EQ(dlg->Anzahl().Slider()->tickInterval(), 10);
        EXPECT_EQ(dlg->Anzahl().Slider()->isEnabled(), f.bAn);
        EXPECT_EQ(dlg->Anzahl().Edit()->isEnabled(), f.bAn);
        EXPECT_EQ(dlg->Anzahl().Edit()->text(), u"256"_s);
    }
    // Compares addresses, not contents: the same buffer means that no click in the loop replaced
    // or rewrote the copy.
    EXPECT_EQ(kopie(*dlg).constBits(), vorher.constBits()) << "choosing a mode computes nothing";

    // Grey with 16 levels, then octree: the count is 256 again.
    dlg->Anzahl().SetPos(16);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    EXPECT_EQ(kopie(*dlg).colorCount(), 16);
    // Changes the mode but not the copy. The count jumps from 16 back to 256 while the palette
    // still has the 16 grey levels.
    klick(*dlg, Res::IDC_FR_OCTREE);
    EXPECT_EQ(dlg->Anzahl().GetPos(), 256);
    EXPECT_EQ(kopie(*dlg).colorCount(), 16) << "the grey copy stays until Ausführen";
}

// Stepping on keeps the mode and the count and computes the new picture's copy without a further
// click on the run button. The different picture sizes tell a fresh copy from one left over.
TEST_F(DlgBBFarbenReduzierenTest, StepsToAnotherPictureReduceThatOneAtOnce)
{
    CBild* pErstes = neuesBild(u"verlauf.png"_s, verlauf(96, 64));
    QImage grau(50, 40, QImage::Format_RGB32);
    // With two levels there is just black or white to choose from; 200 lies in the upper half and
    // must become white.
    grau.fill(qRgb(200, 200, 200));
    neuesBild(u"grau.png"_s, grau);
    auto dlg = reduzieren(pErstes);
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_FR_GRAU);
    dlg->Anzahl().SetPos(2);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    klick(*dlg, Res::IDC_BB_NAECHSTES);
    ASSERT_EQ(dlg->GetBild(), m_liste[1]);
    const QImage k = kopie(*dlg);
    ASSERT_EQ(k.size(), QSize(50, 40)) << "the copy is the new picture's";
    EXPECT_EQ(k.colorTable(), (QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) })) << "in the chosen mode";
    EXPECT_EQ(k.pixel(25, 20), qRgb(255, 255, 255));
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(1, 1)), QColor(Qt::white)) << "and shown";
}

// Runs grey and octree reductions of one picture in a single dialog, so each case also shows that
// nothing of the previous one lingers in the palette.
TEST_F(DlgBBFarbenReduzierenTest, TheModesGiveTheirPalettes)
{
    struct Fall
    {
        const char* name;
        int nRadio;
        int nFarben;
        QList<QRgb> tabelle; // empty: only the size is checked
        // The exact palette size for grey, but an upper limit for the octree, which may end up
        // with fewer colours than asked for.
        int nTabelle;
    };
    // Grey levels are spread evenly from 0 to 255 and cut to whole numbers: the middle one of
    // three is 255 / 2 = 127.
    const Fall faelle[] = {
        { "grey with 2 levels is black and white", Res::IDC_FR_GRAU, 2,
            { qRgb(0, 0, 0), qRgb(255, 255, 255) }, 2 },
        { "grey with 3 levels", Res::IDC_FR_GRAU, 3,
            { qRgb(0, 0, 0), qRgb(127, 127, 127), qRgb(255, 255, 255) }, 3 },
        { "grey with 256 levels", Res::IDC_FR_GRAU, 256, {}, 256 },
        { "octree with 8 colours", Res::IDC_FR_OCTREE, 8, {}, 8 },
        { "octree with 16 colours", Res::IDC_FR_OCTREE, 16, {}, 16 },
        { "octree with 256 colours", Res::IDC_FR_OCTREE, 256, {}, 256 },
    };
    CBild* pBild = neuesBild(u"verlauf.png"_s, verlauf(160, 120));
    auto dlg = reduzieren(pBild);
    ASSERT_TRUE(dlg);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The mode has to be chosen before the count, because choosing it sets the count to 256
        // and would undo an earlier SetPos.
        klick(*dlg, f.nRadio);
        dlg->Anzahl().SetPos(f.nFarben);
        klick(*dlg, Res::IDC_BB_AUSFUEHREN);
        const QImage k = kopie(*dlg);
        ASSERT_EQ(k.format(), QImage::Format_Indexed8);
        ASSERT_EQ(k.size(), QSize(160, 120));
        if (f.nRadio == Res::IDC_FR_OCTREE) {
            EXPECT_LE(k.colorCount(), f.nTabelle);
        } else {
            EXPECT_EQ(k.colorCount(), f.nTabelle);
        }
        if (!f.tabelle.isEmpty()) {
            EXPECT_EQ(k.colorTable(), f.tabelle);
        }
        // The darkest corner takes the darkest entry, the brightest the brightest (grey).
        if (f.nRadio == Res::IDC_FR_GRAU) {
            EXPECT_EQ(k.pixel(0, 0), qRgb(0, 0, 0));
            EXPECT_EQ(k.pixel(159, 119), qRgb(255, 255, 255));
        }
        EXPECT_EQ(dlg->FortschrittText()->text(), u"100%"_s);
    }
}

// Opens the same picture once from a GIF and once from a PNG and puts both dialogs through the
// same steps. Palette and pixels of the two copies must match in each mode.
TEST_F(DlgBBFarbenReduzierenTest, AnEightBitGifIsReducedAsItsTwentyFourBitForm)
{
    // 48 colours in blocks: the GIF holds them exactly in its palette.
    QImage bloecke(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            // Numbers the blocks from 0 to 47, in 4 rows of 12, each 8 wide and 16 high. Red is n
            // * 5, at most 235, so no two blocks share a colour. Block 47 is (235, 114, 203).
            const int n = (y / 16) * 12 + x / 8;
            bloecke.setPixel(x, y, qRgb(n * 5, 255 - n * 3, (n * 37) % 256));
        }
    QByteArray gif;
    ASSERT_EQ(CBildEncoder::Encode(bloecke, CBildEncoder::TYP_GIF, {}, gif), CBildEncoder::Status::Ok);
    const QString strGif = m_tmp.filePath(u"bloecke.gif"_s);
    {
        // The inner scope closes the file, so its bytes are written out before a dialog loads it.
        QFile f(strGif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gif);
    }
    CBild* pGif = bildMitDatei(strGif, bloecke.size());
    CBild* pPng = neuesBild(u"bloecke.png"_s, bloecke);
    auto dlgGif = reduzieren(pGif);
    auto dlgPng = reduzieren(pPng);
    ASSERT_TRUE(dlgGif && dlgPng);
    ASSERT_TRUE(gif.startsWith("GIF89a") || gif.startsWith("GIF87a")) << "the source is a palette file";
    for (const auto& [nRadio, nFarben] :
        { std::pair { Res::IDC_FR_STANDARD, 256 }, std::pair { Res::IDC_FR_OCTREE, 16 },
            std::pair { Res::IDC_FR_OCTREE, 256 }, std::pair { Res::IDC_FR_GRAU, 7 } }) {
        // Packs both values into one number: the last three digits are the count, those before
        // them the radio button's ID.
        SCOPED_TRACE(nRadio * 1000 + nFarben);
        for (auto* d : { dlgGif.get(), dlgPng.get() }) {
            klick(*d, nRadio);
            d->Anzahl().SetPos(nFarben);
            klick(*d, Res::IDC_BB_AUSFUEHREN);
        }
        const QImage a = kopie(*dlgGif), b = kopie(*dlgPng);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.colorTable(), b.colorTable());
        EXPECT_TRUE(a == b) << "the same index at every pixel";
    }
}

TEST_F(DlgBBFarbenReduzierenTest, AnOctreeCopyExportedAsGifKeepsItsPaletteAndIndices)
{
    CBild* pBild = neuesBild(u"verlauf.png"_s, verlauf(150, 100));
    auto dlg = reduzieren(pBild);
    ASSERT_TRUE(dlg);
    klick(*dlg, Res::IDC_FR_OCTREE);
    dlg->Anzahl().SetPos(16);
    // Created after the opening run and the change of mode, so it records just the bar's movements
    // during the run below.
    QSignalSpy balken(dlg->Fortschritt(), &QProgressBar::valueChanged);
    klick(*dlg, Res::IDC_BB_AUSFUEHREN);
    // The bar went up step by step to its end.
    ASSERT_GE(balken.size(), 3);
    for (qsizetype i = 1; i < balken.size(); ++i)
        EXPECT_GE(balken[i][0].toInt(), balken[i - 1][0].toInt()) << i;
    EXPECT_EQ(balken.last()[0].toInt(), 100);
    const QImage k = kopie(*dlg);
    ASSERT_LE(k.colorCount(), 16);

    // Exports the copy to the given path. The runner stands in for the file dialog and answers OK
    // with that path. It refers to a local variable, so it is taken out again before the lambda
    // returns. Between the two calls below, nothing but the file ending differs.
    const auto exportiere = [&](const QString& ziel) {
        FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
            FileDialogErgebnis e;
            e.bOk = true;
            e.strPfad = ziel;
            return e;
        });
        klick(*dlg, Res::IDC_BB_EXPORT);
        FileDialogs::SetRunner({});
    };
    // GIF: giflib reads the palette and the index of every pixel, Qt's reader (which always
    // gives 32-bit colour for GIF) the colour of every pixel.
    const QString strGif = m_tmp.filePath(u"kopie.gif"_s);
    exportiere(strGif);
    {
        int nFehler = 0;
        GifFileType* pGif = DGifOpenFileName(QFile::encodeName(strGif).constData(), &nFehler);
        ASSERT_NE(pGif, nullptr) << nFehler;
        // DGifSlurp reads the whole file into memory; SavedImages is filled only after it.
        ASSERT_EQ(DGifSlurp(pGif), GIF_OK);
        ASSERT_GE(pGif->ImageCount, 1);
        const SavedImage& bild = pGif->SavedImages[0];
        // A GIF image may bring its own colour table, which then takes precedence over the file's
        // global one.
        const ColorMapObject* pTabelle = bild.ImageDesc.ColorMap ? bild.ImageDesc.ColorMap : pGif->SColorMap;
        ASSERT_NE(pTabelle, nullptr);
        EXPECT_LE(pTabelle->ColorCount, 16);
        ASSERT_EQ(bild.ImageDesc.Width, k.width());
        ASSERT_EQ(bild.ImageDesc.Height, k.height());
        int nAnders = 0;
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x) {
                // giflib stores one byte per pixel with no padding at the end of a row, so the row
                // length is simply the width, checked above to be the copy's.
                const int i = bild.RasterBits[y * k.width() + x];
                const GifColorType& c = pTabelle->Colors[i];
                nAnders += i != k.pixelIndex(x, y)
                    || qRgb(c.Red, c.Green, c.Blue) != (k.pixel(x, y) | 0xFF000000u);
            }
        EXPECT_EQ(nAnders, 0);
        // Frees the image and colour table that bild and pTabelle refer to, so the comparison has
        // to be finished by here.
        DGifCloseFile(pGif, &nFehler);
        const QImage gelesen = QImageReader(strGif).read();
        ASSERT_EQ(gelesen.size(), k.size());
        int nFarbeAnders = 0;
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x)
                nFarbeAnders += (gelesen.pixel(x, y) | 0xFF000000u) != (k.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(nFarbeAnders, 0);
    }
    // PNG: an indexed PNG, which Qt's reader gives back as a palette picture.
    const QString strPng = m_tmp.filePath(u"kopie.png"_s);
    exportiere(strPng);
    {
        QImageReader leser(strPng);
        const QImage gelesen = leser.read();
        ASSERT_FALSE(gelesen.isNull()) << qPrintable(leser.errorString());
        // Must hold before the loop below, since pixelIndex works on palette pictures only.
        ASSERT_EQ(gelesen.format(), QImage::Format_Indexed8);
        EXPECT_LE(gelesen.colorCount(), 16);
        ASSERT_EQ(gelesen.size(), k.size());
        int nAnders = 0;
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x)
                nAnders += gelesen.pixelIndex(x, y) != k.pixelIndex(x, y)
                    || (gelesen.pixel(x, y) | 0xFF000000u) != (k.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(nAnders, 0);
    }
    // Neither export may have put a message before the user.
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

} // namespace
