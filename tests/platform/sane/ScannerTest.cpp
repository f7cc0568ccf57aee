// The scanner layer against SANE's test backend (a private configuration, no real bus):
// devices, option descriptors, values with the device's answers, and a scan's frames.

#include "platform/sane/Scanner.h"
#include "platform/sane/ScanPage.h"
#include "tests/support/SaneTestBackend.h"

#include <gtest/gtest.h>
#include <vector>

using namespace scanner;

namespace {

// Runs a scanner handle against the test backend, from listing devices and setting options to
// reading a whole frame into a page. Each test gets a new fixture holding one library reference
// from SetUp until TearDown. The backend is a member, so it is constructed before SetUp acquires
// the library and destroyed only after TearDown has released it.
class Scanner : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ScannerLibrary::acquire()); }
    void TearDown() override { ScannerLibrary::release(); }

    SaneTestBackend m_backend;
};

} // namespace

TEST_F(Scanner, TheLibraryIsCountedAndListsTheTestDevices)
{
    EXPECT_TRUE(ScannerLibrary::isLoaded());
    // A second user keeps it loaded after the first left.
    ASSERT_TRUE(ScannerLibrary::acquire());
    // Gives back only the extra reference taken above; the one from SetUp must still hold the
    // library for the device calls below.
    ScannerLibrary::release();
    EXPECT_TRUE(ScannerLibrary::isLoaded());

    QStringList namen;
    for (const Device& d : ScannerLibrary::devices()) {
        namen.append(d.name);
        EXPECT_FALSE(d.vendor.isEmpty());
        EXPECT_FALSE(d.model.isEmpty());
    }
    // Compares the whole list, so an additional device or a different order fails too.
    EXPECT_EQ(namen, QStringList({ QStringLiteral("test:0"), QStringLiteral("test:1") }));

    ScannerHandle handle;
    // A failed open must leave the handle closed and reusable, since the same handle opens a real
    // device next.
    EXPECT_NE(handle.open(QStringLiteral("gibt:es:nicht")), Status::Good);
    EXPECT_FALSE(handle.isOpen());
    ASSERT_EQ(handle.open(QStringLiteral("test:1")), Status::Good);
    EXPECT_EQ(handle.name(), QStringLiteral("test:1"));
    handle.close();
    EXPECT_FALSE(handle.isOpen());
}

TEST_F(Scanner, OptionsCarryTheirDescriptorsAndAnswerWhenTheyChangeOthers)
{
    ScannerHandle handle;
    ASSERT_EQ(handle.open(QStringLiteral("test:0")), Status::Good);

    const Option mode = handle.option(QStringLiteral("mode"));
    // In SANE, option 0 holds the number of options, so a real option has an index above 0.
    ASSERT_GT(mode.index, 0);
    EXPECT_EQ(mode.type, Option::Type::String);
    EXPECT_EQ(mode.constraint, Option::Constraint::StringList);
    EXPECT_TRUE(mode.strings.contains(QStringLiteral("Color")));

    const Option resolution = handle.option(QStringLiteral("resolution"));
    EXPECT_EQ(resolution.type, Option::Type::Fixed);
    EXPECT_EQ(resolution.unit, Option::Unit::Dpi);
    EXPECT_EQ(resolution.constraint, Option::Constraint::Range);
    EXPECT_DOUBLE_EQ(resolution.min, 1.0);
    EXPECT_DOUBLE_EQ(resolution.max, 1200.0);

    const Option depth = handle.option(QStringLiteral("depth"));
    EXPECT_EQ(depth.constraint, Option::Constraint::WordList);
    EXPECT_EQ(depth.words, QList<double>({ 1, 8, 16 }));

    // Three passes only exist in colour: switching the mode reloads the options.
    EXPECT_FALSE(handle.option(QStringLiteral("three-pass")).active);
    int info = 0;
    EXPECT_EQ(handle.setValue(mode.index, QStringLiteral("Color"), &info), Status::Good);
    // The info value is a set of flags, so the bit is tested rather than the whole number
    // compared.
    EXPECT_TRUE(info & InfoReloadOptions);
    // Fetches the descriptor again, because one read before the mode change would still carry the
    // old state.
    EXPECT_TRUE(handle.option(QStringLiteral("three-pass")).active);
    EXPECT_EQ(handle.value(mode.index).toString(), QStringLiteral("Color"));

    // Values are set as typed; a value out of the list is refused and changes nothing.
    EXPECT_EQ(handle.setValue(resolution.index, 254.0, &info), Status::Good);
    // Fixed-point values count in steps of 1/65536, so the whole number 254 comes back exactly.
    EXPECT_DOUBLE_EQ(handle.value(resolution.index).toDouble(), 254.0);
    EXPECT_NE(handle.setValue(mode.index, QStringLiteral("Infrarot"), &info), Status::Good);
    EXPECT_EQ(handle.value(mode.index).toString(), QStringLiteral("Color"));
    const Option hand = handle.option(QStringLiteral("hand-scanner"));
    EXPECT_EQ(hand.type, Option::Type::Bool);
    EXPECT_EQ(handle.setValue(hand.index, true, &info), Status::Good);
    EXPECT_TRUE(handle.value(hand.index).toBool());
    // Groups have no value; an index beyond the options neither.
    for (const Option& o : handle.options()) {
        if (o.type == Option::Type::Group) {
            EXPECT_FALSE(handle.value(o.index).isValid()) << o.title.toStdString();
        }
    }
    EXPECT_FALSE(handle.value(9999).isValid());
}

TEST_F(Scanner, AScanDeliversFramesThatMakeTheAnnouncedPage)
{
    ScannerHandle handle;
    ASSERT_EQ(handle.open(QStringLiteral("test:0")), Status::Good);
    handle.setValue(handle.option(QStringLiteral("test-picture")).index, QStringLiteral("Solid white"));
    // This backend's own default resolution is a raw 50 in a fixed-point option (1/65536 dpi).
    handle.setValue(handle.option(QStringLiteral("resolution")).index, 50.0);
    // Options are set before the start, and the parameters are read after it, when SANE guarantees
    // that they describe the running scan.
    ASSERT_EQ(handle.start(), Status::Good);
    Parameters p;
    ASSERT_EQ(handle.parameters(p), Status::Good);
    EXPECT_EQ(p.frame, Parameters::Frame::Gray);
    EXPECT_EQ(p.depth, 8);
    // 80 / 25.4 * 50 is 157.48, which gives 157 whole pixels.
    EXPECT_EQ(p.pixelsPerLine, 157); // 80 mm at 50 dpi
    EXPECT_EQ(p.lines, 196);
    ScanPage page(qint64(256) << 20);
    ASSERT_TRUE(page.beginFrame(p));
    std::vector<unsigned char> puffer(4096);
    Status s = Status::Good;
    // At 157 x 196 pixels of one byte, the frame has at least 30772 bytes, so a 4096-byte buffer
    // needs eight reads or more.
    for (;;) {
        int n = 0;
        s = handle.read(puffer.data(), int(puffer.size()), n);
        if (s != Status::Good)
            break;
        ASSERT_TRUE(page.append(puffer.data(), n));
    }
    // Any status but Good ends the loop, so this tells a finished frame from a failed read.
    EXPECT_EQ(s, Status::Eof);
    page.endFrame();
    const QImage bild = page.image();
    ASSERT_EQ(bild.size(), QSize(157, 196));
    EXPECT_EQ(bild.pixel(80, 100), qRgb(255, 255, 255));
    // SANE expects a cancel even after the last frame was read to its end.
    handle.cancel();
    EXPECT_FALSE(statusText(Status::Jammed).isEmpty());
}
