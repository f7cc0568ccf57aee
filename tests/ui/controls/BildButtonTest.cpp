/*
 * Renders CBildButton into images and checks pixels to pin down three rules: a button needs both
 * its pictures or falls back to a plain one, the picture sits centred with its key colour left
 * out, and focus adds a dotted rectangle. Tests put the button into a state, grab it, and then
 * either count the pixels of one colour or read fixed positions. The red and grey insides tell
 * which of the two pictures was painted, and 6 x 6 = 36 matching pixels mean it was painted whole.
 */
#include "ui/controls/BildButton.h"

#include "resources/DialogIds.h"
#include "tests/support/Screenshot.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <gtest/gtest.h>

namespace {

// The test program's bitmap resources: 8 x 8, a one-pixel magenta border round red
// (normal) or grey (disabled).
constexpr int kNormal = 64001;
constexpr int kDisabled = 64002;
// This id and the one below it stand for bitmaps that cannot be loaded, so they must stay unused
// in the test program's resources.
constexpr int kFehlt = 999999;
constexpr QRgb kBbRot = 0xFFC80000;
constexpr QRgb kGrau = 0xFF787878;
constexpr ColorRef kBbMagenta = ColorRef::fromRgb(255, 0, 255);

// Adds 1 for each exact match. The alpha byte of the pixel is forced to FF because a grab may come
// in a format with other alpha bits, so `farbe` must itself carry FF or the count is always 0.
int Zaehle(const QImage& bild, QRgb farbe)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += (bild.pixel(x, y) | 0xFF000000) == farbe;
    return n;
}

} // namespace

TEST(BildButtonTest, LoadBitmapsNeedsBothPicturesElseTheButtonStaysPlain)
{
    const struct
    {
        int normal;
        int disabled;
        bool ok;
    } faelle[] = {
        { kNormal, kDisabled, true },
        { Res::IDB_LOGO, Res::IDB_LOGO_HINTERGRUND_1, true }, // pictures the program paints
        { kNormal, kFehlt, false },
        { kFehlt, kDisabled, false },
        { kFehlt, kFehlt - 1, false },
    };
    // The rows with one good id matter most: with kNormal and kFehlt the normal picture could be
    // loaded, yet both bitmaps must end up null.
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.normal << "/" << f.disabled);
        CBildButton knopf;
        knopf.setText(QStringLiteral("Text"));
        knopf.resize(40, 30);
        // A button that had pictures loses them when a later load fails.
        ASSERT_TRUE(knopf.LoadBitmaps(kNormal, kDisabled, kBbMagenta));
        EXPECT_EQ(knopf.LoadBitmaps(f.normal, f.disabled, kBbMagenta), f.ok);
        EXPECT_EQ(knopf.IsOwnerDraw(), f.ok);
        EXPECT_EQ(knopf.NormalBitmap().IsNull(), !f.ok);
        EXPECT_EQ(knopf.DisabledBitmap().IsNull(), !f.ok);
        if (!f.ok) {
            // Pictures left over from the first load would give 36 red pixels here, not 0.
            EXPECT_EQ(Zaehle(knopf.grab().toImage(), kBbRot), 0) << "the plain button shows no picture";
        }
    }
}

TEST(BildButtonTest, PicturesADialogPaintedNeedBothAsWell)
{
    // Builds the same picture as the resource in memory: magenta everywhere, then a red 6 x 6
    // block moved in by one pixel, which leaves a border one pixel wide.
    QImage rot(8, 8, QImage::Format_RGB32);
    rot.fill(QColor(255, 0, 255));
    QImage innen(6, 6, QImage::Format_RGB32);
    innen.fill(kBbRot);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            rot.setPixel(x + 1, y + 1, innen.pixel(x, y));
    // QImage shares its data until one copy is written to; the first setPixel detaches `grau`, so
    // `rot` stays red.
    QImage grau = rot;
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x)
            grau.setPixel(x, y, kGrau);
    const struct
    {
        const char* name;
        QImage normal, disabled;
        bool ok;
    } faelle[] = {
        { "both", rot, grau, true },
        { "no disabled picture", rot, QImage(), false },
        { "no normal picture", QImage(), grau, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        CBildButton knopf;
        knopf.resize(40, 30);
        // Starting with loaded pictures makes the failing rows prove that SetBitmaps drops the old
        // ones instead of keeping them.
        ASSERT_TRUE(knopf.LoadBitmaps(kNormal, kDisabled, kBbMagenta));
        EXPECT_EQ(knopf.SetBitmaps(f.normal, f.disabled, kBbMagenta), f.ok);
        EXPECT_EQ(knopf.IsOwnerDraw(), f.ok);
        if (f.ok) {
            EXPECT_EQ(Zaehle(knopf.grab().toImage(), kBbRot), 36);
            // Only the enabled state changes, so the grey count shows that painting switches to
            // the second picture without setting anything again.
            knopf.setEnabled(false);
            EXPECT_EQ(Zaehle(knopf.grab().toImage(), kGrau), 36);
            EXPECT_EQ(Zaehle(knopf.grab().toImage(), 0xFFFF00FF), 0);
        }
    }
}

