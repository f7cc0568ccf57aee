// The brush dialog, the texture chooser and its zoom view on real widgets, offscreen: what a
// record opens as and what OK stores (a table of the awkward records), the refused alpha that
// must not reach the caller's record, the samples probed pixel by pixel, the chooser's grid,
// bar, wheel, clicks and the zoom view that follows the choice.

#include "ui/pinsel/DlgPinsel.h"
#include "ui/pinsel/DlgTexturPinsel.h"
#include "ui/pinsel/DlgTexturPinselZoom.h"

#include "core/image/Pinsel.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Base for the brush dialog tests and, through DlgTexturPinselTest, for the chooser tests.
// Messages go to m_feedback, whose address the services hold, so a test can read what the user
// would have been told.
class DlgPinselTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
    }

    /// A dialog on `daten`, opened (InitDialog) and shown, not yet ended.
    std::unique_ptr<CDlgPinsel> oeffne(BRUSHDATEN& daten)
    {
        // The record stays the caller's: the dialog gets its address, so `daten` has to outlive
        // the returned dialog, and OK writes through that pointer. It must be set before
        // InitDialog, which fills the controls from it.
        auto dlg = std::make_unique<CDlgPinsel>();
        dlg->m_pBrushDaten = &daten;
        dlg->InitDialog();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
    static int sichtbarGecheckt(const CDlgPinsel& dlg)
    {
        // isVisible() is false until the dialog has been shown, so the answer means something only
        // after oeffne. A button that is checked but hidden is passed over; type 9, whose button
        // stays hidden, therefore reads as -1.
        for (int nTyp = 0; nTyp < 10; ++nTyp)
            if (dlg.Radio(nTyp)->isVisible() && dlg.Radio(nTyp)->isChecked())
                return nTyp;
        return -1;
    }

    RecordingFeedback m_feedback;
};

// Colours are written as 0xAARRGGBB: 0x80FF0000 is red with alpha 0x80 = 128, which the dialog
// shows separately as a colour and the text "128".
BRUSHDATEN pinsel(quint32 c1, quint32 c2, int nTyp, int nParam = 0)
{
    BRUSHDATEN d;
    d.Farbe1 = Argb(c1);
    d.Farbe2 = Argb(c2);
    d.Typ = nTyp;
    d.Param = nParam;
    return d;
}

