// Where the frames of a capture series go, without a screen: numbered files at once, in memory
// or through the cache file, whose records are checked byte for byte (zlib as the outside reader),
// read back after damage of every kind, and cut off when a write fails halfway.

#include "admin/SchnappschussSerie.h"
#include "core/image/Compress.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

/// A frame whose every pixel differs from its neighbours (and from frame to frame by `nSaat`).
QImage SnapMuster(int w, int h, int nSaat = 0)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(
                x, y, qRgb((x * 37 + nSaat * 11) & 255, (y * 53 + nSaat) & 255, (x * y + 7 * nSaat) & 255));
    return bild;
}

bool GleichePixel(const QImage& a, const QImage& b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

class SchnappschussSerieTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &meldungen; });
        ordner = tree.mkdir(u"Serie"_s);
    }

    QString Datei(int n, const char* ext = "bmp") const
    {
        return ordner + u"/Bild%1.%2"_s.arg(n, 6, 10, QChar(u'0')).arg(QLatin1String(ext));
    }
    QStringList Inhalt() const
    {
        return QDir(ordner).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QString Cache() const { return ordner + u"/Korvinax.raw"_s; }

    TempTree tree;
    RecordingFeedback meldungen;
    QString ordner;
};

// A 2 x 2 frame: the record's head as the format fixes it, a zlib stream that zlib itself
// unpacks to the 16 bytes of the block (B, G, R per pixel, rows 8 bytes apart, padding zero),
// and the picture written from it equal to the frame.
TEST_F(SchnappschussSerieTest, ACacheRecordIsItsHeadAndAZlibStreamOfTheBlock)
{
    CSchnappschussSerie serie;
    ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
    QImage frame(2, 2, QImage::Format_RGB32);
    frame.setPixel(0, 0, qRgb(1, 2, 3));
    frame.setPixel(1, 0, qRgb(4, 5, 6));
    frame.setPixel(0, 1, qRgb(7, 8, 9));
    frame.setPixel(1, 1, qRgb(10, 11, 12));
    ASSERT_TRUE(serie.StoreFrame(frame));
    EXPECT_EQ(serie.CacheDatensaetze(), 1);

    const QByteArray bytes = TempTree::read(Cache());
    ASSERT_GE(bytes.size(), 17);
    EXPECT_EQ(bytes.left(13).toHex(' '), QByteArray("02 00 00 00 02 00 00 00 08 00 00 00 01"));
    const quint32 nLaenge = qFromLittleEndian<quint32>(bytes.constData() + 13);
    ASSERT_EQ(bytes.size(), 17 + qsizetype(nLaenge));
    unsigned char block[64] = {};
    unsigned long nBlock = sizeof block;
    ASSERT_EQ(CCompress::Uncompress(
                  block, &nBlock, reinterpret_cast<const unsigned char*>(bytes.constData() + 17), nLaenge),
        CCompress::STATUS_OK);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block), qsizetype(nBlock)).toHex(' '),
        QByteArray("03 02 01 06 05 04 00 00 09 08 07 0c 0b 0a 00 00"));

    EXPECT_TRUE(serie.ReadCacheFile());
    EXPECT_TRUE(GleichePixel(QImage(Datei(1)), frame));
    EXPECT_FALSE(QFile::exists(Cache()));
    EXPECT_TRUE(meldungen.fehlerListe.isEmpty()) << qPrintable(meldungen.fehlerListe.join(u'\n'));
}

// zlib reporting anything but success: the record holds the raw block (kind 2) and reads back
// as the same picture.
TEST_F(SchnappschussSerieTest, AFrameZlibRefusesIsStoredRawAndReadBackTheSame)
{
    CSchnappschussSerie::Umgebung umgebung;
    umgebung.kompressor = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) {
        return CCompress::STATUS_MEM_ERROR;
    };
    CSchnappschussSerie serie(umgebung);
    ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
    const QImage frame = SnapMuster(2, 2);
    ASSERT_TRUE(serie.StoreFrame(frame));
    const QByteArray bytes = TempTree::read(Cache());
    ASSERT_EQ(bytes.size(), 17 + 16);
    EXPECT_EQ(quint8(bytes.at(12)), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 13), 16u);
    EXPECT_TRUE(serie.ReadCacheFile());
    EXPECT_TRUE(GleichePixel(QImage(Datei(1)), frame));
}