TEST(BildButtonTest, ShowsTheStatesPictureCentredWithTheKeyTransparent)
{
    CBildButton knopf;
    knopf.resize(40, 30);
    ASSERT_TRUE(knopf.LoadBitmaps(kNormal, kDisabled, kBbMagenta));
    EXPECT_EQ(knopf.KeyColor(), kBbMagenta);

    const struct
    {
        bool enabled;
        bool down;
        QRgb farbe;
    } faelle[] = {
        { true, false, kBbRot },
        { true, true, kBbRot }, // pushed: the picture does not move
        { false, false, kGrau },
    };
    // One button serves all rows, so each row sets both properties; otherwise the state of the row
    // before would carry over.
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "enabled " << f.enabled << " down " << f.down);
        knopf.setEnabled(f.enabled);
        knopf.setDown(f.down);
        const QImage bild = knopf.grab().toImage();
        // The 8 x 8 picture lies at ((40 - 8) / 2, (30 - 8) / 2) = (16, 11); its 6 x 6
        // inside is the colour, its magenta border is not drawn.
        EXPECT_EQ(Zaehle(bild, f.farbe), 36);
        // Opposite corners of the coloured inside: (16 + 1, 11 + 1) and (16 + 6, 11 + 6). Together
        // with the count of 36 they catch a picture that is shifted or scaled.
        EXPECT_EQ(bild.pixel(17, 12) | 0xFF000000, f.farbe);
        EXPECT_EQ(bild.pixel(22, 17) | 0xFF000000, f.farbe);
        EXPECT_EQ(Zaehle(bild, 0xFFFF00FF), 0);
    }
    knopf.setEnabled(true);
    knopf.setDown(false);

    // The widget on the stack owns the layout and both buttons through Qt's parent relation, so
    // nothing is deleted by hand.
    QWidget reihe;
    auto* layout = new QHBoxLayout(&reihe);
    auto* normal = new CBildButton(&reihe);
    auto* gesperrt = new CBildButton(&reihe);
    for (CBildButton* b : { normal, gesperrt }) {
        b->setFixedSize(40, 30);
        b->LoadBitmaps(kNormal, kDisabled, kBbMagenta);
        layout->addWidget(b);
    }
    gesperrt->setEnabled(false);
    EXPECT_TRUE(SaveScreenshot(reihe, QStringLiteral("bildbutton_normal_gesperrt")));
}

TEST(BildButtonTest, FocusedButtonShowsTheDottedRectangleThreePixelsIn)
{
    QWidget fenster;
    fenster.setGeometry(300, 300, 100, 40);
    auto* knopf = new CBildButton(&fenster);
    knopf->setGeometry(0, 0, 40, 30);
    ASSERT_TRUE(knopf->LoadBitmaps(kNormal, kDisabled, kBbMagenta));
    // Gives the focus somewhere to go in the second row, within the same active window.
    auto* anderer = new QPushButton(&fenster);
    anderer->setGeometry(50, 0, 40, 30);
    fenster.show();
    fenster.activateWindow();

    const QColor face = knopf->palette().color(QPalette::Button);
    // The dots are expected in the inverted face colour, channel by channel: a face value of 240
    // gives 15. qRgb sets alpha to FF, which matches the masked pixels below.
    const QRgb punkt = qRgb(255 - face.red(), 255 - face.green(), 255 - face.blue());
    const struct
    {
        bool fokus;
    } faelle[] = { { true }, { false } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fokus);
        (f.fokus ? static_cast<QWidget*>(knopf) : anderer)->setFocus();
        // Delivers the pending window and focus events; without an active window hasFocus() stays
        // false and the pixel checks would mean nothing.
        QApplication::processEvents();
        ASSERT_EQ(knopf->hasFocus(), f.fokus);
        const QImage bild = knopf->grab().toImage();
        // Every other pixel of the rectangle from (3, 3) to (36, 26).
        EXPECT_EQ((bild.pixel(3, 3) | 0xFF000000) == punkt, f.fokus);
        // Dots lie where x + y is even: 3 + 3, 5 + 3 and 36 + 26. The pixel at (4, 3) has an odd
        // sum and keeps its colour with or without focus.
        EXPECT_EQ((bild.pixel(5, 3) | 0xFF000000) == punkt, f.fokus);
        EXPECT_EQ((bild.pixel(36, 26) | 0xFF000000) == punkt, f.fokus);
        EXPECT_NE(bild.pixel(4, 3) | 0xFF000000, punkt);
    }
}
