/*
 * Tests the binding to the conversion plug-in from two sides. The plain tests point it at folders
 * that hold no usable library and expect every conversion to fail without touching the data. The
 * fixture tests give it fakeEntry instead, which logs each request into the FakePlugin behind
 * g_fake and answers from it, so a test can check the order convert, copy, release. The request
 * block's byte layout is pinned separately, since both sides must agree on it.
 */
#include "core/image/KonvertPlugin.h"

#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace {

// A stand-in for the plug-in's entry point that records every call.
struct FakePlugin
{
    struct Call
    {
        quint32 operation;
        QByteArray input;
        quint32 inputType;
        quint32 outputType;
        qint32 quality;
        const void* data;
    };
    std::vector<Call> calls;
    int result = 1;
    QByteArray output = "PLUGIN-OUTPUT";
    int released = 0;
};

// The entry point is a plain function that receives nothing but the request, so it finds its state
// here. It must be set whenever fakeEntry can run.
FakePlugin* g_fake = nullptr;

int fakeEntry(KORVINAXCX_REQUEST* request)
{
    FakePlugin& fake = *g_fake;
    FakePlugin::Call call { request->nOperation, {}, request->nInputType, request->nOutputType,
        request->nQuality, request->pData };
    // Copies the bytes now, because pData is redirected to the output further down. On release
    // pData is the output block, not input.
    if (request->nOperation == CDll_KorvinaxCx::OPERATION_CONVERT)
        call.input = QByteArray(static_cast<const char*>(request->pData), qsizetype(request->nSize));
    // Recorded before any return, so failed and release calls count in calls.size() too.
    fake.calls.push_back(call);
    if (request->nOperation == CDll_KorvinaxCx::OPERATION_RELEASE) {
        // The block must still point at the plug-in's own output.
        EXPECT_EQ(request->pData, fake.output.constData());
        ++fake.released;
        return 1;
    }
    // A failure leaves pData and nSize as they came in, so there is no block to release.
    if (fake.result == 0)
        return 0;
    request->pData = fake.output.data();
    request->nSize = quint64(fake.output.size());
    return fake.result;
}

class KonvertPluginFake : public ::testing::Test
{
protected:
    void SetUp() override { g_fake = &fake; }
    void TearDown() override { g_fake = nullptr; }

    FakePlugin fake;
    // Built before SetUp sets g_fake and destroyed after TearDown clears it, so neither its
    // constructor nor its destructor may call the entry point.
    CDll_KorvinaxCx binding { &fakeEntry };
};

