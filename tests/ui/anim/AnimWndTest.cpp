#include "ui/anim/AnimWnd.h"

#include "resources/DialogIds.h"
#include "tests/support/Screenshot.h"
#include "ui/anim/AnimBilder.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr ColorRef kMagenta = ColorRef::fromRgb(255, 0, 255);
constexpr QRgb kKey = 0xFFFF00FF;

// Colour of frame k in the test strips: unlike every other frame, never the key.
QRgb FrameFarbe(int k)
{
    return qRgb(20 + 15 * k, 200 - 7 * k, 40);
}

// `columns` x `rows` frames of `w` x `h`, frame k filled with FrameFarbe(k) and its
// top-left pixel white, so a probe tells both which frame is shown and where it lies.
QImage Streifen(int columns, int rows, int w, int h)
{
    QImage bild(columns * w, rows * h, QImage::Format_RGB32);
    for (int k = 0; k < columns * rows; ++k) {
        const QRect zelle((k % columns) * w, (k / columns) * h, w, h);
        for (int y = zelle.top(); y <= zelle.bottom(); ++y)
            for (int x = zelle.left(); x <= zelle.right(); ++x)
                bild.setPixel(x, y, FrameFarbe(k));
        bild.setPixel(zelle.topLeft(), qRgb(255, 255, 255));
    }
    return bild;
}

QImage Einfarbig(int w, int h, QRgb farbe)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

QRgb Probe(QWidget& w, int x, int y)
{
    return w.grab().toImage().pixel(x, y) | 0xFF000000;
}

// A shown parent filled with one colour, at a fixed place on the offscreen screen.
std::unique_ptr<QWidget> Eltern(QRgb farbe, QSize groesse = QSize(200, 120))
{
    auto w = std::make_unique<QWidget>();
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(farbe));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setGeometry(QRect(QPoint(50, 50), groesse));
    w->show();
    return w;
}

} // namespace

TEST(AnimWndTest, FramesFollowTheRangeAndTheLoopCount)
{
    const struct
    {
        int first;
        int last;
        int loops;
        std::vector<int> gezeigt; // frames shown, the first one by Play itself
        bool endet; // the play ends by itself after these
    } faelle[] = {
        // last -1: the strip's last frame; loops -1 endless (three rounds and a bit seen)
        { 0, -1, -1,
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1 },
            false },
        { 0, -1, 0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1 }, false }, // below 1: endless
        { 0, -1, 2, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
            true },
        { 3, 5, 2, { 3, 4, 5, 3, 4, 5 }, true },
        { 4, 4, 3, { 4, 4, 4 }, true },
        { 11, 40, 1, { 11, 12 }, true }, // a last frame past the strip is clamped
        { 12, -1, -1, { 12, 12, 12 }, false },
    };
    auto eltern = Eltern(qRgb(10, 10, 10));
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.first << ".." << f.last << " x" << f.loops);
        CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(10, 10, 20, 10));
        ASSERT_TRUE(wnd->LoadStrip(Streifen(13, 1, 20, 10), 13, 13, 1));
        ASSERT_TRUE(wnd->Play(f.first, f.last, f.loops, 0, kMagenta));
        for (size_t n = 0; n < f.gezeigt.size(); ++n) {
            if (n > 0)
                wnd->Step();
            ASSERT_TRUE(wnd->IsPlaying()) << "after " << n << " ticks";
            EXPECT_EQ(wnd->CurrentFrame(), f.gezeigt[n]);
            EXPECT_EQ(Probe(*wnd, 5, 5), FrameFarbe(f.gezeigt[n])) << "tick " << n;
        }
        wnd->Step();
        EXPECT_EQ(wnd->IsPlaying(), !f.endet);
        if (f.endet) {
            // The last frame stays on the window, and further ticks change nothing.
            EXPECT_EQ(Probe(*wnd, 5, 5), FrameFarbe(f.gezeigt.back()));
            wnd->Step();
            EXPECT_EQ(wnd->CurrentFrame(), f.gezeigt.back());
        }
        EXPECT_TRUE(CAnimWnd::Destroy(wnd));
    }
}

