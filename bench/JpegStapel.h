#pragma once
// Benchmarks that decode many large JPEGs make them first, once per process, with the
// noise of a camera sensor: painting and encoding 50 pictures of 24 megapixels takes long on
// one core, so the files are written on all cores the process may use.

#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

/// The number of pictures a benchmark makes: the environment variable `name` when it holds
/// a positive number, else `vorgabe`.
inline int BildAnzahl(const char* name, int vorgabe)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : vorgabe;
}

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

/// Picture `index` of a batch: `groesse`, a gradient through `farben` (evenly spaced) from
/// the top left towards the bottom right at `hoehe` of the height, whatever `zusatz` paints
/// over it, and the sensor noise of that index.
inline QImage VerlaufsBild(QSize groesse, int index, const QList<QColor>& farben, qreal hoehe = 1.0,
    const std::function<void(QPainter&)>& zusatz = {})
{
    QImage bild(groesse, QImage::Format_RGB32);
    {
        QPainter painter(&bild);
        QLinearGradient verlauf(0, 0, groesse.width(), groesse.height() * hoehe);
        for (qsizetype i = 0; i < farben.size(); ++i)
            verlauf.setColorAt(farben.size() > 1 ? qreal(i) / qreal(farben.size() - 1) : 0, farben[i]);
        painter.fillRect(bild.rect(), verlauf);
        if (zusatz)
            zusatz(painter);
    }
    AddSensorNoise(bild, 4711u + quint32(index) * 7919u);
    return bild;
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
