/*
 * Checks how CColorButton picks its colours, borders, text and face pictures from its state,
 * mostly by grabbing the widget and comparing single pixels. Tables list the state and the colours
 * expected at fixed points, and Knopf supplies a button of known size and colours for most tests.
 * Hovering is driven by hand-made mouse events plus a replaceable cursor position, so the real
 * mouse need not move. Where a timer or the window activation has to act first, WarteBis serves
 * the event loop until the result shows or a time limit ends the wait.
 */
#include "ui/controls/ColorButton.h"

#include "tests/support/Screenshot.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The nine colours differ from one another, so a pixel tells which of them was used. A new value
// must keep that up, and must also stay clear of the black and grey the tests expect as fixed
// colours.
constexpr ColorRef kText = ColorRef::fromRgb(0, 0, 255);
constexpr ColorRef kFace = ColorRef::fromRgb(250, 240, 200);
constexpr ColorRef kFaceGesperrt = ColorRef::fromRgb(90, 90, 90);
constexpr ColorRef kLight = ColorRef::fromRgb(220, 220, 220);
constexpr ColorRef kHighlight = ColorRef::fromRgb(255, 255, 255);
constexpr ColorRef kShadow = ColorRef::fromRgb(120, 60, 60);
constexpr ColorRef kDarkShadow = ColorRef::fromRgb(40, 20, 20);
constexpr ColorRef kTextGedrueckt = ColorRef::fromRgb(255, 0, 0);
constexpr ColorRef kFaceGedrueckt = ColorRef::fromRgb(180, 230, 180);

// QColor::rgb() returns an opaque value with alpha FF, so the result can be compared directly with
// pixels that were masked with 0xFF000000.
QRgb Rgb(ColorRef c)
{
    return c.toQColor().rgb();
}

// Reads the active colour group of the application's palette at the time of the call, so the
// expected values follow whatever style the tests run under.
ColorRef Palette(QPalette::ColorRole rolle)
{
    const QColor c = QGuiApplication::palette().color(QPalette::Active, rolle);
    return ColorRef::fromRgb(c.red(), c.green(), c.blue());
}

// The caller owns the button, which has no parent and no text. At 60 x 24 its last pixel is (59,
// 23), and the pixel positions in the tests depend on that size.
std::unique_ptr<CColorButton> Knopf(bool flat)
{
    auto knopf = std::make_unique<CColorButton>();
    knopf->SetColors(kText, kFace, kFaceGesperrt, kLight, kHighlight, kShadow, kDarkShadow);
    knopf->SetPushedColors(kTextGedrueckt, kFaceGedrueckt);
    knopf->SetFlat(flat);
    knopf->resize(60, 24);
    return knopf;
}

// Stops at the first exact match. Blended edge pixels of smoothed text do not count, and `farbe`
// needs alpha FF.
bool Enthaelt(const QImage& bild, QRgb farbe)
{
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if ((bild.pixel(x, y) | 0xFF000000) == farbe)
                return true;
    return false;
}

