// Putting a page together from the frames a scanner delivers: every frame type and depth,
// padding, unknown heights, three passes, and sizes a device must not be trusted with.

#include "platform/sane/ScanPage.h"

#include <QtCore/QByteArray>
#include <cstring>
#include <gtest/gtest.h>

using scanner::Parameters;
using scanner::ScanPage;

namespace {

using Frame = Parameters::Frame;

Parameters Param(Frame frame, int depth, int ppl, int bpl, int lines, bool last = true)
{
    Parameters p;
    p.frame = frame;
    p.depth = depth;
    p.pixelsPerLine = ppl;
    p.bytesPerLine = bpl;
    p.lines = lines;
    p.lastFrame = last;
    return p;
}

QByteArray Words16(std::initializer_list<quint16> words)
{
    QByteArray bytes(int(words.size() * 2), '\0');
    int i = 0;
    for (const quint16 w : words)
        std::memcpy(bytes.data() + 2 * i++, &w, 2); // host order, as SANE sends it
    return bytes;
}

QImage Page(const QList<std::pair<Parameters, QByteArray>>& frames, qint64 budget = qint64(256) << 20)
{
    ScanPage page(budget);
    for (const auto& [p, bytes] : frames) {
        EXPECT_TRUE(page.beginFrame(p));
        // In small pieces, as a slow device sends them.
        for (qsizetype i = 0; i < bytes.size(); i += 3)
            EXPECT_TRUE(page.append(reinterpret_cast<const uchar*>(bytes.constData()) + i,
                int(qMin<qsizetype>(3, bytes.size() - i))));
        page.endFrame();
    }
    EXPECT_TRUE(page.complete());
    EXPECT_EQ(page.error(), ScanPage::Error::None);
    return page.image();
}

} // namespace

TEST(ScanPage, EveryFrameTypeAndDepthGivesThePixelsTheDeviceMeant)
{
    struct Fall
    {
        const char* name;
        QList<std::pair<Parameters, QByteArray>> frames;
        QSize size;
        QList<QRgb> pixels; // line by line
    };
    const Fall faelle[] = {
        // A set bit is black; the bits after the tenth pixel are padding.
        { "grey 1 bit", { { Param(Frame::Gray, 1, 10, 2, 1), QByteArray("\xA0\x7F", 2) } }, QSize(10, 1),
            { qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255),
                qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                qRgb(0, 0, 0) } },
        // The fourth byte of each line is padding beyond the pixels.
        { "grey 8 bit with padding",
            { { Param(Frame::Gray, 8, 3, 4, 2), QByteArray("\x0A\x14\x1E\x63\xFF\x00\x80\x63", 8) } },
            QSize(3, 2),
            { qRgb(10, 10, 10), qRgb(20, 20, 20), qRgb(30, 30, 30), qRgb(255, 255, 255), qRgb(0, 0, 0),
                qRgb(128, 128, 128) } },
        { "grey 16 bit in host order", { { Param(Frame::Gray, 16, 2, 4, 1), Words16({ 0xFFFF, 0x80FF }) } },
            QSize(2, 1), { qRgb(255, 255, 255), qRgb(128, 128, 128) } },
        { "colour 8 bit",
            { { Param(Frame::Rgb, 8, 2, 7, 1), QByteArray("\x01\x02\x03\xFA\xFB\xFC\x63", 7) } }, QSize(2, 1),
            { qRgb(1, 2, 3), qRgb(250, 251, 252) } },
        { "colour 16 bit", { { Param(Frame::Rgb, 16, 1, 6, 1), Words16({ 0xFFFF, 0x0000, 0x7F00 }) } },
            QSize(1, 1), { qRgb(255, 0, 127) } },
        // Three passes in the order blue, red, green: each lands in its own channel.
        { "three passes",
            { { Param(Frame::Blue, 8, 2, 2, 1, false), QByteArray("\x03\x06", 2) },
                { Param(Frame::Red, 8, 2, 2, 1, false), QByteArray("\x01\x04", 2) },
                { Param(Frame::Green, 8, 2, 2, 1, true), QByteArray("\x02\x05", 2) } },
            QSize(2, 1), { qRgb(1, 2, 3), qRgb(4, 5, 6) } },
        // A hand scanner does not know its height: the page has the whole lines that came.
        { "unknown height",
            { { Param(Frame::Gray, 8, 2, 2, -1), QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7) } },
            QSize(2, 3),
            { qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4), qRgb(5, 5, 5), qRgb(6, 6, 6) } },
        // A scan that ended early keeps the lines it has; bytes beyond the announced ones are dropped.
        { "fewer lines than announced", { { Param(Frame::Gray, 8, 1, 1, 5), QByteArray("\x09\x08", 2) } },
            QSize(1, 2), { qRgb(9, 9, 9), qRgb(8, 8, 8) } },
        { "more bytes than announced", { { Param(Frame::Gray, 8, 1, 1, 1), QByteArray("\x09\x08\x07", 3) } },
            QSize(1, 1), { qRgb(9, 9, 9) } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QImage bild = Page(fall.frames);
        ASSERT_EQ(bild.size(), fall.size);
        QList<QRgb> pixels;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                pixels.append(bild.pixel(x, y));
        EXPECT_EQ(pixels, fall.pixels);
    }
}