TEST_F(DlgPinselTest, RecordsOpenAsTheirTypeAndOkStoresWhatTheDialogShows)
{
    const struct
    {
        const char* name;
        BRUSHDATEN daten;
        int sichtbar; ///< the visible radio checked, -1 none
        QString alpha1, alpha2;
        QColor farbe1;
        bool ergebnisGemalt;
        // A type the dialog does not know comes back as -1, as 12 does, while 9 has no visible
        // button either but is a valid choice and is kept.
        int gespeicherterTyp;
    } faelle[] = {
        { "type 6, half transparent red", pinsel(0x80FF0000u, 0xFF0000FFu, 6), 6, u"128"_s, u"255"_s,
            QColor(255, 0, 0), true, 6 },
        { "type 9 (no brush)", pinsel(0xFF00FF00u, 0x400000FFu, 9), -1, u"255"_s, u"64"_s, QColor(0, 255, 0),
            false, 9 },
        { "type 12 (unknown)", pinsel(0xFF102030u, 0xFF000000u, 12), -1, u"255"_s, u"255"_s,
            QColor(0x10, 0x20, 0x30), true, -1 },
        { "type -1", pinsel(0x00FFFFFFu, 0xFF000000u, -1), -1, u"0"_s, u"255"_s, QColor(255, 255, 255), true,
            -1 },
        { "type 8, texture 13", pinsel(0xFF000000u, 0xFF000000u, 8, 13), 8, u"255"_s, u"255"_s,
            QColor(0, 0, 0), true, 8 },
    };
    for (const auto& f : faelle) {
        BRUSHDATEN daten = f.daten;
        auto dlg = oeffne(daten);
        EXPECT_EQ(sichtbarGecheckt(*dlg), f.sichtbar) << f.name;
        EXPECT_FALSE(dlg->Radio(9)->isVisible()) << f.name;
        EXPECT_EQ(dlg->Alpha1()->text(), f.alpha1) << f.name;
        EXPECT_EQ(dlg->Alpha2()->text(), f.alpha2) << f.name;
        EXPECT_EQ(dlg->Farbe(0).toQColor(), f.farbe1) << f.name;
        EXPECT_FALSE(dlg->Vertauschen()->isChecked()) << f.name;

        // The result area: painted and framed, or left as the dialog's ground.
        const QImage ergebnis = dlg->ProbeFeld(CDlgPinsel::PROBE_ERGEBNIS)->grab().toImage();
        const QColor grund = dlg->palette().window().color();
        // Both sides are bools: the corner pixel is black exactly when a frame was drawn. For a
        // blank area the middle pixel is compared too, as an unframed but filled area would
        // otherwise pass.
        EXPECT_EQ(QColor(ergebnis.pixel(0, 0)) == QColor(Qt::black), f.ergebnisGemalt) << f.name;
        if (!f.ergebnisGemalt) {
            EXPECT_EQ(QColor(ergebnis.pixel(ergebnis.width() / 2, ergebnis.height() / 2)), grund) << f.name;
        }

        // OK without touching anything.
        dlg->OkKnopf()->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << f.name;
        // Only the type may change by an untouched OK; colours and alphas have to survive the way
        // through the controls, even the alpha 0 of the type -1 case.
        BRUSHDATEN erwartet = f.daten;
        erwartet.Typ = f.gespeicherterTyp;
        EXPECT_EQ(daten, erwartet) << f.name;
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgPinselTest, SwappedColoursAreStoredExchangedAndTheBoxOpensClearedAgain)
{
    BRUSHDATEN daten = pinsel(0x80FF0000u, 0xFF0000FFu, 1);
    {
        auto dlg = oeffne(daten);
        dlg->Vertauschen()->click();
        // The result sample follows at once: blue now on the left.
        const QImage ergebnis = dlg->ProbeFeld(CDlgPinsel::PROBE_ERGEBNIS)->grab().toImage();
        // Column 2 lies just inside the frame, at the start of the type 1 gradient, which runs
        // from left to right. After the swap it starts with the opaque blue; the limits 200 and 60
        // leave room for the first gradient steps.
        const QColor links(ergebnis.pixel(2, ergebnis.height() / 2));
        EXPECT_GT(links.blue(), 200);
        EXPECT_LT(links.red(), 60);
        dlg->OkKnopf()->click();
    }
    // Alpha travels with its colour: the 0x80 of the red moves to Farbe2, so the reopened dialog
    // shows 128 in the second field. As the exchange is already in the record, the box must open
    // cleared, or the next OK would swap back.
    EXPECT_EQ(daten, pinsel(0xFF0000FFu, 0x80FF0000u, 1));
    auto dlg = oeffne(daten);
    EXPECT_FALSE(dlg->Vertauschen()->isChecked());
    EXPECT_EQ(dlg->Farbe(0).toQColor(), QColor(0, 0, 255));
    EXPECT_EQ(dlg->Alpha2()->text(), u"128"_s);
}

TEST_F(DlgPinselTest, ARefusedAlphaNeverReachesTheCallersRecord)
{
    const struct
    {
        const char* text;
        int nFeld;
    } faelle[] = { { "300", 0 }, { "", 1 }, { "-1", 0 }, { "12a", 1 }, { "256", 1 } };
    for (const auto& f : faelle) {
        const BRUSHDATEN vorher = pinsel(0x80FF0000u, 0xFF0000FFu, 3);
        BRUSHDATEN daten = vorher;
        auto dlg = oeffne(daten);
        // Changing the type from 3 to 5 gives the dialog something valid to store. If OK wrote the
        // type before it checked the alphas, `daten` would differ from `vorher` below.
        dlg->Radio(5)->click();
        (f.nFeld == 0 ? dlg->Alpha1() : dlg->Alpha2())->setText(QString::fromLatin1(f.text));
        m_feedback.shown.clear();
        dlg->OkKnopf()->click();
        // The range message, the dialog still open, nothing written.
        ASSERT_EQ(m_feedback.shown.size(), 1) << f.text;
        EXPECT_EQ(m_feedback.shown[0].second, u"Bitte geben Sie eine ganze Zahl zwischen 0 und 255 ein."_s)
            << f.text;
        EXPECT_TRUE(dlg->isVisible()) << f.text;
        EXPECT_EQ(daten, vorher) << f.text;
        dlg->AbbrechenKnopf()->click();
        EXPECT_EQ(dlg->result(), QDialog::Rejected) << f.text;
        EXPECT_EQ(daten, vorher) << f.text;
    }
}

TEST_F(DlgPinselTest, AlphaFieldsSpinsAndColourButtonsFeedTheSamples)
{
    BRUSHDATEN daten = pinsel(0xFFFF0000u, 0xFF0000FFu, 6);
    auto dlg = oeffne(daten);
    QList<QColor> gefragt;
    dlg->m_farbDialog = [&](QWidget*, QColor start) -> std::optional<QColor> {
        gefragt.append(start);
        return QColor(0, 200, 0);
    };
    dlg->Alpha1()->setText(u"100"_s);
    EXPECT_EQ(dlg->Spin1()->value(), 100);
    dlg->Spin2()->setValue(17);
    EXPECT_EQ(dlg->Alpha2()->text(), u"17"_s);
    dlg->Farbe2Knopf()->click();
    ASSERT_EQ(gefragt.size(), 1);
    // The start colour is opaque blue although alpha 2 is already 17: the colour dialog is not
    // handed the alpha.
    EXPECT_EQ(gefragt[0], QColor(0, 0, 255));
    // A cancelled colour dialog changes nothing.
    dlg->m_farbDialog = [](QWidget*, QColor) -> std::optional<QColor> { return std::nullopt; };
    dlg->Farbe1Knopf()->click();

    const QImage probe1 = dlg->ProbeFeld(CDlgPinsel::PROBE_FARBE1)->grab().toImage();
    EXPECT_EQ(QColor(probe1.pixel(0, 0)), QColor(Qt::black)) << "frame";
    dlg->OkKnopf()->click();
    // 100 is 0x64, 17 is 0x11 and the picked green 200 is 0xC8. Farbe2 takes the new colour but
    // keeps the alpha of its field, and the cancelled choice leaves the red of Farbe1.
    EXPECT_EQ(daten, pinsel(0x64FF0000u, 0x1100C800u, 6));
}

TEST_F(DlgPinselTest, SamplesShowTheGradientAndTheTexturesOwnPixels)
{
    // Type 1 with 19 as its parameter: the result sample shows the gradient, while the texture
    // sample shows texture 19 although the type is not the texture one.
    BRUSHDATEN daten = pinsel(0xFFFF0000u, 0xFF0000FFu, 1, 19);
    auto dlg = oeffne(daten);
    dlg->resize(640, 420);
    QApplication::processEvents();
    const QImage ergebnis = dlg->ProbeFeld(CDlgPinsel::PROBE_ERGEBNIS)->grab().toImage();
    const int y = ergebnis.height() / 2;
    const QColor links(ergebnis.pixel(1, y)), rechts(ergebnis.pixel(ergebnis.width() - 2, y));
    EXPECT_GE(links.red(), 245);
    EXPECT_LE(links.blue(), 10);
    EXPECT_LE(rechts.red(), 10);
    EXPECT_GE(rechts.blue(), 245);

    // Texture 19 is resource 281, tiled from the sample's corner at its own size.
    const QImage textur = CPinsel::LoadTextur(281).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(textur.isNull());
    const QImage probe
        = dlg->ProbeFeld(CDlgPinsel::PROBE_TEXTUR)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Differing pixels are counted and the frame is left out. The index px % width starts at the
    // widget's corner, not inside the frame: with a texture 64 wide, px 65 would have to show
    // column 1.
    int nAnders = 0;
    for (int py = 1; py < probe.height() - 1; ++py)
        for (int px = 1; px < probe.width() - 1; ++px)
            nAnders += probe.pixel(px, py) != textur.pixel(px % textur.width(), py % textur.height());
    EXPECT_EQ(nAnders, 0);
    EXPECT_TRUE(SaveScreenshot(*dlg, u"pinsel"_s));
}

// ---- the texture chooser ----

class DlgTexturPinselTest : public DlgPinselTest
{
protected:
    std::unique_ptr<CDlgTexturPinsel> waehler(int nTextur)
    {
        auto dlg = std::make_unique<CDlgTexturPinsel>();
        dlg->m_nTextur = nTextur;
        dlg->InitDialog();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
    static void rad(QWidget* w, int nDelta)
    {
        // One wheel notch is 120 units; a negative delta moves the bar down. sendEvent delivers
        // the event before it returns, so the bar can be read at once.
        const QPointF p(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(DlgTexturPinselTest, OpensOnItsTextureWithTheOldBarRange)
{
    // The requests 4 and 7 fall back to texture 1. Texture 10 lies in row 2 and 13 in row 3, and
    // the bar puts that row on top; 18 and 19 lie in row 5, past the last position, so the bar
    // stops at its end.
    const struct
    {
        int nTextur;
        int erwartet;
        int nPos; ///< in cells, -1: the bar's last position
    } faelle[] = { { 4, 1, 0 }, { 7, 1, 0 }, { 1, 1, 0 }, { 10, 10, 2 }, { 13, 13, 3 }, { 19, 19, -1 },
        { 18, 18, -1 } };
    for (const auto& f : faelle) {
        auto dlg = waehler(f.nTextur);
        const int nZelle = dlg->Zelle();
        // Three columns share the width less 5 pixels: a grid 305 wide gives cells of 100, and the
        // bar's maximum is then 301.
        EXPECT_EQ(nZelle, (dlg->Raster()->width() - 1 - 4) / 3);
        EXPECT_EQ(dlg->Zeilen(), 6);
        EXPECT_EQ(dlg->m_nTextur, f.erwartet) << f.nTextur;
        // Range 0 .. cell × 4 with a page of a cell: the last position is 3 cells + 1.
        EXPECT_EQ(dlg->ScrollBar()->maximum(), 3 * nZelle + 1);
        EXPECT_EQ(dlg->ScrollBar()->pageStep(), nZelle);
        EXPECT_TRUE(dlg->ScrollBar()->isEnabled());
        EXPECT_EQ(dlg->ScrollBar()->value(), f.nPos < 0 ? 3 * nZelle + 1 : f.nPos * nZelle) << f.nTextur;
    }
}

TEST_F(DlgTexturPinselTest, GridClicksWheelAndDoubleClick)
{
    auto dlg = waehler(1);
    const int nZelle = dlg->Zelle();
    QImage bild = dlg->RasterBild();
    // The chosen cell has the red frame, the others black; the gap is grey.
    const QRect erste = dlg->ZellRect(0), zweite = dlg->ZellRect(1);
    EXPECT_EQ(QColor(bild.pixel(erste.left(), erste.center().y())), QColor(255, 0, 0));
    EXPECT_EQ(QColor(bild.pixel(zweite.left(), zweite.center().y())), QColor(0, 0, 0));
    EXPECT_EQ(QColor(bild.pixel(0, 0)), QColor(0, 0, 0)) << "outer frame";
    EXPECT_EQ(QColor(bild.pixel(erste.right() + 3, erste.center().y())), QColor(128, 128, 128));
    EXPECT_TRUE(SaveScreenshot(*dlg, u"textur_pinsel"_s));

    // Clicks hit whole cells (gap included) in table order.
    const struct
    {
        // The table index is row × 3 + column: one cell plus 50 pixels both ways is row 1, column
        // 1, index 4. The bar is still at 0, so no offset enters; the 50 pixels have to fit into a
        // cell.
        QPoint punkt;
        int nTextur;
    } klicks[] = {
        { { nZelle + 50, nZelle + 50 }, CPinsel::TexturNummer(4) },
        { { 2 * nZelle + 1, 1 }, CPinsel::TexturNummer(2) },
        { { 0, 2 * nZelle }, CPinsel::TexturNummer(6) },
    };
    for (const auto& k : klicks) {
        QTest::mouseClick(dlg->Raster(), Qt::LeftButton, {}, k.punkt);
        EXPECT_EQ(dlg->m_nTextur, k.nTextur) << k.punkt.x() << "," << k.punkt.y();
    }

    // The wheel pages by a cell and stops at the last position.
    rad(dlg->Raster(), -120);
    EXPECT_EQ(dlg->ScrollBar()->value(), nZelle);
    for (int i = 0; i < 5; ++i)
        rad(dlg->Raster(), -120);
    // Six notches would reach 6 cells, but the bar stops at 3 cells + 1. One notch back gives 2
    // cells + 1, so a position need not be a multiple of the cell.
    EXPECT_EQ(dlg->ScrollBar()->value(), 3 * nZelle + 1);
    rad(dlg->Raster(), 120);
    EXPECT_EQ(dlg->ScrollBar()->value(), 2 * nZelle + 1);
    rad(dlg->Raster(), -120);
    // Scrolled: the last texture (row 5, column 1) sits where the click is.
    const QPoint letzte(nZelle + nZelle / 2, 5 * nZelle + nZelle / 2 - dlg->ScrollBar()->value());
    QTest::mouseClick(dlg->Raster(), Qt::LeftButton, {}, letzte);
    // With cells of 100 and the bar at 301 the click is at y 249: 249 + 301 = 550 is row 5, and x
    // 150 is column 1, index 16.
    EXPECT_EQ(dlg->m_nTextur, 19);
    bild = dlg->RasterBild();
    EXPECT_EQ(
        QColor(bild.pixel(dlg->ZellRect(16).left(), dlg->ZellRect(16).center().y())), QColor(255, 0, 0));

    // A double click on row 5, column 0 chooses texture 18 and closes with OK.
    QTest::mouseDClick(dlg->Raster(), Qt::LeftButton, {}, QPoint(10, letzte.y()));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_nTextur, 18);
}

TEST_F(DlgTexturPinselTest, TheZoomViewFollowsTheChoiceAndGoesOnEsc)
{
    auto dlg = waehler(5);
    ASSERT_EQ(dlg->ZoomFenster(), nullptr);
    dlg->ZoomKnopf()->click();
    // Held in a QPointer because the view is deleted further down and the pointer has to turn null
    // by itself.
    QPointer<CDlgTexturPinselZoom> zoom = dlg->ZoomFenster();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->Textur(), 5);
    // Scrolled to row 1 (texture 5): the second cell there is table index 4.
    QTest::mouseClick(dlg->Raster(), Qt::LeftButton, {}, QPoint(dlg->Zelle() + 5, 5));
    EXPECT_EQ(dlg->m_nTextur, CPinsel::TexturNummer(4));
    EXPECT_EQ(zoom->Textur(), CPinsel::TexturNummer(4));

    // Tiled at the texture's own size from the corner inside the 5-pixel margin, framed in black.
    zoom->resize(300, 260);
    const QImage bild = zoom->Bild().convertToFormat(QImage::Format_RGB32);
    const QImage textur = CPinsel::LoadTextur(CPinsel::GetTexturResourceID(CPinsel::TexturNummer(4)))
                              .convertToFormat(QImage::Format_RGB32);
    // The tiling starts at (5, 5), where the frame covers its first row and column. The point (6,
    // 6) therefore shows texture pixel (1, 1), and (6 + width, 7) shows pixel (1, 2) of the next
    // tile.
    EXPECT_EQ(QColor(bild.pixel(5, 5)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(bild.pixel(bild.width() - 5, bild.height() - 5)), QColor(0, 0, 0));
    for (const QPoint p : { QPoint(6, 6), QPoint(6 + textur.width(), 7), QPoint(100, 120) })
        EXPECT_EQ(bild.pixel(p), textur.pixel((p.x() - 5) % textur.width(), (p.y() - 5) % textur.height()))
            << p.x() << "," << p.y();

    // A second "Zoom ..." keeps the one view.
    dlg->ZoomKnopf()->click();
    EXPECT_EQ(dlg->ZoomFenster(), zoom.data());
    // Esc leaves the deletion pending; without a running event loop the deferred delete has to be
    // sent explicitly before the pointer turns null.
    QTest::keyClick(zoom.data(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zoom.isNull());
    EXPECT_EQ(dlg->ZoomFenster(), nullptr);
}

} // namespace
