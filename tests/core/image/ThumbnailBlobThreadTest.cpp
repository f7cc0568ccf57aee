// Stored thumbnails decoded on several threads at once: each thread has its own LZ codec
// and libjpeg state, so every thread gets exactly the pixels one thread alone gets. Run
// under ThreadSanitizer too.

#include "core/image/ThumbnailBlob.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QImage Bild(int n)
{
    QImage image(60 + n, 40 + 2 * n, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((n * 47) % 360, 200, 200, 100 + n));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((n * 91) % 360, 150, 120));
    painter.drawEllipse(5, 5, 30 + n, 20 + n);
    painter.end();
    return image;
}

} // namespace

TEST(ThumbnailBlobThreadTest, ThreadsDecodingAtOnceGetWhatOneThreadGets)
{
    constexpr int kThreads = 4;
    constexpr int kRunden = 25;
    std::vector<QByteArray> blobs;
    std::vector<QImage> expected;
    for (int n = 0; n < kThreads * 2; ++n) {
        const QImage image = Bild(n);
        blobs.push_back(n % 2 ? ThumbnailBlob::EncodeJpeg(image, 80) : ThumbnailBlob::EncodeRaw(image));
        QImage back;
        ASSERT_TRUE(ThumbnailBlob::Decode(blobs.back(), back));
        expected.push_back(back);
    }

    // Each thread works on copies of its inputs and reports by its own slot.
    std::vector<int> abweichungen(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, blobs, expected, &slot = abweichungen[size_t(t)]] {
            for (int r = 0; r < kRunden; ++r) {
                for (size_t i = 0; i < blobs.size(); ++i) {
                    const size_t k = (i + size_t(t)) % blobs.size();
                    QImage back;
                    if (!ThumbnailBlob::Decode(blobs[k], back) || back != expected[k])
                        ++slot;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(abweichungen[size_t(t)], 0) << "thread " << t;
}