TEST(ScanPage, SizesBeyondTheBudgetAreRefusedBeforeAnythingIsAllocated)
{
    // Announced sizes whose product overflows 32 bits, or simply exceeds the budget.
    struct Fall
    {
        const char* name;
        Parameters p;
    };
    const qint64 budget = qint64(256) << 20;
    const Fall faelle[] = {
        { "2^31 bytes of lines", Param(Frame::Gray, 8, 65536, 65536, 32768) },
        { "just over the pixels", Param(Frame::Gray, 8, 16384, 16384, 16385) },
        { "colour bytes over", Param(Frame::Rgb, 16, 12000, 72000, 16000) },
        { "three passes together over", Param(Frame::Red, 16, 16384, 32768, 12000, false) },
        { "lines alone", Param(Frame::Gray, 1, 1, 1, int(budget + 1)) },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ScanPage page(budget);
        EXPECT_FALSE(page.beginFrame(fall.p));
        EXPECT_EQ(page.error(), ScanPage::Error::TooLarge);
        EXPECT_TRUE(page.image().isNull());
    }
    // The largest page within the budget is taken (nothing is read, so nothing is held).
    ScanPage gross(budget);
    EXPECT_TRUE(gross.beginFrame(Param(Frame::Gray, 8, 16384, 16384, 16384)));
}

TEST(ScanPage, AGrowingPageStopsAtTheBudget)
{
    // 10 pixels a line, a budget of 100 pixels: the eleventh line is refused.
    ScanPage page(100);
    ASSERT_TRUE(page.beginFrame(Param(Frame::Gray, 8, 10, 10, -1)));
    const QByteArray zeile(10, '\x40');
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(page.append(reinterpret_cast<const uchar*>(zeile.constData()), 10)) << i;
    EXPECT_FALSE(page.append(reinterpret_cast<const uchar*>(zeile.constData()), 1));
    EXPECT_EQ(page.error(), ScanPage::Error::TooLarge);
    page.endFrame();
    EXPECT_TRUE(page.image().isNull());
}

TEST(ScanPage, ParametersNoPictureCanComeFromAreRefused)
{
    struct Fall
    {
        const char* name;
        QList<Parameters> frames;
    };
    const Fall faelle[] = {
        { "depth 4", { Param(Frame::Gray, 4, 10, 10, 1) } },
        { "line shorter than its pixels", { Param(Frame::Rgb, 8, 10, 29, 1) } },
        { "no pixels", { Param(Frame::Gray, 8, 0, 1, 1) } },
        { "negative lines", { Param(Frame::Gray, 8, 1, 1, -2) } },
        { "grey after red", { Param(Frame::Red, 8, 2, 2, 1, false), Param(Frame::Gray, 8, 2, 2, 1) } },
        { "red twice", { Param(Frame::Red, 8, 2, 2, 1, false), Param(Frame::Red, 8, 2, 2, 1) } },
        { "green narrower than red",
            { Param(Frame::Red, 8, 2, 2, 1, false), Param(Frame::Green, 8, 1, 2, 1) } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ScanPage page(1000);
        bool ok = true;
        for (const Parameters& p : fall.frames) {
            ok = page.beginFrame(p);
            if (!ok)
                break;
            const QByteArray bytes(p.bytesPerLine * qMax(1, p.lines), '\0');
            page.append(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size()));
            page.endFrame();
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(page.error(), ScanPage::Error::BadParameters);
        EXPECT_TRUE(page.image().isNull());
    }
    // Two colour frames marked last are no page.
    ScanPage halb(1000);
    ASSERT_TRUE(halb.beginFrame(Param(Frame::Red, 8, 1, 1, 1, false)));
    halb.endFrame();
    ASSERT_TRUE(halb.beginFrame(Param(Frame::Green, 8, 1, 1, 1, true)));
    halb.endFrame();
    EXPECT_TRUE(halb.image().isNull());
}
