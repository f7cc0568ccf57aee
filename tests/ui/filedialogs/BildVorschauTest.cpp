/*
 * Checks how previews are fitted into a box, decoded at reduced size and delivered by a background
 * run. Start returns a generation number, Vorschau brings one picture with its generation and list
 * index, and Fertig closes the generation. The tests plug in decoders that delay, hold or fail a
 * picture, then watch which signals still arrive. The signals are received on the test's thread
 * through its event queue, so the result lists need no lock, but they grow only while the test
 * waits in qWait or qWaitFor.
 */
#include "ui/filedialogs/BildVorschau.h"

#include "core/services/CoreServices.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"
#include "tests/ui/VorschauBilder.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Guards g_decodiert, which merkeDecode fills from whatever thread decodes.
QMutex g_hookMutex;
// Global because merkeDecode is a free function without captures; it outlives a test, so a user
// clears it first.
QList<QSize> g_decodiert;

void merkeDecode(const QString&, const QSize& size)
{
    QMutexLocker lock(&g_hookMutex);
    g_decodiert.append(size);
}

class BildVorschauTest : public CoreServicesFixture
{
protected:
    TempTree m_tree;
};

TEST_F(BildVorschauTest, ScaleToFitShrinksOnlyAndKeepsTheAspect)
{
    struct Fall
    {
        QSize bild, box, erwartet;
    };
    // The smaller of the two ratios counts and fractions are cut: for 6000x4000 it is 100/6000,
    // which makes the height 66.7 and so 66. A side that would drop to 0 is held at 1, as with
    // 10000x1, and an empty picture or box gives an invalid size.
    const Fall faelle[] = {
        { { 6000, 4000 }, { 100, 95 }, { 100, 66 } },
        { { 4000, 6000 }, { 100, 95 }, { 63, 95 } },
        { { 50, 40 }, { 100, 95 }, { 50, 40 } },
        { { 100, 95 }, { 100, 95 }, { 100, 95 } },
        { { 10000, 1 }, { 100, 95 }, { 100, 1 } },
        { { 0, 10 }, { 100, 95 }, {} },
        { { 10, 10 }, { 0, 0 }, {} },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(CBildVorschau::ScaleToFit(fall.bild, fall.box), fall.erwartet)
            << fall.bild.width() << "x" << fall.bild.height();
}

TEST_F(BildVorschauTest, DecodesAtReducedSizeNeverTheWholePicture)
{
    const QString pfad = m_tree.file(QStringLiteral("gross.jpg"));
    ASSERT_TRUE(Bild(QSize(1600, 1200), Qt::darkGreen).save(pfad, "JPEG", 90));
    {
        // The inner scope releases the lock before MakePreview runs; its hook takes the same
        // non-recursive mutex and would block forever.
        QMutexLocker lock(&g_hookMutex);
        g_decodiert.clear();
    }
    changeServices([](CoreServices& s) { s.settings.decodeHook = &merkeDecode; });
    const CBildVorschau::Bild bild = CBildVorschau::MakePreview(pfad, QSize(100, 95));
    EXPECT_EQ(bild.bildGroesse, QSize(1600, 1200));
    EXPECT_EQ(bild.vorschau.size(), QSize(100, 75));
    QMutexLocker lock(&g_hookMutex);
    // Without a recorded decode the loop below would check nothing and pass.
    ASSERT_FALSE(g_decodiert.isEmpty());
    // The preview is 100x75, a sixteenth of each side. A decode may be up to twice that per side,
    // 30000 pixels, against 1920000 for the whole picture.
    for (const QSize& size : g_decodiert)
        EXPECT_LE(qint64(size.width()) * size.height(), qint64(200) * 150)
            << size.width() << "x" << size.height();
}

TEST_F(BildVorschauTest, UnreadableFileGivesNoPreviewAndNoSize)
{
    const QString pfad = m_tree.write(QStringLiteral("kaputt.jpg"), "kein JPEG");
    const CBildVorschau::Bild bild = CBildVorschau::MakePreview(pfad, QSize(100, 95));
    EXPECT_TRUE(bild.vorschau.isNull());
    // An invalid size and an empty one both count as no size.
    EXPECT_FALSE(bild.bildGroesse.isValid() && !bild.bildGroesse.isEmpty());
}

TEST_F(BildVorschauTest, ResultsArriveQueuedInListOrderWithTheirGeneration)
{
    const QStringList pfade = SchreibeBilder(m_tree.mkdir(QStringLiteral("r")), 4, QSize(30, 20));
    CBildVorschau vorschau;
    LangsamerDecoder decoder;
    vorschau.SetDecoder(decoder.decoder());
    // A receiver on the test's thread: the results must come to it through its event queue.
    QObject empfaenger;
    const Qt::HANDLE testThread = QThread::currentThreadId();
    struct Ergebnis
    {
        quint64 generation;
        int index;
        QSize vorschau, bild;
    };
    QList<Ergebnis> ergebnisse;
    QList<quint64> fertig;
    bool bAufTestThread = true;
    // `empfaenger` as context makes Qt queue the call to its thread when the signal comes from a
    // worker.
    QObject::connect(&vorschau, &CBildVorschau::Vorschau, &empfaenger,
        [&](quint64 generation, int index, const QImage& bild, const QSize& groesse) {
            // Once false it stays false, so a single delivery on another thread is caught.
            bAufTestThread = bAufTestThread && QThread::currentThreadId() == testThread;
            ergebnisse.append({ generation, index, bild.size(), groesse });
        });
    QObject::connect(&vorschau, &CBildVorschau::Fertig, &empfaenger,
        [&](quint64 generation) { fertig.append(generation); });
    // The second Start follows at once and replaces this run. Results of the first may or may not
    // have got through, so the loop below skips them by generation.
    const quint64 erste = vorschau.Start(pfade.mid(0, 1), QSize(10, 10));
    const quint64 zweite = vorschau.Start(pfade, QSize(10, 10));
    EXPECT_GT(zweite, erste);
    EXPECT_EQ(vorschau.Generation(), zweite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(fertig.contains(zweite)); }, 10000));
    EXPECT_TRUE(bAufTestThread);
    QList<int> indexe;
    for (const Ergebnis& ergebnis : ergebnisse) {
        if (ergebnis.generation != zweite)
            continue;
        indexe.append(ergebnis.index);
        EXPECT_EQ(ergebnis.bild, QSize(30, 20));
        // 30x20 in a 10x10 box: a third gives 10 by 6.67, cut to 6.
        EXPECT_EQ(ergebnis.vorschau, QSize(10, 6));
    }
    EXPECT_EQ(indexe, (QList<int> { 0, 1, 2, 3 }));
}

