// The film work's threads: the pool decoding and rendering, the writer worker with its transition
// engine and the GUI thread taking the pictures, on a five-picture film into a fake writer (also
// under ThreadSanitizer).

#include "presentation/FilmWerk.h"
#include "tests/presentation/FakeFilmSchreiber.h"
#include "tests/support/TempTree.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

TEST(FilmWerkThreadTest, FivePicturesWithTransitionsOnTheWorkers)
{
    TempTree tmp;
    std::vector<FilmBildEintrag> bilder;
    for (int i = 0; i < 5; ++i) {
        QImage bild(120, 90, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(i * 60, 200, 200));
        FilmBildEintrag e;
        e.strPfad = tmp.file(QStringLiteral("thread%1.png").arg(i));
        ASSERT_TRUE(bild.save(e.strPfad));
        e.strText = QStringLiteral("Bild %1").arg(i);
        bilder.push_back(e);
    }
    FilmEinstellungen e;
    e.strDatei = tmp.file(QStringLiteral("Film.avi"));
    e.nBreite = 96;
    e.nHoehe = 72;
    e.nZeit = 200;
    e.ueberblendungen = { 1, 2 };
    e.nUSpeed = 4;
    FakeFilmSchreiber fake;
    std::atomic<bool> abbruch { false };
    LongOperationPump pumpe;
    int nFortschritt = 0;
    const FilmErgebnis ergebnis = CFilmWerk::Erstellen(
        pumpe, e, bilder, fake, abbruch, [&](int nFertig, int) { nFortschritt = nFertig; }, {});
    EXPECT_TRUE(ergebnis.bOk);
    EXPECT_EQ(ergebnis.nBilder, 5);
    EXPECT_EQ(nFortschritt, 5);
    EXPECT_EQ(fake.m_groesse, QSize(96, 72));
    // Five pictures and four transitions of at least old and new picture.
    EXPECT_GE(fake.m_nBilder, 5 + 4 * 2);
    EXPECT_EQ(fake.m_aufrufe.filter(QStringLiteral("letztes")).size(), 1);
    EXPECT_EQ(fake.m_aufrufe.last(), QStringLiteral("Close"));
}

} // namespace
