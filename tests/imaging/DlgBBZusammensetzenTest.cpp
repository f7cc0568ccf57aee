// The compose dialog: the marked or the shown pictures in a grid of cells of the first picture's
// size (the first four of five in 2 x 2, two rows with a transparent cell in 3 x 4), smaller and
// larger pictures stretched to the cell, the brush under a transparent picture, nothing composed
// without a picture (but the settings written) or when the composition would be too large
// (message 450), the statistics, the settings, and the copy handed to the base once.

#include "imaging/DlgBBZusammensetzen.h"
#include "core/image/UtilBitmap.h"
#include "imaging/ImagingIds.h"
#include "imaging/ZusammensetzenRechnung.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/controls/MyBrushCtrl.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;

namespace {

class ZusammensetzenPruefling : public CDlgBBZusammensetzen
{
public:
    using CDlgBBZusammensetzen::CDlgBBZusammensetzen;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

const QColor kFarben[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::black };

/// True when the channels of `a` and `b` differ by at most 2 (smooth scaling rounds).
bool nah(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

class DlgBBZusammensetzenTest : public BildbearbeitungFixture
{
protected:
    std::unique_ptr<ZusammensetzenPruefling> zusammensetzen(ImagingDienste dienste = {})
    {
        auto dlg = std::make_unique<ZusammensetzenPruefling>(&m_liste, std::move(dienste));
        dlg->SetThreads(2);
        EXPECT_TRUE(dlg->Starten());
        dlg->show();
        return dlg;
    }
    template<class T> static T* ctl(QWidget& dlg, int nID) { return dlg.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
    static void ausfuehren(QWidget& dlg, int nSpalten, int nZeilen)
    {
        ctl<QSpinBox>(dlg, Res::IDC_ZS_SPALTEN)->setValue(nSpalten);
        ctl<QSpinBox>(dlg, Res::IDC_ZS_ZEILEN)->setValue(nZeilen);
        QTest::mouseClick(ctl<QPushButton>(dlg, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
    }
    /// `n` one-coloured PNG pictures of `groesse`, each marked when `bMarkiert`.
    void bilder(int n, QSize groesse, bool bMarkiert)
    {
        for (int i = 0; i < n; ++i) {
            CBild* p = neuesBild(u"bild%1.png"_s.arg(m_liste.GetSize()),
                einfarbig(groesse.width(), groesse.height(), kFarben[i % 6]));
            if (bMarkiert)
                p->m_nFlags |= CBild::FLAG_SELECTED;
        }
    }
    static const QImage& kopie(const CDlgBBZusammensetzen& dlg)
    {
        static const QImage leer;
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image : leer;
    }
};

TEST_F(DlgBBZusammensetzenTest, MarkedPicturesFillTheGridRowByRow)
{
    bilder(5, QSize(40, 30), true);
    // One picture not marked between them: "marked" passes over it.
    bilder(1, QSize(40, 30), false);
    m_liste.GetAt(5)->m_nFlags &= ~CBild::FLAG_SELECTED;
    auto dlg = zusammensetzen();
    EXPECT_EQ(dlg->Auswahl(), 1) << "pictures are marked: the marked ones";
    EXPECT_EQ(
        ctl<QRadioButton>(*dlg, Res::IDC_ZS_MARKIERT)->text(), u"Alle markierten Bilder (Anzahl = 5)"_s);
    EXPECT_EQ(
        ctl<QRadioButton>(*dlg, Res::IDC_ZS_ANGEZEIGT)->text(), u"Alle angezeigten Bilder (Anzahl = 6)"_s);
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);

    struct Fall
    {
        const char* name;
        int nSpalten, nZeilen;
        QSize gesamt;
        QList<int> farben; ///< per cell the picture's colour index, -1 transparent
    };
    const Fall faelle[] = {
        { "2 x 2: the first four of five", 2, 2, { 80, 60 }, { 0, 1, 2, 3 } },
        { "3 x 4: two rows, the last with two pictures and one empty cell", 3, 4, { 120, 60 },
            { 0, 1, 2, 3, 4, -1 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ausfuehren(*dlg, f.nSpalten, f.nZeilen);
        const QImage bild = kopie(*dlg);
        ASSERT_EQ(bild.size(), f.gesamt);
        for (int i = 0; i < f.farben.size(); ++i) {
            const QPoint mitte((i % f.nSpalten) * 40 + 20, (i / f.nSpalten) * 30 + 15);
            const QColor c = bild.pixelColor(mitte);
            if (f.farben[i] < 0)
                EXPECT_EQ(c.alpha(), 0) << i;
            else
                EXPECT_EQ(c.rgba(), kFarben[f.farben[i]].rgba()) << i;
        }
        EXPECT_EQ(ctl<QLabel>(*dlg, Res::IDC_ZS_ZELLE)->text(), u"40 * 30"_s);
        EXPECT_EQ(ctl<QLabel>(*dlg, Res::IDC_ZS_GESAMT)->text(),
            u"%1 * %2"_s.arg(f.gesamt.width()).arg(f.gesamt.height()));
        EXPECT_EQ(dlg->GetBild(), m_liste.GetAt(0)) << "the first picture is the dialog's";
        // The display keeps the composition's aspect inside the control.
        EXPECT_EQ(dlg->BitmapCtrl()->GetBitmap(), &dlg->Anzeige());
        EXPECT_NEAR(double(dlg->Anzeige().width()) / dlg->Anzeige().height(),
            double(f.gesamt.width()) / f.gesamt.height(), 0.01);
    }
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    dlg->repaint();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"bb_zusammensetzen"_s));

    // The settings of "Ausführen".
    EXPECT_EQ(m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"Spaltenanzahl"_s, QString()), u"3"_s);
    EXPECT_EQ(m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"Zeilenanzahl"_s, QString()), u"4"_s);
    EXPECT_EQ(
        m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"HintergrundBrush"_s, QString()), u"-65281,-65281,6,0"_s);

    // "shown": the picture that is not marked takes its place in the grid.
    ctl<QRadioButton>(*dlg, Res::IDC_ZS_ANGEZEIGT)->click();
    ausfuehren(*dlg, 3, 2);
    ASSERT_EQ(kopie(*dlg).size(), QSize(120, 60));
    EXPECT_EQ(kopie(*dlg).pixelColor(100, 45).rgba(), kFarben[0].rgba());
}

TEST_F(DlgBBZusammensetzenTest, PicturesAreStretchedToTheFirstAndTransparentOnesShowTheBrush)
{
    bilder(1, QSize(40, 30), false);
    neuesBild(u"klein.png"_s, einfarbig(10, 5, Qt::green));
    neuesBild(u"gross.png"_s, einfarbig(200, 90, Qt::blue));
    QImage durchsichtig(40, 30, QImage::Format_ARGB32);
    durchsichtig.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            durchsichtig.setPixelColor(x, y, Qt::black);
    neuesBild(u"halb.png"_s, durchsichtig);

    auto dlg = zusammensetzen();
    EXPECT_EQ(dlg->Auswahl(), 0) << "nothing marked: the shown pictures";
    EXPECT_FALSE(ctl<QRadioButton>(*dlg, Res::IDC_ZS_MARKIERT)->isEnabled());
    // The brush dialog answers with opaque cyan.
    dlg->SetPinselFrage([](BRUSHDATEN& brush, QWidget*) {
        brush.Typ = 6;
        brush.Farbe1 = Argb(0xFF00FFFFu);
        return true;
    });
    QTest::mouseClick(ctl<QPushButton>(*dlg, Res::IDC_ZS_AUSWAEHLEN), Qt::LeftButton);
    EXPECT_EQ(dlg->Hintergrund().Farbe1, Argb(0xFF00FFFFu));
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr) << "the brush alone composes nothing";
    ausfuehren(*dlg, 2, 2);
    const QImage bild = kopie(*dlg);
    ASSERT_EQ(bild.size(), QSize(80, 60));
    // Every corner of the stretched cells has the picture's colour: stretched, not fitted.
    for (const QPoint p : { QPoint(41, 1), QPoint(78, 1), QPoint(41, 28), QPoint(78, 28) })
        EXPECT_TRUE(nah(bild.pixelColor(p), Qt::green)) << p.x() << "," << p.y();
    for (const QPoint p : { QPoint(1, 31), QPoint(38, 31), QPoint(1, 58), QPoint(38, 58) })
        EXPECT_TRUE(nah(bild.pixelColor(p), Qt::blue)) << p.x() << "," << p.y();
    // The half-transparent picture: black on the left, the brush on the right.
    EXPECT_EQ(bild.pixelColor(50, 45).rgba(), QColor(Qt::black).rgba());
    EXPECT_EQ(bild.pixelColor(70, 45).rgba(), 0xFF00FFFFu);
    EXPECT_EQ(m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"HintergrundBrush"_s, QString()),
        u"-16711681,-65281,6,0"_s);