// Frames 1, 2 and 3 pixels wide have four bytes per pixel by the block's integer division;
// their blocks stay inside the rows and come back whole. A frame of more than a megabyte is
// packed on every core and comes back whole as well.
TEST_F(SchnappschussSerieTest, FramesOfAnyWidthRoundTrip)
{
    const QSize groessen[] = { { 1, 1 }, { 1, 5 }, { 2, 3 }, { 3, 1 }, { 3, 4 }, { 640, 3 }, { 801, 500 } };
    CSchnappschussSerie serie;
    ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
    int n = 0;
    for (const QSize& g : groessen)
        ASSERT_TRUE(serie.StoreFrame(SnapMuster(g.width(), g.height(), ++n)));
    ASSERT_TRUE(serie.ReadCacheFile());
    n = 0;
    for (const QSize& g : groessen) {
        ++n;
        SCOPED_TRACE(n);
        EXPECT_TRUE(GleichePixel(QImage(Datei(n)), SnapMuster(g.width(), g.height(), n)));
    }
    EXPECT_EQ(serie.Dateien(), n);
}

// Every mode writes the same numbered files, and the bitmap files are equal byte for byte
// whether they were written at once, from memory or from the cache file.
TEST_F(SchnappschussSerieTest, EveryModeWritesTheSameNumberedFiles)
{
    QList<QByteArray> bmpInhalt;
    for (int nTyp : { int(CSchnappschussSerie::TYP_BMP), int(CSchnappschussSerie::TYP_JPG) })
        for (int nCache : { 0, 1, 2 }) {
            SCOPED_TRACE(u"Typ %1, Cache %2"_s.arg(nTyp).arg(nCache).toStdString());
            QDir(ordner).removeRecursively();
            QDir().mkpath(ordner);
            CSchnappschussSerie serie;
            ASSERT_TRUE(serie.Start(ordner, nTyp, nCache, 90));
            for (int i = 1; i <= 5; ++i)
                ASSERT_TRUE(serie.StoreFrame(SnapMuster(40, 30, i)));
            if (nCache == 1) {
                EXPECT_TRUE(serie.WriteMemoryFrames());
            } else if (nCache == 2) {
                EXPECT_TRUE(serie.ReadCacheFile());
            }
            const char* ext = nTyp == CSchnappschussSerie::TYP_BMP ? "bmp" : "jpg";
            QStringList erwartet;
            for (int i = 1; i <= 5; ++i)
                erwartet << QFileInfo(Datei(i, ext)).fileName();
            EXPECT_EQ(Inhalt(), erwartet);
            EXPECT_EQ(serie.Dateien(), 5);
            if (nTyp == CSchnappschussSerie::TYP_BMP) {
                QByteArray alle;
                for (int i = 1; i <= 5; ++i)
                    alle += TempTree::read(Datei(i));
                bmpInhalt.append(alle);
                EXPECT_TRUE(GleichePixel(QImage(Datei(3)), SnapMuster(40, 30, 3)));
            }
        }
    ASSERT_EQ(bmpInhalt.size(), 3);
    EXPECT_EQ(bmpInhalt[0], bmpInhalt[1]);
    EXPECT_EQ(bmpInhalt[0], bmpInhalt[2]);
}

// A cache file cut in the middle of its third record: the first two pictures are written, then
// line 608 names the file and the record, and nothing follows.
TEST_F(SchnappschussSerieTest, ACutCacheFileKeepsThePicturesBeforeTheCut)
{
    CSchnappschussSerie serie;
    ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(serie.StoreFrame(SnapMuster(20, 10, i)));
    // The end of the second record, from the heads themselves.
    const QByteArray bytes = TempTree::read(Cache());
    qint64 nEnde = 0;
    for (int i = 0; i < 2; ++i)
        nEnde += 17 + qFromLittleEndian<quint32>(bytes.constData() + nEnde + 13);
    QFile::resize(Cache(), nEnde + 20);
    EXPECT_FALSE(serie.ReadCacheFile());
    EXPECT_EQ(Inhalt(), (QStringList { u"Bild000001.bmp"_s, u"Bild000002.bmp"_s }));
    ASSERT_EQ(meldungen.fehlerListe.size(), 1);
    EXPECT_TRUE(meldungen.fehlerListe.first().startsWith(
        u"Bild \"%1\" kann nicht gespeichert werden."_s.arg(Cache())))
        << qPrintable(meldungen.fehlerListe.first());
    EXPECT_TRUE(meldungen.fehlerListe.first().contains(u"Datensatz 3"_s));
    EXPECT_FALSE(QFile::exists(Cache()));
}