TEST(AnimWndTest, BackgroundStripSlidesOnePixelPerFrameAndWraps)
{
    // 100 steps of 1 pixel through a window of 100 x 10: the strip is 199 wide, and its
    // column x has its own colour. The frames are all key colour and stretched over the
    // window (mode 4), so only the background shows; the window has the source's size,
    // so the background is not stretched.
    auto spalte = [](int x) { return qRgb(x & 0xFF, 60, 120); };
    QImage grund(199, 10, QImage::Format_RGB32);
    for (int y = 0; y < grund.height(); ++y)
        for (int x = 0; x < grund.width(); ++x)
            grund.setPixel(x, y, spalte(x));

    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(0, 0, 100, 10));
    ASSERT_TRUE(wnd->LoadStrip(Einfarbig(13 * 4, 3, kKey), 13, 13, 1));
    ASSERT_TRUE(wnd->LoadBlendStrip(grund, 100, 1, 0, QRect(0, 0, 100, 10)));
    ASSERT_TRUE(wnd->Start(4, kMagenta));
    for (int n = 0; n < 230; ++n) {
        if (n > 0)
            wnd->Step();
        const int j = n % 100;
        ASSERT_EQ(wnd->CurrentBackgroundFrame(), j) << "tick " << n;
        ASSERT_EQ(wnd->CurrentFrame(), n % 13) << "tick " << n;
        const QImage bild = wnd->grab().toImage();
        ASSERT_EQ(bild.pixel(0, 4) | 0xFF000000, spalte(j)) << "tick " << n;
        ASSERT_EQ(bild.pixel(99, 4) | 0xFF000000, spalte(j + 99)) << "tick " << n;
    }
}

TEST(AnimWndTest, BackgroundGridStepsThroughItsCells)
{
    // A 3 x 2 grid of single-colour cells, 5 of them used, stretched to the window
    // beneath a key-colour frame stretched likewise (mode 4).
    QImage grund(3 * 4, 2 * 4, QImage::Format_RGB32);
    for (int k = 0; k < 6; ++k)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                grund.setPixel((k % 3) * 4 + x, (k / 3) * 4 + y, qRgb(0, 0, 30 * (k + 1)));
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(0, 0, 16, 16));
    ASSERT_TRUE(wnd->LoadStrip(Einfarbig(8, 8, kKey), 1, 1, 1));
    ASSERT_TRUE(wnd->LoadBlendGrid(grund, 5, 3, 2));
    ASSERT_TRUE(wnd->Start(4, kMagenta));
    for (int n = 0; n < 12; ++n) {
        if (n > 0)
            wnd->Step();
        const QRgb erwartet = qRgb(0, 0, 30 * (n % 5 + 1));
        EXPECT_EQ(Probe(*wnd, 1, 1), erwartet) << "tick " << n;
        EXPECT_EQ(Probe(*wnd, 15, 15), erwartet) << "tick " << n;
    }
}