// Hands a move without pressed buttons straight to the widget. sendEvent returns after the event
// is handled and does not take ownership, so the event may live on the stack. The system cursor
// stays where it is.
void Bewege(QWidget& w, QPoint lokal)
{
    QMouseEvent ereignis(QEvent::MouseMove, QPointF(lokal), QPointF(w.mapToGlobal(lokal)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &ereignis);
}

// Serves the event loop until `fertig` holds or `ms` passed; whether it holds then.
template<typename Bedingung> bool WarteBis(Bedingung fertig, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    // The condition is tested before the clock, so one that already holds returns without any
    // delay.
    while (!fertig() && uhr.elapsed() < ms) {
        // Handles events for at most about 10 ms per round; the short sleep afterwards keeps the
        // wait from using a full processor core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // Asks once more, so a condition that came true in the last round still counts even though the
    // time is up.
    return fertig();
}

void Verlasse(QWidget& w)
{
    QEvent ereignis(QEvent::Leave);
    QApplication::sendEvent(&w, &ereignis);
}

} // namespace

TEST(ColorButtonTest, StartsWithTheSystemColoursAndGoesBackToThem)
{
    CColorButton knopf;
    const struct
    {
        const char* name;
        // Pointers to the getters let one table serve both loops, before any colour is set and
        // after all have been replaced.
        ColorRef (CColorButton::*farbe)() const;
        QPalette::ColorRole rolle;
    } faelle[] = {
        { "text", &CColorButton::TextColor, QPalette::ButtonText },
        { "pushed text", &CColorButton::TextColorPushed, QPalette::ButtonText },
        { "face", &CColorButton::FaceColor, QPalette::Button },
        { "disabled face", &CColorButton::FaceColorDisabled, QPalette::Button },
        { "light", &CColorButton::LightColor, QPalette::Midlight },
        { "highlight", &CColorButton::HighlightColor, QPalette::Light },
        { "shadow", &CColorButton::ShadowColor, QPalette::Dark },
        { "dark shadow", &CColorButton::DarkShadowColor, QPalette::Shadow },
        { "pushed face", &CColorButton::FaceColorPushed, QPalette::Button },
    };
    for (const auto& f : faelle)
        EXPECT_EQ((knopf.*f.farbe)(), Palette(f.rolle)) << f.name;
    EXPECT_FALSE(knopf.IsFlat());
    EXPECT_FALSE(knopf.IsHovering());
    EXPECT_TRUE(knopf.WantsFocusRect());

    // Moves the colours away from the system values first; otherwise the second loop would also
    // pass if SetSystemColors did nothing.
    knopf.SetColors(kText, kFace, kFaceGesperrt, kLight, kHighlight, kShadow, kDarkShadow);
    knopf.SetPushedColors(kTextGedrueckt, kFaceGedrueckt);
    knopf.SetSystemColors();
    for (const auto& f : faelle)
        EXPECT_EQ((knopf.*f.farbe)(), Palette(f.rolle)) << f.name << " after SetSystemColors";
}

TEST(ColorButtonTest, BorderAndFaceFollowTheState)
{
    const struct
    {
        const char* name;
        bool down;
        bool enabled;
        bool isDefault;
        bool focusRect;
        // The default button shows why two points are needed at the top left: its black frame
        // takes (0, 0) and moves the border in by one, so (1, 1) has the highlight where a raised
        // button has the light colour. Without focus rectangles the frame goes and the values
        // equal those of the raised row.
        QRgb aussen; // (0, 0)
        QRgb zweite; // (1, 1)
        QRgb untenRechts; // (w - 1, h - 1)
        QRgb face; // (6, 6), inside every border
    } faelle[] = {
        { "raised", false, true, false, true, Rgb(kHighlight), Rgb(kLight), Rgb(kDarkShadow), Rgb(kFace) },
        { "default button", false, true, true, true, 0xFF000000, Rgb(kHighlight), 0xFF000000, Rgb(kFace) },
        { "default without focus rectangles", false, true, true, false, Rgb(kHighlight), Rgb(kLight),
            Rgb(kDarkShadow), Rgb(kFace) },
        { "pushed", true, true, false, true, Rgb(kDarkShadow), Rgb(kShadow), Rgb(kDarkShadow),
            Rgb(kFaceGedrueckt) },
        { "disabled", false, false, false, true, Rgb(kHighlight), Rgb(kLight), Rgb(kDarkShadow),
            Rgb(kFaceGesperrt) },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto knopf = Knopf(false);
        knopf->setDown(f.down);
        knopf->setEnabled(f.enabled);
        knopf->setDefault(f.isDefault);
        knopf->SetFocusRect(f.focusRect);
        const QImage bild = knopf->grab().toImage();
        EXPECT_EQ(bild.pixel(0, 0) | 0xFF000000, f.aussen);
        EXPECT_EQ(bild.pixel(1, 1) | 0xFF000000, f.zweite);
        EXPECT_EQ(bild.pixel(59, 23) | 0xFF000000, f.untenRechts);
        // No text is set, so this point shows bare face.
        EXPECT_EQ(bild.pixel(6, 6) | 0xFF000000, f.face);
    }
}

TEST(ColorButtonTest, TextIsDrawnInTheColourOfTheState)
{
    const struct
    {
        const char* name;
        bool down;
        bool enabled;
        // The disabled text needs both grey and white, while the other states show one colour.
        // `nie` guards against a state also painting with another state's colour.
        std::initializer_list<QRgb> farben; // each shows somewhere in the text
        std::initializer_list<QRgb> nie;
    } faelle[] = {
        { "normal", false, true, { Rgb(kText) }, { Rgb(kTextGedrueckt), 0xFF808080 } },
        { "pushed", true, true, { Rgb(kTextGedrueckt) }, { Rgb(kText), 0xFF808080 } },
        { "disabled", false, false, { 0xFF808080, 0xFFFFFFFF }, { Rgb(kText), Rgb(kTextGedrueckt) } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto knopf = Knopf(false);
        QFont gross = knopf->font();
        // Large, heavy letters have strokes wide enough to contain pixels in the pure text colour;
        // thin smoothed ones could consist of blends alone and match nothing.
        gross.setPixelSize(16);
        gross.setWeight(QFont::Black);
        knopf->setFont(gross);
        knopf->setText(QStringLiteral("MWM"));
        knopf->setDown(f.down);
        knopf->setEnabled(f.enabled);
        // The highlight is white as well: look only inside the border.
        const QImage innen = knopf->grab().toImage().copy(3, 3, 54, 18);
        // The copied area leaves out 3 pixels on each side, 60 - 6 = 54 by 24 - 6 = 18, so a match
        // can come only from text or face.
        for (QRgb farbe : f.farben)
            EXPECT_TRUE(Enthaelt(innen, farbe)) << std::hex << farbe;
        for (QRgb farbe : f.nie)
            EXPECT_FALSE(Enthaelt(innen, farbe)) << std::hex << farbe;
    }
}

TEST(ColorButtonTest, FlatButtonShowsItsBorderOnlyWhileHovered)
{
    auto knopf = Knopf(true);
    knopf->show();
    QPoint cursor(-100, -100);
    // The lambda holds `cursor` by reference: assigning to the variable later is all it takes to
    // move the mouse as the button sees it.
    knopf->SetCursorSource([&cursor] { return cursor; });
    // Grabs afresh on each call and returns the top-left and bottom-right corners, which are
    // enough to tell no border, raised and sunken apart.
    auto rand = [&] {
        const QImage bild = knopf->grab().toImage();
        return std::pair { bild.pixel(0, 0) | 0xFF000000, bild.pixel(59, 23) | 0xFF000000 };
    };
    const std::pair ohneRand { Rgb(kFace), Rgb(kFace) };
    // The hovered flat border has the plain shadow at the bottom right, unlike the 3-D button,
    // which ends in the dark shadow there.
    const std::pair mitRand { Rgb(kHighlight), Rgb(kShadow) };

    EXPECT_EQ(rand(), ohneRand) << "no border before the mouse comes";

    // The mouse enters: border, and the timer that watches for the leave.
    Bewege(*knopf, QPoint(10, 10));
    // The cursor source still reports a point far outside, but a timer tick needs the event loop,
    // which does not run between the move and these checks.
    EXPECT_TRUE(knopf->IsHovering());
    EXPECT_TRUE(knopf->HoverTimer()->isActive());
    EXPECT_EQ(knopf->HoverTimer()->interval(), 100);
    EXPECT_EQ(rand(), mitRand);
    knopf->setText(QStringLiteral("Flach"));
    EXPECT_TRUE(SaveScreenshot(*knopf, QStringLiteral("colorbutton_flach_hover")));

    // A tick while the cursor is still over the button changes nothing.
    cursor = knopf->mapToGlobal(QPoint(30, 12));
    // Calling the check directly makes the outcome independent of when the timer fires.
    knopf->CheckHover();
    EXPECT_TRUE(knopf->IsHovering());
    EXPECT_EQ(rand(), mitRand);

    // The cursor left without a leave event: the timer notices within its period.
    cursor = knopf->mapToGlobal(QPoint(70, 12));
    // x = 70 is beyond the width of 60. The limit of 2000 ms is twenty timer periods, so a slow
    // machine does not fail the test.
    EXPECT_TRUE(WarteBis([&] { return !knopf->IsHovering(); }, 2000));
    EXPECT_FALSE(knopf->HoverTimer()->isActive());
    EXPECT_EQ(rand(), ohneRand);

    // The leave event clears it at once.
    Bewege(*knopf, QPoint(5, 5));
    // The move event alone brings the border back, although the cursor source still says x = 70.
    EXPECT_EQ(rand(), mitRand);
    Verlasse(*knopf);
    EXPECT_FALSE(knopf->IsHovering());
    EXPECT_FALSE(knopf->HoverTimer()->isActive());
    EXPECT_EQ(rand(), ohneRand);

    // Pushed, the flat button is sunken whether hovered or not.
    knopf->setDown(true);
    // Sunken means the two hover colours change places. The extra parentheses are needed because
    // the preprocessor would split the macro argument at the comma inside the braces.
    EXPECT_EQ(rand(), (std::pair { Rgb(kShadow), Rgb(kHighlight) }));
    knopf->setDown(false);

    // A button that is not flat never hovers.
    auto erhaben = Knopf(false);
    Bewege(*erhaben, QPoint(10, 10));
    EXPECT_FALSE(erhaben->IsHovering());
    EXPECT_FALSE(erhaben->HoverTimer()->isActive());
}

TEST(ColorButtonTest, FacePicturesReplaceTheFaceColour)
{
    // Removes the directory and the pictures in it when the test ends, also after a failed
    // assertion.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a picture of the button's own size in one colour and returns its path. EXPECT_TRUE is
    // used because ASSERT_TRUE returns without a value, which a lambda returning a path does not
    // allow.
    auto einfarbig = [&](const char* name, QRgb farbe) {
        QImage bild(60, 24, QImage::Format_RGB32);
        bild.fill(farbe);
        const QString pfad = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(bild.save(pfad, "BMP"));
        return pfad;
    };
    const QString normal = einfarbig("normal.bmp", 0xFF102030);
    const QString gedrueckt = einfarbig("gedrueckt.bmp", 0xFF405060);

    auto knopf = Knopf(false);
    EXPECT_TRUE(knopf->SetColors(kText, normal, gedrueckt, QString()));
    // (4, 2) lies inside the two border pixels, so it shows the face picture and not the edge.
    EXPECT_EQ(knopf->grab().toImage().pixel(4, 2) | 0xFF000000, 0xFF102030u);
    knopf->setDown(true);
    EXPECT_EQ(knopf->grab().toImage().pixel(4, 2) | 0xFF000000, 0xFF405060u);
    knopf->setDown(false);
    knopf->setEnabled(false); // no disabled picture: the disabled face colour
    // The colours given by Knopf remain in force behind the pictures: the grey of 90, 90, 90 comes
    // back where a state has no picture.
    EXPECT_EQ(knopf->grab().toImage().pixel(4, 2) | 0xFF000000, Rgb(kFaceGesperrt));

    // A file that cannot be loaded makes the call return false and also drops the earlier
    // pictures, so the enabled button shows kFace again instead of 0xFF102030.
    EXPECT_FALSE(knopf->SetColors(kText, dir.filePath(QStringLiteral("fehlt.bmp")), QString(), QString()));
    knopf->setEnabled(true);
    EXPECT_EQ(knopf->grab().toImage().pixel(4, 2) | 0xFF000000, Rgb(kFace));
}

TEST(ColorButtonTest, FocusedButtonShowsTheBlackFrameAndTheFocusRectangle)
{
    const struct
    {
        const char* name;
        bool flat;
        bool focusRect;
        QRgb aussen; // (0, 0)
        bool fokusRechteck; // drawn 4 pixels inside the edge
    } faelle[] = {
        { "3-D", false, true, 0xFF000000, true },
        { "3-D without focus rectangles", false, false, Rgb(kHighlight), false },
        { "flat", true, true, Rgb(kFace), false },
    };
    // Each row gets its own window, so focus and activation start anew and nothing is left from
    // the row before.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget fenster;
        fenster.setGeometry(300, 300, 100, 40); // away from where the offscreen cursor rests
        // The window deletes this button as its child, so it is created directly and not through
        // Knopf, whose unique_ptr would own it too.
        auto* knopf = new CColorButton(&fenster);
        knopf->SetColors(kText, kFace, kFaceGesperrt, kLight, kHighlight, kShadow, kDarkShadow);
        knopf->SetFlat(f.flat);
        knopf->SetFocusRect(f.focusRect);
        knopf->setGeometry(0, 0, 60, 24);
        fenster.show();
        fenster.activateWindow();
        knopf->setFocus();
        // Activating a window may take several rounds of the event loop, hence the polling;
        // without focus the remaining checks would be pointless.
        ASSERT_TRUE(WarteBis([&] { return knopf->hasFocus(); }, 2000));
        const QImage bild = knopf->grab().toImage();
        EXPECT_EQ(bild.pixel(0, 0) | 0xFF000000, f.aussen);
        // The dotted focus rectangle 4 pixels in: its top-left pixel inverted, the next one
        // not; just outside it is face.
        const QRgb invertiert = (~Rgb(kFace) & 0x00FFFFFF) | 0xFF000000;
        // The inverted face of 250, 240, 200 is 5, 15, 55; inverting flips the alpha byte too, so
        // it is cleared and set to FF again. Dots fall where x + y is even, as at 4 + 4 and 6 + 4,
        // while 5 + 4 stays face. The far corner is (59 - 4, 23 - 4) = (55, 19).
        EXPECT_EQ(bild.pixel(4, 4) | 0xFF000000, f.fokusRechteck ? invertiert : Rgb(kFace));
        EXPECT_EQ(bild.pixel(5, 4) | 0xFF000000, Rgb(kFace));
        EXPECT_EQ(bild.pixel(6, 4) | 0xFF000000, f.fokusRechteck ? invertiert : Rgb(kFace));
        EXPECT_EQ(bild.pixel(55, 19) | 0xFF000000, f.fokusRechteck ? invertiert : Rgb(kFace))
            << "bottom right";
        // One row above the rectangle, halfway along the edge: neither the black frame nor the
        // border may reach this far in.
        EXPECT_EQ(bild.pixel(30, 3) | 0xFF000000, Rgb(kFace));
    }
}
