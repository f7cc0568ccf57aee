// Metafiles through the picture loader: enhanced metafiles load, thumbnail and report
// their size like Windows metafiles, and crafted Windows metafiles in a folder end as
// "cannot load" without taking the program down.

#include "core/Util.h"
#include "platform/gdi/GdiBitmap.h"
#include "tests/platform/wmf/EmfTestDatei.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(MetafileLaden, EnhancedMetafilesLoadLikeWindowsMetafiles)
{
    TempTree tree;
    const QByteArray emf = EmfTestDatei::Bild(240, 120);
    const QString named = tree.write(QStringLiteral("bild.emf"), emf);
    const QString misnamed = tree.write(QStringLiteral("bild.png"), emf); // content decides

    for (const QString& path : { named, misnamed }) {
        SCOPED_TRACE(path.toStdString());
        QSize size;
        ASSERT_TRUE(CUtil::GetBildSize(path, size));
        EXPECT_EQ(size, QSize(240, 120));
        const auto bitmap = CUtil::LoadBitmapFile(path);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->image.size(), QSize(240, 120));
        EXPECT_EQ(bitmap->image.pixel(60, 60), qRgba(255, 0, 0, 255));
        EXPECT_EQ(bitmap->image.pixel(180, 60), qRgba(0, 0, 255, 255));
        EXPECT_EQ(bitmap->format, "emf");
        EXPECT_TRUE(CUtil::IsMetafile(*bitmap));
        EXPECT_EQ(bitmap->sourcePath, path);
    }

    const QImage thumb = CUtil::LoadScaledImage(named, QSize(100, 50));
    ASSERT_EQ(thumb.size(), QSize(100, 50));
    EXPECT_EQ(thumb.pixel(25, 25), qRgba(255, 0, 0, 255));
    EXPECT_EQ(thumb.pixel(75, 25), qRgba(0, 0, 255, 255));
}

TEST(MetafileLaden, CraftedWindowsMetafilesDoNotLoad)
{
    TempTree tree;
    const QByteArray wrapped = WmfTestDatei::DibZumGeraet(
        100, 100, WmfTestDatei::DibKopf(65535, 16385, 32) + QByteArray(196604, '\0'));
    const QByteArray greedy = WmfTestDatei::Datei(100, 100, 96, QByteArray(1, '\0'), 0x71C71C71);
    // Any name: a browsed folder's file reaches the metafile code by its content.
    for (const QString& path :
        { tree.write(QStringLiteral("a.wmf"), wrapped), tree.write(QStringLiteral("b.dat"), greedy) }) {
        SCOPED_TRACE(path.toStdString());
        QSize size;
        EXPECT_FALSE(CUtil::GetBildSize(path, size));
        EXPECT_FALSE(CUtil::LoadBitmapFile(path));
        EXPECT_TRUE(CUtil::LoadScaledImage(path, QSize(50, 50)).isNull());
    }
}

} // namespace