TEST(AnimWndTest, LoadsThatLeaveTheBitmapAreRefused)
{
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(0, 0, 20, 10));
    const QImage streifen = Streifen(13, 1, 20, 10);
    ASSERT_TRUE(wnd->LoadStrip(streifen, 13, 13, 1));

    const struct
    {
        const char* was;
        QImage bild;
        int count;
        int columns;
        int rows;
    } streifenFaelle[] = {
        { "no columns", streifen, 13, 0, 1 },
        { "no rows", streifen, 13, 13, 0 },
        { "more frames than cells", streifen, 14, 13, 1 },
        { "no frames", streifen, 0, 13, 1 },
        { "negative count", streifen, -1, 13, 1 },
        { "cells narrower than a pixel", Einfarbig(12, 10, kKey), 13, 13, 1 },
        { "no bitmap", QImage(), 1, 1, 1 },
    };
    for (const auto& f : streifenFaelle) {
        SCOPED_TRACE(f.was);
        EXPECT_FALSE(wnd->LoadStrip(f.bild, f.count, f.columns, f.rows));
        EXPECT_FALSE(wnd->LoadBlendGrid(f.bild, f.count, f.columns, f.rows));
    }
    EXPECT_FALSE(wnd->LoadStrip(-5, 13, 13, 1)); // no such bitmap

    const QImage grund = Einfarbig(199, 10, qRgb(1, 2, 3));
    const struct
    {
        const char* was;
        int count;
        int xStep;
        int yStep;
        QRect quelle;
    } blendFaelle[] = {
        { "one step too many", 101, 1, 0, QRect(0, 0, 100, 10) },
        { "window higher than the strip", 100, 1, 0, QRect(0, 0, 100, 11) },
        { "steps downwards out of the strip", 2, 0, 1, QRect(0, 0, 100, 10) },
        { "empty window", 100, 1, 0, QRect() },
        { "backward step", 100, -1, 0, QRect(0, 0, 100, 10) },
        { "no frames", 0, 1, 0, QRect(0, 0, 100, 10) },
        { "step overflowing int", 3, 0x40000000, 0, QRect(0, 0, 100, 10) },
    };
    for (const auto& f : blendFaelle) {
        SCOPED_TRACE(f.was);
        EXPECT_FALSE(wnd->LoadBlendStrip(grund, f.count, f.xStep, f.yStep, f.quelle));
    }
    EXPECT_TRUE(wnd->LoadBlendStrip(grund, 100, 1, 0, QRect(0, 0, 100, 10)));

    // The refused loads kept the first strip: all 13 frames still play.
    const struct
    {
        int first;
        int last;
    } spielFaelle[] = { { -1, -1 }, { 13, -1 }, { 5, 4 } };
    for (const auto& f : spielFaelle)
        EXPECT_FALSE(wnd->Play(f.first, f.last, -1, 0, kMagenta)) << f.first << ".." << f.last;
    EXPECT_FALSE(wnd->IsPlaying());
    ASSERT_TRUE(wnd->Play(12, -1, -1, 0, kMagenta));
    EXPECT_EQ(Probe(*wnd, 5, 5), FrameFarbe(12));

    // A window without any strip does not play.
    CAnimWnd* leer = CAnimWnd::Create(eltern.get(), 11, true, false, QRect(30, 0, 20, 10));
    EXPECT_FALSE(leer->Start(0, kMagenta));
    EXPECT_FALSE(leer->IsPlaying());
}

TEST(AnimWndTest, StopPlayAgainAndOneTimerPerWindow)
{
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(0, 0, 20, 10));
    ASSERT_TRUE(wnd->LoadStrip(Streifen(13, 1, 20, 10), 13, 13, 1));

    // Stopping a window that does not play returns at once and changes nothing.
    wnd->Stop();
    EXPECT_FALSE(wnd->IsPlaying());

    wnd->SetDelay(120);
    ASSERT_TRUE(wnd->Start(0, kMagenta));
    EXPECT_TRUE(wnd->Timer()->isActive());
    EXPECT_EQ(wnd->Timer()->interval(), 120);
    for (int n = 0; n < 5; ++n)
        wnd->Step();
    EXPECT_EQ(wnd->CurrentFrame(), 5);

    // Playing a window that plays starts its one player over.
    ASSERT_TRUE(wnd->Play(2, -1, -1, 0, kMagenta));
    EXPECT_EQ(wnd->CurrentFrame(), 2);
    EXPECT_EQ(wnd->findChildren<QTimer*>().size(), 1);
    wnd->Step();
    EXPECT_EQ(wnd->CurrentFrame(), 3);

    wnd->Stop();
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->Timer()->isActive());
    wnd->Step(); // a stray tick after the stop draws nothing
    EXPECT_EQ(wnd->CurrentFrame(), 3);
    EXPECT_EQ(Probe(*wnd, 5, 5), FrameFarbe(3));

    // Loading a strip stops the animation; the caller starts again.
    ASSERT_TRUE(wnd->Start(0, kMagenta));
    ASSERT_TRUE(wnd->LoadStrip(Streifen(2, 2, 10, 5), 4, 2, 2));
    EXPECT_FALSE(wnd->IsPlaying());

    // The delay also reaches a running timer.
    ASSERT_TRUE(wnd->Start(0, kMagenta));
    wnd->SetDelay(45);
    EXPECT_EQ(wnd->Timer()->interval(), 45);
    EXPECT_EQ(wnd->Delay(), 45);
}