    // The copy went to the base once: a second computation without a new composition leaves none.
    dlg->BerechneKopie();
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    // Enter does not end the dialog.
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DlgBBZusammensetzenTest, NothingIsComposedWithoutPicturesOrBeyondTheLimits)
{
    {
        SCOPED_TRACE("no picture: the settings are written, nothing else");
        auto dlg = zusammensetzen();
        ausfuehren(*dlg, 5, 6);
        EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
        EXPECT_TRUE(m_feedback.meldungen.isEmpty());
        EXPECT_EQ(m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"Spaltenanzahl"_s, QString()), u"5"_s);
        EXPECT_EQ(m_pIni->GetString(u"Dlg_Zusammensetzen"_s, u"Zeilenanzahl"_s, QString()), u"6"_s);
    }
    struct Fall
    {
        const char* name;
        QSize zelle;
        int nSpalten, nZeilen, nBilder;
        bool bErlaubt;
    };
    const Fall faelle[] = {
        { "32 columns of 2100 pixels: wider than 65,535", { 2100, 4 }, 32, 1, 32, false },
        { "32 rows of 2100 pixels: higher than 65,535", { 4, 2100 }, 1, 32, 32, false },
        { "32 x 32 cells of 600 x 500: beyond the full-picture budget", { 600, 500 }, 32, 32, 1024, false },
        { "2047 pixels in 32 columns fit", { 2047, 4 }, 32, 1, 32, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QSize gesamt;
        const int nZeilen = CZusammensetzenRechnung::Zeilen(f.nBilder, f.nSpalten);
        EXPECT_EQ(CZusammensetzenRechnung::GesamtGroesse(f.zelle, f.nSpalten, nZeilen, gesamt), f.bErlaubt);
    }
    // Through the dialog: the first picture's file decides the cell (its record says 10 x 10).
    CBild* pBreit = neuesBild(u"breit.png"_s, einfarbig(2100, 4, Qt::red));
    pBreit->SetBildSize(10, 10);
    bilder(40, QSize(8, 8), false);
    auto dlg = zusammensetzen();
    m_feedback.meldungen.clear();
    ausfuehren(*dlg, 32, 1);
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].second, u"Die Bildkopie kann nicht gebildet werden"_s);
    EXPECT_TRUE(ctl<QLabel>(*dlg, Res::IDC_ZS_GESAMT)->text().isEmpty());
    // 31 columns fit: 65,100 pixels.
    ausfuehren(*dlg, 31, 1);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    EXPECT_EQ(kopie(*dlg).size(), QSize(65100, 4));
    EXPECT_EQ(m_feedback.shown.size(), 1);
}

TEST_F(DlgBBZusammensetzenTest, TheControlGrowsWithTheDialogAndTheSettingsMoveDown)
{
    bilder(4, QSize(40, 30), true);
    auto dlg = zusammensetzen();
    ausfuehren(*dlg, 2, 2);
    const QRect bildVorher = dlg->BitmapCtrl()->geometry();
    const QRect knopfVorher = ctl<QPushButton>(*dlg, Res::IDC_BB_AUSFUEHREN)->geometry();
    const QSize anzeigeVorher = dlg->Anzeige().size();
    dlg->resize(dlg->width() + 200, dlg->height() + 100);
    // The composition is made again once the resizing has settled (a queued call).
    for (int i = 0; i < 50 && dlg->Anzeige().height() <= anzeigeVorher.height(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(dlg->BitmapCtrl()->geometry().size(), bildVorher.size() + QSize(200, 100));
    EXPECT_EQ(ctl<QPushButton>(*dlg, Res::IDC_BB_AUSFUEHREN)->geometry(), knopfVorher.translated(0, 100));
    // The composition was made again for the larger control.
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    EXPECT_GT(dlg->Anzeige().height(), anzeigeVorher.height());
}

} // namespace
