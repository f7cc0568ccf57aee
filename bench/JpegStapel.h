#pragma once
// Benchmarks that decode many large JPEGs make them first, once per process, with the
// noise of a camera sensor: painting and encoding 50 pictures of 24 megapixels takes long on
// one core, so the files are written on all cores the process may use.

#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

/// Adds the fine noise of a camera sensor (up to ±4 per channel, from `seed`), so the JPEG
/// encoder meets the detail a real photo has.
inline void AddSensorNoise(QImage& picture, quint32 seed)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 29) - 4;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                qBound(0, qBlue(p) + noise, 255));
        }
    }
}

/// Writes `mache(i)` as a JPEG of quality 88 to `dateien[i]` for every file, spread over
/// all cores; false when one of them could not be written.
inline bool SchreibeJpegStapel(const QStringList& dateien, const std::function<QImage(int)>& mache)
{
    std::atomic<int> naechste { 0 };
    std::atomic<bool> geschrieben { true };
    {
        std::vector<std::jthread> maler;
        const int kerne = std::max(1, QThread::idealThreadCount());
        for (int t = 0; t < kerne; ++t) {
            maler.emplace_back([&] {
                for (int i = naechste++; i < int(dateien.size()); i = naechste++) {
                    if (!mache(i).save(dateien[i], "JPEG", 88))
                        geschrieben = false;
                }
            });
        }
    }
    return geschrieben;
}