namespace {

/// Counts the timer events an object receives and those that arrive on another thread
/// than the GUI thread.
class TickZeuge : public QObject
{
public:
    int ticks = 0;
    int elsewhere = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++ticks;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++elsewhere;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST(AnimWndTest, RealTimerAdvancesWithoutAnyThread)
{
    // Every tick runs on the GUI thread: the window's timer lives there, each of its events
    // arrives there, and while the GUI thread serves no events the animation stands still.
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, true, QRect(0, 0, 24, 14));
    ASSERT_TRUE(wnd->LoadStrip(Streifen(13, 1, 20, 10), 13, 13, 1));
    QTimer* timer = wnd->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer, wnd->Timer());
    EXPECT_EQ(timer->thread(), QThread::currentThread());
    TickZeuge zeuge;
    timer->installEventFilter(&zeuge);
    wnd->SetDelay(5);
    ASSERT_TRUE(wnd->Play(0, -1, 1, 3, kMagenta));

    const int frameBeforeSleep = wnd->CurrentFrame();
    QThread::msleep(60); // a dozen periods without serving events
    EXPECT_EQ(wnd->CurrentFrame(), frameBeforeSleep);
    EXPECT_TRUE(wnd->IsPlaying());

    QElapsedTimer uhr;
    uhr.start();
    while (wnd->IsPlaying() && uhr.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_EQ(wnd->CurrentFrame(), 12);
    EXPECT_GE(zeuge.ticks, 12);
    EXPECT_EQ(zeuge.elsewhere, 0);
}

TEST(AnimWndTest, FramedWindowDrawsTheSunkenFrameAndTheFrames2PixelsInside)
{
    const QRgb grundfarbe = qRgb(90, 100, 110);
    const QRgb schwarz = qRgb(0, 0, 0);
    const QRgb weiss = qRgb(255, 255, 255);
    auto eltern = Eltern(grundfarbe);
    // Client 30 x 20: the frames go into (2, 2) .. (27, 17), the frame lines lie on
    // x = 1, y = 1 (black) and x = 28, y = 18 (white), the outer ring stays the parent.
    const struct
    {
        int mode;
        QSize frame;
    } faelle[] = {
        { 0, QSize(26, 16) }, // copy at its own size
        { 3, QSize(26, 16) }, // transparent at its own size
        { 2, QSize(13, 8) }, // stretched over the button face
        { 4, QSize(13, 8) }, // stretched transparent
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.mode);
        CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, true, QRect(40, 30, 30, 20));
        ASSERT_TRUE(wnd->IsFramed());
        EXPECT_EQ(wnd->FrameRect(), QRect(2, 2, 26, 16));
        ASSERT_TRUE(wnd->LoadStrip(Streifen(13, 1, f.frame.width(), f.frame.height()), 13, 13, 1));
        ASSERT_TRUE(wnd->Play(6, -1, -1, f.mode, kMagenta));
        const QImage bild = wnd->grab().toImage();
        auto px = [&](int x, int y) { return bild.pixel(x, y) | 0xFF000000; };
        EXPECT_EQ(px(1, 10), schwarz);
        EXPECT_EQ(px(15, 1), schwarz);
        EXPECT_EQ(px(1, 1), schwarz);
        EXPECT_EQ(px(28, 10), weiss);
        EXPECT_EQ(px(15, 18), weiss);
        EXPECT_EQ(px(28, 18), weiss);
        for (const QPoint aussen :
            { QPoint(0, 0), QPoint(0, 10), QPoint(15, 0), QPoint(29, 19), QPoint(29, 10) })
            EXPECT_EQ(px(aussen.x(), aussen.y()), grundfarbe) << aussen.x() << "," << aussen.y();
        // The frame's marked top-left pixel lands 2 pixels in (stretched: a 2 x 2 block).
        EXPECT_EQ(px(2, 2), weiss);
        EXPECT_EQ(px(4, 4), FrameFarbe(6));
        EXPECT_EQ(px(27, 17), FrameFarbe(6));
        EXPECT_EQ(px(15, 10), FrameFarbe(6));
        CAnimWnd::Destroy(wnd);
    }
}