// The read-out trusts no field: each damage of the second record keeps the first picture and
// ends with line 608, whatever the damage would have made the reader do.
TEST_F(SchnappschussSerieTest, DamagedRecordsAreRefusedFieldByField)
{
    struct Fall
    {
        const char* name;
        std::function<void(QByteArray& datensatz)> schaden;
    };
    auto u32 = [](QByteArray& d, int nOffset, quint32 v) { qToLittleEndian<quint32>(v, d.data() + nOffset); };
    const Fall faelle[] = {
        { "kind 3", [](QByteArray& d) { d[12] = 3; } },
        { "kind 0", [](QByteArray& d) { d[12] = 0; } },
        { "length beyond the file", [u32](QByteArray& d) { u32(d, 13, 0x7FFFFFF0u); } },
        { "stride below three bytes a pixel", [u32](QByteArray& d) { u32(d, 8, 2 * 20); } },
        { "width zero", [u32](QByteArray& d) { u32(d, 0, 0); } },
        { "block beyond the full-load budget",
            [u32](QByteArray& d) {
                u32(d, 0, 60000);
                u32(d, 4, 60000);
                u32(d, 8, 180000);
            } },
        { "more rows than the stream holds", [u32](QByteArray& d) { u32(d, 4, 11); } },
        { "fewer rows than the stream holds", [u32](QByteArray& d) { u32(d, 4, 9); } },
        { "a damaged stream", [](QByteArray& d) { d[17 + 5] = char(d[17 + 5] ^ 0x5A); } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        meldungen.fehlerListe.clear();
        CSchnappschussSerie serie;
        ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(serie.StoreFrame(SnapMuster(20, 10, i)));
        QByteArray bytes = TempTree::read(Cache());
        const qint64 nZweiter = 17 + qFromLittleEndian<quint32>(bytes.constData() + 13);
        const qint64 nDritter = nZweiter + 17 + qFromLittleEndian<quint32>(bytes.constData() + nZweiter + 13);
        QByteArray zweiter = bytes.mid(nZweiter, nDritter - nZweiter);
        fall.schaden(zweiter);
        bytes = bytes.left(nZweiter) + zweiter + bytes.mid(nDritter);
        {
            QFile f(Cache());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        EXPECT_FALSE(serie.ReadCacheFile());
        EXPECT_EQ(Inhalt(), QStringList { u"Bild000001.bmp"_s });
        ASSERT_EQ(meldungen.fehlerListe.size(), 1);
        EXPECT_TRUE(meldungen.fehlerListe.first().contains(u"Datensatz 2"_s))
            << qPrintable(meldungen.fehlerListe.first());
    }
}

// A record whose write fails halfway (the file-size limit reached) is not counted and is cut
// off again: the read-out gives exactly the complete records, without an error of its own.
TEST_F(SchnappschussSerieTest, ARecordThatFailedToWriteIsCutOffAndNotCounted)
{
    CSchnappschussSerie serie;
    ASSERT_TRUE(serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1));
    ASSERT_TRUE(serie.StoreFrame(SnapMuster(30, 20, 1)));
    ASSERT_TRUE(serie.StoreFrame(SnapMuster(30, 20, 2)));
    const qint64 nGut = QFileInfo(Cache()).size();

    rlimit alt {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
    auto* const alterHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit knapp = alt;
    knapp.rlim_cur = rlim_t(nGut + 17 + 5); // the head fits, the data does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &knapp), 0);
    const bool bDritter = serie.StoreFrame(SnapMuster(30, 20, 3));
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, alterHandler);

    EXPECT_FALSE(bDritter);
    EXPECT_EQ(serie.CacheDatensaetze(), 2);
    EXPECT_EQ(QFileInfo(Cache()).size(), nGut);
    ASSERT_EQ(meldungen.fehlerListe.size(), 1);
    meldungen.fehlerListe.clear();
    EXPECT_TRUE(serie.ReadCacheFile());
    EXPECT_EQ(Inhalt(), (QStringList { u"Bild000001.bmp"_s, u"Bild000002.bmp"_s }));
    EXPECT_TRUE(meldungen.fehlerListe.isEmpty()) << qPrintable(meldungen.fehlerListe.join(u'\n'));
}

// The memory cache stops (Fehler set) when the machine's available memory falls below a tenth
// of the total, or the frames held reach half of what was available at the start; counted in
// 64 bits, so machines with more than 4 GiB do not wrap. The frames held so far are written.
TEST_F(SchnappschussSerieTest, TheMemoryCacheStopsAtItsLimits)
{
    constexpr quint64 GiB = quint64(1) << 30;
    const qsizetype nFrame = SnapMuster(100, 100).sizeInBytes(); // 40000 bytes
    struct Fall
    {
        const char* name;
        QList<SpeicherStand> lesungen; // the start's reading, then one per frame
        int nGutBis; // the frame that is refused, 0: none of five
    };
    const Fall faelle[] = {
        { "64 GiB machine with 40 GiB free", { { 40 * GiB, 64 * GiB } }, 0 },
        { "exactly 4 GiB free of 8 (wraps to 0 in 32 bits)", { { 4 * GiB, 8 * GiB } }, 0 },
        { "free memory falls below a tenth at frame 3",
            { { 4 * GiB, 8 * GiB }, { 3 * GiB, 8 * GiB }, { 2 * GiB, 8 * GiB }, { GiB / 2, 8 * GiB } }, 3 },
        { "frames reach half the start's free memory at frame 2",
            { { quint64(nFrame) * 4 - 1, 64 * GiB }, { 40 * GiB, 64 * GiB } }, 2 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        int nLesung = 0;
        CSchnappschussSerie::Umgebung umgebung;
        umgebung.speicher
            = [&] { return fall.lesungen.at(qMin<qsizetype>(nLesung++, fall.lesungen.size() - 1)); };
        CSchnappschussSerie serie(umgebung);
        ASSERT_TRUE(
            serie.Start(ordner, CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_SPEICHER, -1));
        int nGespeichert = 0;
        for (int i = 1; i <= 5; ++i) {
            ++nGespeichert;
            if (!serie.StoreFrame(SnapMuster(100, 100, i)))
                break;
        }
        EXPECT_EQ(serie.SpeicherFehler(), fall.nGutBis != 0);
        EXPECT_EQ(nGespeichert, fall.nGutBis ? fall.nGutBis : 5);
        EXPECT_TRUE(serie.WriteMemoryFrames());
        EXPECT_EQ(serie.Dateien(), nGespeichert);
        EXPECT_EQ(Inhalt().size(), nGespeichert);
    }
}

// Only the series' own files count as old files of the folder: never the user's other files,
// nor anything in a subfolder.
TEST_F(SchnappschussSerieTest, OnlyTheSeriesOwnFilesAreOldFiles)
{
    const char* const namen[]
        = { "Bild000001.jpg", "Bild123456.bmp", "Korvinax.raw", "notiz.txt", "Bild1.jpg", "Bild0000001.jpg",
              "bild000002.jpg", "Bild000003.png", "Bild000004.jpg.txt", "Urlaub.jpg" };
    for (const char* name : namen)
        tree.write(u"Serie/"_s + QLatin1String(name), "x");
    tree.mkdir(u"Serie/Bild000005.jpg"_s);
    tree.write(u"Serie/Unterordner/Bild000006.jpg"_s, "x");
    QStringList gefunden;
    for (const QString& pfad : CSchnappschussSerie::SerienDateien(ordner))
        gefunden << QFileInfo(pfad).fileName();
    gefunden.sort();
    EXPECT_EQ(gefunden, (QStringList { u"Bild000001.jpg"_s, u"Bild123456.bmp"_s, u"Korvinax.raw"_s }));
}

// An existing folder of the name of the cache file: it cannot be created, message 675 names it
// and the series does not start.
TEST_F(SchnappschussSerieTest, ACacheFileThatCannotBeCreatedStopsTheStart)
{
    tree.mkdir(u"Serie/Korvinax.raw"_s);
    CSchnappschussSerie serie;
    EXPECT_FALSE(serie.Start(ordner, CSchnappschussSerie::TYP_JPG, CSchnappschussSerie::CACHE_PLATTE, -1));
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown.first().first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(meldungen.shown.first().second, u"Die Datei: %1 kann nicht angelegt werden."_s.arg(Cache()));
    EXPECT_TRUE(QFileInfo(Cache()).isDir());
}

} // namespace
