#include "admin/DatenbankPruefung.h"

#include "admin/AdminIds.h"
#include "admin/TestMelder.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/admin/DatenbankTestFixture.h"

#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace dbtest;

namespace {

// Records what the silent test reports, as the archive's window would receive it.
class AufzeichnenderMelder : public ITestMelder
{
public:
    void Bereich(int n) override { fortschritt.append(u"1,%1"_s.arg(n)); }
    void Position(int n) override { fortschritt.append(u"2,%1"_s.arg(n)); }
    void PositionUndGesamt(int n) override { fortschritt.append(u"3,%1"_s.arg(n)); }
    void Fehler(const QString& text) override { zeilen.append(text); }

    QStringList fortschritt;
    QStringList zeilen;
};

const QStringList kAlleSchritte { u"1,3"_s, u"2,1"_s, u"2,2"_s, u"3,3"_s };

class DatenbankPruefungTest : public DatenbankTestFixture
{
};

// One kind of damage per database: the line it gives, and that the checks after it do not run.
TEST_F(DatenbankPruefungTest, SilentTestReportsEachKindOfDamageAndStopsTheLaterChecks)
{
    struct Fall
    {
        const char* name;
        QList<Eintrag> eintraege;
        /// Extra files in the database folder, relative.
        QStringList waisen;
        bool bErgebnis;
        /// The expected lines; "%P<i>" stands for the path of entry i, "%W<i>" for orphan i.
        QList<std::pair<int, int>> zeilen; // (string id, entry index), orphans as index 100 + i
    };
    const QList<Fall> faelle {
        { "sauber", { Eintrag {}, Eintrag {}, Eintrag {} }, {}, true, {} },
        { "leer", {}, {}, true, {} },
        // A broken picture and a missing file: only the first check's line, no 176.
        { "dateiFehlt", { Eintrag {}, Eintrag { std::nullopt }, Eintrag { JpegAbgeschnitten() } },
            { u"0000/0099.jpg"_s }, false, { { Res::IDS_DATEI_FEHLT, 1 } } },
        { "dateiUndZeileFehlen", { Eintrag { std::nullopt, false } }, {}, false,
            { { Res::IDS_DATEI_FEHLT, 0 }, { Res::IDS_TEST_DB_INKONSISTENT, 0 } } },
        { "zeileFehlt", { Eintrag {}, Eintrag { Jpeg(), false } }, {}, false,
            { { Res::IDS_TEST_DB_INKONSISTENT, 1 } } },
        { "waise", { Eintrag {}, Eintrag { JpegAbgeschnitten() } }, { u"0000/0099.jpg"_s }, false,
            { { Res::IDS_TEST_DATEI_OHNE_EINTRAG, 100 } } },
        // A readable picture after a broken one is not reported.
        { "kaputt", { Eintrag { JpegGekippt() }, Eintrag {}, Eintrag { JpegAbgeschnitten() }, Eintrag {} },
            {}, false, { { Res::IDS_TEST_KEINE_BILDDATEI, 0 }, { Res::IDS_TEST_KEINE_BILDDATEI, 2 } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_kuvo.Close();
        CKuvoIni::DeleteAllTempDB_Eintrag();
        QDir(m_tmp.file(u"db"_s)).removeRecursively();
        anlegen(fall.eintraege);
        QStringList waisen;
        for (const QString& rel : fall.waisen)
            waisen.append(m_tmp.write(u"db/"_s + rel, Jpeg(3)));
        const QByteArray vorher = TempTree::read(CKuvo::MakeDatenbankFileName(m_strOrdner, true));

        AufzeichnenderMelder melder;
        CDatenbankPruefung pruefung(m_kuvo);
        EXPECT_EQ(pruefung.StillerTest(melder), fall.bErgebnis);

        QStringList erwartet;
        for (const auto& [nId, i] : fall.zeilen) {
            const QString strPfad = i >= 100 ? waisen.at(i - 100) : m_pfade.at(i);
            if (nId == Res::IDS_TEST_DB_INKONSISTENT)
                erwartet.append(StringTable::format(nId, { u"Archiv"_s, strPfad, m_keys.at(i) }));
            else
                erwartet.append(StringTable::format(nId, { strPfad }));
        }
        EXPECT_EQ(melder.zeilen, erwartet);
        EXPECT_EQ(melder.fortschritt, kAlleSchritte);
        // Nothing was repaired, shown or deleted.
        EXPECT_EQ(TempTree::read(CKuvo::MakeDatenbankFileName(m_strOrdner, true)), vorher);
        for (const QString& w : std::as_const(waisen))
            EXPECT_TRUE(QFile::exists(w));
        EXPECT_EQ(m_fake.modalCount(), 0);
    }
}

TEST_F(DatenbankPruefungTest, OrphanSearchKeepsExactlyTheFilesNoEntryNamesCaseTwinsIncluded)
{
    anlegen({ Eintrag {}, Eintrag {}, Eintrag { Jpeg(), true, QString(), u"png"_s } });
    // Beside entry 1's "0000/0001.jpg" lies its case twin; entry 3's file exists only as ".PNG"
    // (copied from Windows) and must count as referenced. Files of other kinds and the
    // database's own are no pictures.
    const QString zwilling = m_tmp.write(u"db/0000/0001.JPG"_s, Jpeg(4));
    QFile::rename(m_pfade.at(2), m_strOrdner + u"0000/0003.PNG"_s);
    const QString fremd = m_tmp.write(u"db/unter/ordner/alt.Tiff"_s, QByteArray("II*\0", 4));
    m_tmp.write(u"db/notiz.txt"_s, "Text");
    m_tmp.write(u"db/0000/0002.wav"_s, "RIFF");

    CDatenbankPruefung pruefung(m_kuvo);
    pruefung.SucheDateien();
    ASSERT_TRUE(pruefung.Durchlauf(CDatenbankPruefung::MODUS_WAISEN, nullptr));
    QStringList rest = pruefung.Dateien();
    rest.sort();
    QStringList erwartet { zwilling, fremd };
    erwartet.sort();
    EXPECT_EQ(rest, erwartet);
}

TEST(DatenbankPruefung, ReferencedPathsRemoveTheExactFileFirstAndACaseTwinOnlyWithoutOne)
{
    struct Fall
    {
        const char* name;
        QStringList dateien;
        QStringList referenziert;
        QStringList rest;
    };
    const QList<Fall> faelle {
        { "genauVorZwilling", { u"/d/0001/0002.JPG"_s, u"/d/0001/0002.jpg"_s }, { u"/d/0001/0002.jpg"_s },
            { u"/d/0001/0002.JPG"_s } },
        { "nurZwilling", { u"/d/0001/0002.JPG"_s }, { u"/d/0001/0002.jpg"_s }, {} },
        { "zweiEintraegeEineDatei", { u"/d/a.jpg"_s }, { u"/d/a.jpg"_s, u"/d/A.JPG"_s }, {} },
        // Two entries naming the same file in two cases each take the one spelled as they are.
        { "beideSchreibweisen", { u"/d/a.jpg"_s, u"/d/A.JPG"_s, u"/d/b.jpg"_s },
            { u"/d/A.JPG"_s, u"/d/a.jpg"_s }, { u"/d/b.jpg"_s } },
        { "ungereinigt", { u"/d/x/y.png"_s }, { u"/d/x/../x/./y.png"_s }, {} },
        { "keinTreffer", { u"/d/a.jpg"_s }, { u"/e/a.jpg"_s }, { u"/d/a.jpg"_s } },
        { "umlaut", { u"/d/Ärger.JPG"_s }, { u"/d/ärger.jpg"_s }, {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QStringList dateien = fall.dateien;
        CDatenbankPruefung::EntferneReferenzierte(dateien, fall.referenziert);
        EXPECT_EQ(dateien, fall.rest);
    }
}

TEST(DatenbankPruefung, AStoppedReadabilityPassEndsWithNoDecodeUnderWayAndAFailedDecodeIsADamagedFile)
{
    // Twelve files; file 5's decode waits on a latch until the pass is stopped (Esc, the poll
    // between waits, the taker), or file 3's decode throws and the pass goes on.
    enum class Art { Esc, WeiterNein, NimmNein, Wirft };
    struct Fall
    {
        const char* name;
        Art art;
        QList<int> genommen;
        bool bErgebnis;
    };
    const Fall faelle[] = {
        { "Esc", Art::Esc, { 0, 1, 2, 3, 4 }, false },
        { "the poll says stop", Art::WeiterNein, { 0, 1, 2, 3, 4 }, false },
        { "the taker says stop", Art::NimmNein, { 0, 1, 2 }, false },
        { "a decode that throws", Art::Wirft, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, true },
    };
    QStringList pfade;
    for (int i = 0; i < 12; ++i)
        pfade.append(u"/bilder/lesbar%1.jpg"_s.arg(i));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto frei = std::make_shared<std::atomic<bool>>(false);
        auto laufend = std::make_shared<std::atomic<int>>(0);
        const auto untersuchen = [frei, laufend, art = f.art, halt = pfade.at(5), wirft = pfade.at(3)](
                                     const QString& strPfad, QSize) {
            ++*laufend;
            struct Ende
            {
                std::atomic<int>& n;
                ~Ende() { --n; }
            } ende { *laufend };
            if (art == Art::Wirft && strPfad == wirft)
                throw std::runtime_error("Dekodierfehler");
            if (art != Art::Wirft && strPfad == halt) {
                QElapsedTimer uhr;
                uhr.start();
                while (!frei->load() && uhr.elapsed() < 20000)
                    QThread::msleep(1);
            }
            return BildLesbarkeit::Ergebnis();
        };
        QWidget fenster;
        LongOperationPump pumpe(&fenster);
        int nWarten = 0;
        QList<int> genommen;
        QList<BildLesbarkeit::Grund> gruende;
        const bool bErgebnis = CDatenbankPruefung::Lesbarkeit(
            pumpe, pfade,
            [&](int i, const BildLesbarkeit::Ergebnis& ergebnis) {
                genommen.append(i);
                gruende.append(ergebnis.grund);
                if (f.art == Art::NimmNein && i == 2) {
                    frei->store(true);
                    return false;
                }
                return true;
            },
            [&] {
                // Waits before the held file's turn go on as usual.
                if (genommen.size() < 5)
                    return true;
                if (f.art == Art::Esc && ++nWarten == 1)
                    QCoreApplication::postEvent(
                        &fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                const bool bStopp = (f.art == Art::Esc && pumpe.escPressed()) || f.art == Art::WeiterNein;
                if (bStopp)
                    frei->store(true); // the held decode may end: its result must not arrive
                return !bStopp;
            },
            QSize(), untersuchen);
        EXPECT_EQ(laufend->load(), 0) << "no decode is under way when the pass returns";
        frei->store(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(genommen, f.genommen) << "in list order, nothing after the stop";
        EXPECT_EQ(bErgebnis, f.bErgebnis);
        if (f.art == Art::Wirft) {
            ASSERT_EQ(gruende.size(), 12);
            EXPECT_EQ(gruende.at(3), BildLesbarkeit::Grund::Beschaedigt);
            EXPECT_EQ(gruende.count(BildLesbarkeit::Grund::Lesbar), 11);
        }
    }
}

} // namespace