TEST(AnimWndTest, TransparentModeWithoutBackgroundShowsWhatLayUnderTheWindow)
{
    // Under the window: the parent's colour on the left, a sibling made before the
    // window (so below it) on the right. The frame is key colour in its top half and
    // red in its bottom half.
    const QRgb elternFarbe = qRgb(30, 140, 60);
    const QRgb geschwisterFarbe = qRgb(200, 180, 20);
    const QRgb rot = qRgb(220, 0, 0);
    auto eltern = Eltern(elternFarbe);
    QWidget geschwister(eltern.get());
    QPalette pal = geschwister.palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(geschwisterFarbe));
    geschwister.setPalette(pal);
    geschwister.setAutoFillBackground(true);
    geschwister.setGeometry(60, 0, 100, 100);
    geschwister.show();

    QImage frames(2 * 40, 20, QImage::Format_RGB32);
    frames.fill(kKey);
    QPainter(&frames).fillRect(QRect(0, 10, 80, 10), QColor::fromRgb(rot));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, false, QRect(40, 20, 40, 20));
    ASSERT_TRUE(wnd->LoadStrip(frames, 2, 2, 1));
    ASSERT_TRUE(wnd->Start(3, kMagenta));

    auto pruefe = [&](const char* wann) {
        SCOPED_TRACE(wann);
        const QImage bild = wnd->grab().toImage();
        auto px = [&](int x, int y) { return bild.pixel(x, y) | 0xFF000000; };
        EXPECT_EQ(px(0, 0), elternFarbe);
        EXPECT_EQ(px(19, 9), elternFarbe);
        EXPECT_EQ(px(20, 0), geschwisterFarbe);
        EXPECT_EQ(px(39, 9), geschwisterFarbe);
        EXPECT_EQ(px(0, 10), rot);
        EXPECT_EQ(px(39, 19), rot);
    };
    pruefe("first frame");
    // What lay under the window when it first drew stays its background, even when
    // the parent changes later.
    pal.setColor(QPalette::Window, QColor::fromRgb(qRgb(1, 2, 3)));
    eltern->setPalette(pal);
    geschwister.setPalette(pal);
    wnd->Step();
    wnd->Step();
    pruefe("two ticks later");
}

TEST(AnimWndTest, HiddenWindowKeepsPaceButDrawsNothing)
{
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, false, false, QRect(0, 0, 20, 10));
    ASSERT_TRUE(wnd->LoadStrip(Streifen(13, 1, 20, 10), 13, 13, 1));
    ASSERT_TRUE(wnd->Play(0, -1, 1, 3, kMagenta));
    for (int n = 0; n < 4; ++n)
        wnd->Step();
    EXPECT_EQ(wnd->CurrentFrame(), 4);
    wnd->show();
    wnd->Step();
    EXPECT_EQ(Probe(*wnd, 5, 5), FrameFarbe(5));
}

TEST(AnimWndTest, WindowsDieWithTheirParent)
{
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* a = CAnimWnd::Create(eltern.get(), 10, true, true, QRect(0, 0, 20, 10));
    CAnimWnd* b = CAnimWnd::Create(eltern.get(), 11, true, false, QRect(0, 20, 20, 10));
    ASSERT_TRUE(a->LoadStrip(Streifen(13, 1, 20, 10), 13, 13, 1));
    ASSERT_TRUE(a->Start(3, kMagenta));
    EXPECT_EQ(a->objectName(), QStringLiteral("ctl_10"));
    EXPECT_TRUE(CAnimWnd::IsValid(a));
    EXPECT_TRUE(CAnimWnd::IsValid(b));
    EXPECT_TRUE(CAnimWnd::Destroy(b));
    EXPECT_FALSE(CAnimWnd::IsValid(b));
    EXPECT_FALSE(CAnimWnd::Destroy(b)); // already gone
    EXPECT_FALSE(CAnimWnd::Destroy(nullptr));
    EXPECT_EQ(CAnimWnd::Create(nullptr, 12, true, true, QRect(0, 0, 20, 10)), nullptr);
    eltern.reset(); // takes the playing window with it
    EXPECT_FALSE(CAnimWnd::IsValid(a));
}