QImage smallPicture()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// The file of a small shared library that is certainly present, without "Entry".
QString someLibraryWithoutEntry()
{
    Dl_info info {};
    // dladdr names the file that holds the given function's address, and returns 0 if it finds
    // none. The caller asserts that the name is not empty.
    if (dladdr(reinterpret_cast<void*>(&zlibVersion), &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

} // namespace

TEST(KonvertPlugin, RequestBlockHasTheDocumented64BitLayout)
{
    static_assert(sizeof(KORVINAXCX_REQUEST) == 40);
    static_assert(offsetof(KORVINAXCX_REQUEST, pData) == 8);
    static_assert(offsetof(KORVINAXCX_REQUEST, nSize) == 16);
    static_assert(offsetof(KORVINAXCX_REQUEST, nQuality) == 32);

    KORVINAXCX_REQUEST request {};
    request.nOperation = 1;
    // Every byte of the pointer and of the size differs from its neighbours, so a shifted or
    // swapped half would change the number read back.
    request.pData = reinterpret_cast<void*>(quintptr(0x1122334455667788ull));
    request.nSize = 0x0102030405060708ull;
    request.nInputType = 3;
    request.nOutputType = 3;
    request.nQuality = 95;
    unsigned char raw[40];
    std::memcpy(raw, &request, sizeof raw);
    EXPECT_EQ(qFromUnaligned<quint32>(raw + 0), 1u);
    EXPECT_EQ(qFromUnaligned<quint32>(raw + 4), 0u);
    EXPECT_EQ(qFromUnaligned<quint64>(raw + 8), 0x1122334455667788ull);
    EXPECT_EQ(qFromUnaligned<quint64>(raw + 16), 0x0102030405060708ull);
    EXPECT_EQ(qFromUnaligned<quint32>(raw + 24), 3u);
    EXPECT_EQ(qFromUnaligned<quint32>(raw + 28), 3u);
    EXPECT_EQ(qFromUnaligned<qint32>(raw + 32), 95);
    EXPECT_EQ(qFromUnaligned<quint32>(raw + 36), 0u);
}

TEST(KonvertPlugin, AbsentPluginIsReportedAndConvertsNothing)
{
    TempTree tree;
    struct Case
    {
        const char* name;
        QString folder;
    };
    const QString planted = tree.write("KorvinaxCx.so", "kein ELF");
    tree.mkdir("leer");
    // Another spelling of the folder that holds the planted file, so this case also has a
    // KorvinaxCx.so in reach.
    const QString relative = QDir::current().relativeFilePath(tree.path());
    const Case cases[] = {
        { "empty folder", tree.file("leer") },
        { "folder missing", tree.file("fehlt") },
        { "not a library", tree.path() },
        { "relative folder", relative },
        { "no folder", QString() },
    };
    for (const Case& c : cases) {
        CDll_KorvinaxCx binding(c.folder);
        EXPECT_FALSE(binding.IsLoaded()) << c.name;
        EXPECT_TRUE(binding.GetPath().isEmpty()) << c.name;
        // The length is given outright: two marker bytes, a space and four letters make 7. The
        // same bytes are expected back below, because a failed conversion must leave its argument
        // alone.
        QByteArray data("\xFF\xD8 jpeg", 7);
        EXPECT_EQ(binding.ConvertJpeg(data, 70), 0) << c.name;
        EXPECT_EQ(data, QByteArray("\xFF\xD8 jpeg", 7)) << c.name;
        EXPECT_TRUE(binding.ConvertBitmap(smallPicture(), CDll_KorvinaxCx::TYPE_JPEG, 70).isEmpty())
            << c.name;
        EXPECT_FALSE(binding.Reload()) << c.name;
    }
    // The program's own binding searches only beside the program.
    EXPECT_EQ(CDll_KorvinaxCx::DefaultFolder(), QCoreApplication::applicationDirPath() + "/lib");
}

TEST(KonvertPlugin, LibraryWithoutEntryCountsAsMissing)
{
    const QString library = someLibraryWithoutEntry();
    ASSERT_FALSE(library.isEmpty());
    TempTree tree;
    // Unlike the planted text file above, this is a real library under the plug-in's name, so what
    // it lacks is the entry point. The binding must then report no path either.
    ASSERT_TRUE(QFile::copy(library, tree.file("KorvinaxCx.so")));
    CDll_KorvinaxCx binding(tree.path());
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_TRUE(binding.GetPath().isEmpty());
}

TEST_F(KonvertPluginFake, ConvertJpegCopiesTheOutputThenReleasesIt)
{
    EXPECT_TRUE(binding.IsLoaded());
    const QByteArray input("\xFF\xD8 original", 11);
    QByteArray data = input;
    EXPECT_EQ(binding.ConvertJpeg(data, 70), 1);
    EXPECT_EQ(data, fake.output);
    // Equal contents would not show whether data still points into the plug-in's block. That block
    // is given back by the release call, so the binding has to hold its own copy.
    EXPECT_NE(static_cast<const void*>(data.constData()), static_cast<const void*>(fake.output.constData()));
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].operation, CDll_KorvinaxCx::OPERATION_CONVERT);
    EXPECT_EQ(fake.calls[0].input, input);
    EXPECT_EQ(fake.calls[0].inputType, CDll_KorvinaxCx::TYPE_JPEG);
    EXPECT_EQ(fake.calls[0].outputType, CDll_KorvinaxCx::TYPE_JPEG);
    EXPECT_EQ(fake.calls[0].quality, 70);
    EXPECT_EQ(fake.calls[1].operation, CDll_KorvinaxCx::OPERATION_RELEASE);
    EXPECT_EQ(fake.released, 1);
}

TEST_F(KonvertPluginFake, QualityMinusOneReachesThePluginAs95)
{
    QByteArray data("\xFF\xD8", 2);
    binding.ConvertJpeg(data, -1);
    ASSERT_FALSE(fake.calls.empty());
    // The first call is the conversion; -1 must have been replaced before the request was filled
    // in.
    EXPECT_EQ(fake.calls[0].quality, 95);
}

TEST_F(KonvertPluginFake, FailedConvertMakesNoReleaseCallAndKeepsTheData)
{
    fake.result = 0;
    QByteArray data("\xFF\xD8 original", 11);
    EXPECT_EQ(binding.ConvertJpeg(data, 70), 0);
    EXPECT_EQ(data, QByteArray("\xFF\xD8 original", 11));
    // Just the conversion: with result 0 the plug-in handed out no block, and a release would pass
    // it a pointer that is not its own.
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.released, 0);
    EXPECT_TRUE(binding.ConvertBitmap(smallPicture(), CDll_KorvinaxCx::TYPE_JPEG, 70).isEmpty());
    EXPECT_EQ(fake.released, 0);
}

TEST_F(KonvertPluginFake, ConvertBitmapSendsABmpFileImage)
{
    const QByteArray out = binding.ConvertBitmap(smallPicture(), CDll_KorvinaxCx::TYPE_JPEG, 80);
    EXPECT_EQ(out, fake.output);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].inputType, CDll_KorvinaxCx::TYPE_BMP);
    EXPECT_EQ(fake.calls[0].quality, 80);
    // "BM" opens the BMP file header, so the plug-in gets a whole file rather than bare pixels.
    // Decoding it again proves the rest; 16 x 8 would expose swapped sides.
    EXPECT_TRUE(fake.calls[0].input.startsWith("BM"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(fake.calls[0].input, "BMP"));
    EXPECT_EQ(decoded.size(), QSize(16, 8));
    EXPECT_EQ(fake.released, 1);
}
