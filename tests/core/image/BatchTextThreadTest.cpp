#include "core/image/BatchText.h"

#include <QtGui/QPainter>
#include <array>
#include <gtest/gtest.h>
#include <thread>

// The conversion's workers draw their caption boxes at the same time, each with its own object:
// every one must give the bytes the GUI thread gives.
TEST(BatchTextThreadTest, FourWorkersDrawTheGuiThreadsBytes)
{
    QImage bild(320, 240, QImage::Format_ARGB32);
    bild.fill(qRgb(30, 90, 150));
    {
        QPainter p(&bild);
        p.fillRect(40, 40, 200, 120, QColor(200, 50, 20));
    }
    BatchTextParameter param;
    param.nTextStelle = 6;
    param.nRandBreite = 2;
    param.brushBk.Typ = 5;
    BildTextDaten daten;
    daten.texte[4] = QStringLiteral("Urlaub 2024\r\nam Meer");

    CBatchText gui;
    gui.SetParameter(param);
    QString warnung;
    const QImage erwartet = gui.TextInBildKopieren(bild, daten, warnung);
    ASSERT_NE(erwartet.cacheKey(), bild.cacheKey());

    std::array<QImage, 4> ergebnisse;
    std::array<std::thread, 4> arbeiter;
    for (size_t i = 0; i < arbeiter.size(); ++i) {
        arbeiter[i] = std::thread([&, i] {
            CBatchText text;
            text.SetParameter(param);
            QString w;
            for (int n = 0; n < 3; ++n)
                ergebnisse[i] = text.TextInBildKopieren(bild, daten, w);
        });
    }
    for (std::thread& t : arbeiter)
        t.join();
    for (const QImage& e : ergebnisse)
        EXPECT_TRUE(e == erwartet);
}