TEST_F(BildVorschauTest, AStoppedRunDeliversNothingMoreAndAFailingDecoderGivesAnEmptyPreview)
{
    // Six pictures; picture 1's decode waits on a latch until the run is stopped (Stop, a new
    // Start, the object destroyed), or picture 2's decoder throws and the run goes on.
    const QStringList pfade = SchreibeBilder(m_tree.mkdir(QStringLiteral("s")), 6, QSize(30, 20));
    enum class Art { Stop, NeuerStart, Zerstoeren, Wirft };
    for (const Art art : { Art::Stop, Art::NeuerStart, Art::Zerstoeren, Art::Wirft }) {
        SCOPED_TRACE(int(art));
        // Shared between the test and the decoder, which keeps its own copies of the pointers and
        // so does not depend on this loop pass's locals.
        auto frei = std::make_shared<std::atomic<bool>>(false);
        auto angehalten = std::make_shared<std::atomic<bool>>(false);
        auto pVorschau = std::make_unique<CBildVorschau>();
        // Fetched now because it is read after the object is destroyed.
        const auto arbeiter = pVorschau->ArbeiterZaehler();
        pVorschau->SetDecoder([frei, angehalten, art, halt = pfade.at(1), wirft = pfade.at(2)](
                                  const QString& path, const QSize& box, std::stop_token stop) {
            if (art == Art::Wirft && path == wirft)
                throw std::runtime_error("Dekodierfehler");
            if (art != Art::Wirft && path == halt) {
                angehalten->store(true);
                QElapsedTimer uhr;
                uhr.start();
                // The hold ends on release, on a stop request or after 20 seconds, so a failed
                // test cannot hang. That limit lies well above the 2 and 10 second limits below
                // and cannot pass for a prompt stop.
                while (!frei->load() && !stop.stop_requested() && uhr.elapsed() < 20000)
                    QThread::msleep(1);
            }
            return CBildVorschau::MakePreview(path, box);
        });
        QObject empfaenger;
        QList<std::pair<quint64, int>> ergebnisse;
        QList<QSize> groessen;
        QList<quint64> fertig;
        QObject::connect(pVorschau.get(), &CBildVorschau::Vorschau, &empfaenger,
            [&](quint64 generation, int index, const QImage&, const QSize& groesse) {
                ergebnisse.append({ generation, index });
                groessen.append(groesse);
            });
        QObject::connect(pVorschau.get(), &CBildVorschau::Fertig, &empfaenger,
            [&](quint64 generation) { fertig.append(generation); });
        const quint64 erste = pVorschau->Start(pfade, QSize(10, 10));
        if (art == Art::Wirft) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return bool(fertig.contains(erste)); }, 10000));
            // Six results for six pictures: the one whose decoder threw still takes its place in
            // the list.
            ASSERT_EQ(ergebnisse.size(), 6);
            EXPECT_EQ(groessen.at(2), QSize()) << "the failed picture comes as an unreadable one";
            EXPECT_EQ(groessen.at(3), QSize(30, 20)) << "the run goes on after it";
            continue;
        }
        // Picture 0 arrives; picture 1 is held, and what comes after it waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return angehalten->load() && !ergebnisse.isEmpty(); }, 10000));
        // Gives a later picture time to arrive out of order, if the run allowed it.
        QTest::qWait(30);
        EXPECT_EQ(ergebnisse, (QList<std::pair<quint64, int>> { { erste, 0 } })) << "in list order";
        quint64 zweite = 0;
        if (art == Art::Stop) {
            pVorschau->Stop();
        } else if (art == Art::NeuerStart) {
            // Pictures 3 and 4 of the list, which the decoder does not hold; their indexes count
            // from 0 again in the new run.
            zweite = pVorschau->Start(pfade.mid(3, 2), QSize(10, 10));
        } else {
            QElapsedTimer uhr;
            uhr.start();
            // `frei` is still false here, so only the stop request can end the hold before its
            // time limit, and the destructor has to issue it.
            pVorschau.reset();
            EXPECT_LT(uhr.elapsed(), 2000) << "the held decoder was asked to stop";
            EXPECT_EQ(arbeiter->load(), 0) << "every worker is joined when the object goes";
        }
        // Released only after the stop; earlier, picture 1 could finish normally and its result
        // would be legitimate.
        frei->store(true);
        if (art == Art::NeuerStart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return bool(fertig.contains(zweite)); }, 10000));
        }
        // Runs the event loop a little longer so that a stray result of the stopped run would show
        // up.
        QTest::qWait(50);
        QList<std::pair<quint64, int>> erwartet { { erste, 0 } };
        if (art == Art::NeuerStart)
            erwartet += QList<std::pair<quint64, int>> { { zweite, 0 }, { zweite, 1 } };
        EXPECT_EQ(ergebnisse, erwartet) << "nothing of the stopped run arrives";
        EXPECT_FALSE(fertig.contains(erste));
        // Does nothing in the Zerstoeren case, where the object is already gone.
        pVorschau.reset();
        EXPECT_EQ(arbeiter->load(), 0);
    }
}

} // namespace