TEST(AnimWndTest, LogoPicturesFitTheTextPanesLoads)
{
    const QImage logo = CAnimBilder::Bitmap(Res::IDB_LOGO);
    ASSERT_EQ(logo.size(), QSize(13 * CAnimBilder::kLogoFrameWidth, CAnimBilder::kLogoFrameHeight));
    EXPECT_EQ(CAnimBilder::Bitmap(Res::IDB_LOGO), logo); // painted the same every time
    EXPECT_TRUE(CAnimBilder::Bitmap(4711).isNull());
    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        const QImage frame = logo.copy(
            k * CAnimBilder::kLogoFrameWidth, 0, CAnimBilder::kLogoFrameWidth, CAnimBilder::kLogoFrameHeight);
        EXPECT_EQ(frame.pixel(0, 0) | 0xFF000000, kKey);
        EXPECT_EQ(frame.pixel(frame.width() - 1, frame.height() - 1) | 0xFF000000, kKey);
        EXPECT_NE(frame.pixel(frame.width() / 2, frame.height() / 2 + 4) | 0xFF000000, kKey); // the logo
        if (k > 0) { // every frame shows the turn a little further
            EXPECT_NE(frame,
                logo.copy((k - 1) * CAnimBilder::kLogoFrameWidth, 0, CAnimBilder::kLogoFrameWidth,
                    CAnimBilder::kLogoFrameHeight));
        }
    }

    const struct
    {
        int id;
        int count;
        int xStep;
        int yStep;
        QRect quelle;
    } faelle[] = {
        { Res::IDB_LOGO_HINTERGRUND_1, 100, 1, 0, QRect(0, 0, 100, 100) },
        { Res::IDB_LOGO_HINTERGRUND_2, 205, 1, 0, QRect(0, 0, 145, 69) },
        { Res::IDB_LOGO_HINTERGRUND_3, 232, 1, 0, QRect(0, 0, 145, 69) },
        { Res::IDB_LOGO_HINTERGRUND_4, 190, 0, 1, QRect(0, 0, 145, 69) },
    };
    auto eltern = Eltern(qRgb(10, 10, 10));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, true, QRect(0, 0, 145, 69));
    ASSERT_TRUE(wnd->LoadStrip(Res::IDB_LOGO, 13, 13, 1));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.id);
        EXPECT_TRUE(wnd->LoadBlendStrip(f.id, f.count, f.xStep, f.yStep, f.quelle));
        // The pattern repeats after as many pixels as there are steps, so the slide
        // wraps without a jump.
        const QImage grund = CAnimWnd::LoadBitmap(f.id);
        const QPoint schritt(f.xStep * f.count, f.yStep * f.count);
        for (const QPoint p :
            { QPoint(0, 0), QPoint(7, 13), QPoint(f.quelle.width() - 1, f.quelle.height() - 1) }) {
            const QPoint q = p + schritt;
            if (grund.rect().contains(q)) {
                EXPECT_EQ(grund.pixel(p), grund.pixel(q));
            }
        }
    }
}

TEST(AnimWndTest, LogoWindowScreenshot)
{
    // The text pane's logo as the pane sets it up: framed 145 x 69, strip 148, the
    // background sliding to the right, mode 3 on magenta.
    auto eltern = Eltern(qRgb(236, 233, 216), QSize(260, 110));
    CAnimWnd* wnd = CAnimWnd::Create(eltern.get(), 10, true, true, QRect(60, 20, 145, 69));
    ASSERT_TRUE(wnd->LoadStrip(Res::IDB_LOGO, 13, 13, 1));
    ASSERT_TRUE(wnd->LoadBlendStrip(Res::IDB_LOGO_HINTERGRUND_2, 205, 1, 0, QRect(0, 0, 145, 69)));
    wnd->SetDelay(120);
    ASSERT_TRUE(wnd->Start(3, kMagenta));
    for (int n = 0; n < 13; ++n) // once round: the logo faces the viewer again
        wnd->Step();
    EXPECT_EQ(wnd->CurrentFrame(), 0);
    EXPECT_EQ(wnd->CurrentBackgroundFrame(), 13);
    const QImage bild = wnd->grab().toImage();
    EXPECT_EQ(bild.pixel(1, 30) | 0xFF000000, qRgb(0, 0, 0));
    EXPECT_EQ(bild.pixel(143, 30) | 0xFF000000, qRgb(255, 255, 255));
    // No key colour reaches the screen: it is background there.
    for (int y = 2; y < 67; ++y)
        for (int x = 2; x < 143; ++x)
            ASSERT_NE(bild.pixel(x, y) | 0xFF000000, kKey) << x << "," << y;
    EXPECT_TRUE(SaveScreenshot(*eltern, QStringLiteral("AnimWnd_Logo")));
}
