// The bitmap members of CBild with a fake document (stored thumbnails, the shown list's
// limit, store paths) and a fake CRueckmeldung that records every box. Pictures are made
// by the tests: QImage for the pixels, exiv2 for the EXIF date and thumbnail.

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/GaussFilter.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/core/image/BildBomben.h"
#include "tests/core/image/GaussReferenz.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

QByteArray encode(const QImage& image, const char* format, int quality = 90)
{
    return EncodeImage(image, format, quality);
}

// The default format carries no alpha. Callers that need a transparent pixel pass ARGB32, as the
// clipboard test does.
QImage solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// Adds an EXIF digitised date and/or an embedded JPEG thumbnail to a JPEG file.
void addExif(const QString& path, const char* digitised, const QByteArray& thumbnailJpeg)
{
    // ASSERT_TRUE leaves only this helper, not the calling test, so after a failed open the test
    // runs on with a file that has no EXIF data.
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(image.get());
    // The existing metadata is read first because writeMetadata writes back what the object holds;
    // the new entries are then added to what the file already had.
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    if (digitised)
        exif["Exif.Photo.DateTimeDigitized"] = std::string(digitised);
    // An empty array means no thumbnail, just as a null `digitised` means no date, so a caller can
    // add either one alone. ExifThumb works on the `exif` container itself, so the thumbnail goes
    // out with the same writeMetadata call.
    if (!thumbnailJpeg.isEmpty()) {
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(thumbnailJpeg.constData()), long(thumbnailJpeg.size()));
    }
    image->writeMetadata();
}

// Compares each colour channel by itself and ignores alpha. The default tolerance leaves room for
// JPEG loss: for an expected red of 30, a value of 42 still passes and 43 fails. Tests on lossless
// pixels pass a tighter 2.
bool isColour(QRgb pixel, QColor colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance
        && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Pixels of a picture file in the store are found through the fake document; it stores
// every thumbnail it is given.
class BitmapDokument : public FakeBildDokument
{
public:
    BitmapDokument() { writeThumbnailOk = true; }
    // Picture key to file path. A key that is not entered stands for a picture whose file is
    // missing, which several tests rely on.
    std::map<qint64, QString> paths;

    QString GetBildPath(const QString&, qint64 key, const QString&) const override
    {
        // Looks up by key alone; the two strings play no part. find is used because operator[]
        // would insert an entry and can't be called in a const method. An unknown key gives a null
        // string.
        const auto it = paths.find(key);
        return it == paths.end() ? QString() : it->second;
    }
};

// Answers only the yes/no question (no by default); everything else gets OK.
class BoxRecorder : public CRueckmeldung
{
public:
    // For the size question, yes means stop and no means carry on, so the default lets a thumbnail
    // be built. Tests set IDYES where a question must not be asked: if it were, the thumbnail
    // would be missing.
    int answer = IDNO; // for the yes/no questions
    // Kind and text of each message in the order shown. Nothing empties the list within a test
    // except the test itself, so counts add up until it calls clear.
    std::vector<std::pair<int, QString>> boxes;

    /// Boxes that wait for the user (every kind but the status line).
    int modalCount() const
    {
        int count = 0;
        for (const auto& box : boxes)
            count += box.first != ART_STATUSZEILE;
        return count;
    }

protected:
    // The message is recorded before the answer is given, so even a box whose answer stops the
    // work is counted.
    int showMessageBox(int art, const QString& text) override
    {
        boxes.emplace_back(art, text);
        return art == ART_JA_NEIN ? answer : IDOK;
    }
};

// At namespace scope because recordDecode is a free function with no object to write to. SetUp
// empties it, otherwise decodes of an earlier test would be counted in the next one.
std::vector<std::pair<QString, QSize>> g_decodes;
void recordDecode(const QString& path, const QSize& size)
{
    g_decodes.emplace_back(path, size);
}

// Gives tests the bitmap slots.
class BitmapBild : public CBild
{
public:
    void SetThumbnail(const QImage& image) { m_pThumbnail = std::make_unique<QImage>(image); }
};

// Wires a CBild to fakes: the profile file, the message recorder, the document and the decode hook
// are all put into the services before each test. A test then calls store to give a picture its
// file, acts on it, and reads the outcome from m_boxes, m_dokument and g_decodes.
class BildBitmapTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The profile must exist before changeServices runs, since the services get only the raw
        // pointer; the fixture stays the owner.
        m_ini = std::make_unique<PrivateProfile>(m_tree.write(QStringLiteral("Korvinax.ini")));
        g_decodes.clear();
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_ini.get();
            s.ui.feedback = &m_boxes;
            s.document.pictureDocument = &m_dokument;
            s.settings.decodeHook = &recordDecode;
        });
    }
    // Installs the filter that the sharpened drawing calls; nullptr means that none is installed.
    void unsharpMask(UnsharpMaskFunction function)
    {
        changeServices([function](CoreServices& s) { s.features.unsharpMask = function; });
    }

    /// A stored picture (key `key`) whose file holds `image` in `format`.
    QString store(BitmapBild& bild, qint64 key, const QImage& image, const char* format = "jpeg")
    {
        // The file is named after key and format, for example 5.jpeg for key 5, so two pictures in
        // one test need different keys or the second replaces the first.
        const QString path = m_tree.write(
            QStringLiteral("%1.%2").arg(key).arg(QString::fromLatin1(format)), encode(image, format));
        // This entry is what lets the picture be found by its key. The extension set below is cut
        // to three letters ("jpeg" becomes "jpe"), which does no harm here because the fake's
        // lookup ignores it.
        m_dokument.paths[key] = path;
        bild.m_nKey = key;
        bild.SetExtention(QString::fromLatin1(format).left(3));
        // The record counts as measured from here on. A test that wants an unmeasured one sets the
        // size back to 0 x 0 afterwards.
        bild.SetBildSize(image.width(), image.height());
        return path;
    }

    // Limit in megapixels above which building a thumbnail asks first; 0 turns the question off.
    // It is written through the profile the services already hold, so it can change in the middle
    // of a test.
    void setWarnSize(int megapixels)
    {
        m_ini->WriteInt(QStringLiteral("Allgemein"), QStringLiteral("WarnSize"), megapixels);
    }

    // Declared before m_ini, whose file lies in this tree: members are destroyed in reverse order,
    // so the profile goes before its directory.
    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    BoxRecorder m_boxes;
    BitmapDokument m_dokument;
};

} // namespace

// Uses a suite name other than the fixture's because GoogleTest does not allow TEST and TEST_F in
// one suite.
TEST(BildBitmap, FitThumbnailSizeTable)
{
    struct Case
    {
        int w, h, ew, eh;
    };
    // The longer side is limited to 200 and the other follows with its fraction cut off: 201 x 100
    // gives 100 * 200 / 201 = 99.5, so 99. For 10000 x 10 the result is 0.2, cut to 0 and raised
    // to 1, so no side ever comes out empty.
    const Case cases[] = {
        { 4000, 3000, 200, 150 }, // landscape
        { 3000, 4000, 150, 200 }, // portrait
        { 150, 100, 150, 100 }, // small pictures are not enlarged
        { 200, 200, 200, 200 },
        { 201, 100, 200, 99 },
        { 10000, 10, 200, 1 }, // 0 raised to 1
        { 10000, 1, 200, 1 },
        { 1, 10000, 1, 200 },
        { 1, 1, 1, 1 },
        { 0, 0, 1, 1 },
    };
    for (const Case& c : cases) {
        // FitThumbnailSize changes its arguments in place, so it gets copies and the message can
        // still name the input.
        int w = c.w, h = c.h;
        CBild::FitThumbnailSize(w, h);
        EXPECT_EQ(QSize(w, h), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
    }
}

// ---- loading ----

TEST_F(BildBitmapTest, LoadBitmapStoresSizesThumbnailAndTheExifDate)
{
    const QString path
        = m_tree.write(QStringLiteral("import.jpg"), encode(solid(640, 480, QColor(30, 160, 60)), "jpeg"));
    addExif(path, "2004:05:06 07:08:09", QByteArray());

    BitmapBild bild;
    ASSERT_TRUE(bild.LoadBitmap(path, true));
    ASSERT_TRUE(bild.GetBitmap());
    EXPECT_EQ(bild.GetBildSize(), QSize(640, 480));
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(200, 150));
    // A JPEG has no alpha channel, yet the thumbnail is held as ARGB32; the format does not depend
    // on the source.
    EXPECT_EQ(bild.GetThumbnail()->format(), QImage::Format_ARGB32);
    EXPECT_EQ(bild.ThumbnailSize(), QSize(200, 150));
    EXPECT_TRUE(isColour(bild.GetThumbnail()->pixel(100, 75), QColor(30, 160, 60)));
    EXPECT_EQ(bild.m_Datum, COleDateTime(2004, 5, 6, 7, 8, 9));
    EXPECT_EQ(m_dokument.writes.size(), 1u) << "a new thumbnail is stored at once";

    // With false as second argument the picture loads without a thumbnail, and the thumbnail size
    // stays unmeasured at 0 x 0.
    BitmapBild plain;
    ASSERT_TRUE(plain.LoadBitmap(path, false));
    EXPECT_FALSE(plain.HasThumbnail());
    EXPECT_EQ(plain.ThumbnailSize(), QSize(0, 0));
}

// A failed load must be invisible in the record. The odd size 12 x 34 and the date are set down
// beforehand, so a load that writes them before it knows the picture is readable would show up
// here.
TEST_F(BildBitmapTest, LoadBitmapOfADamagedFileLeavesNothingBehind)
{
    QByteArray bytes = encode(solid(64, 64, Qt::red), "png");
    bytes.truncate(bytes.size() / 2);
    const QString damaged = m_tree.write(QStringLiteral("damaged.png"), bytes);
    BitmapBild bild;
    bild.SetBildSize(12, 34);
    const COleDateTime datum = bild.m_Datum;
    // The same object goes through both failures, so whatever the first one left behind would also
    // be seen in the second round.
    for (const QString& path : { damaged, m_tree.file(QStringLiteral("missing.jpg")) }) {
        EXPECT_FALSE(bild.LoadBitmap(path, true));
        EXPECT_FALSE(bild.GetBitmap());
        EXPECT_FALSE(bild.HasThumbnail());
        EXPECT_EQ(bild.GetBildSize(), QSize(12, 34));
        EXPECT_EQ(bild.m_Datum, datum);
    }
    // Only boxes that wait for the user are ruled out; a status line entry would pass.
    EXPECT_EQ(m_boxes.modalCount(), 0);
}

TEST_F(BildBitmapTest, MakeBitmapGoesThroughTheStorePathAndCountFramesWritesTheOption)
{
    // A three-frame animation put together in memory, one pass of the loop per frame. The lengths
    // are given explicitly because the data contains zero bytes, at which a plain C string would
    // end.
    const QByteArray gif = [] {
        QByteArray g("GIF89a");
        g.append("\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 13);
        for (int frame = 0; frame < 3; ++frame) {
            g.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
            g.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
        }
        g.append('\x3b');
        return g;
    }();
    BitmapBild bild;
    bild.m_nKey = 17;
    bild.SetExtention(u"gif");
    bild.SetOption(QStringLiteral("K="), QStringLiteral("1"));
    // CountFrames works on the held bitmap and does not load one itself, so it has to follow
    // MakeBitmap.
    bild.CountFrames(); // nothing held: nothing happens
    EXPECT_EQ(bild.GetOption(QStringLiteral("F=")), QString());

    EXPECT_FALSE(bild.MakeBitmap()) << "no file known for key 17 yet";
    m_dokument.paths[17] = m_tree.write(QStringLiteral("0017.gif"), gif);
    ASSERT_TRUE(bild.MakeBitmap());
    EXPECT_EQ(bild.GetBitmap()->frameCount, 3);
    bild.CountFrames();
    EXPECT_EQ(bild.m_nFrames, 3);
    // The frame count is added behind the option already there; K=1 must survive.
    EXPECT_EQ(bild.GetText(CBild::TEXT_OPTION), QStringLiteral("K=1;F=3;"));

    // A file outside the store is loaded from its own path.
    BitmapBild extern_;
    // No key is set here, so the path in the file name text is the only way to the picture. The
    // trailing underscore is needed because extern is a keyword.
    extern_.SetText(m_tree.write(QStringLiteral("outside.png"), encode(solid(5, 5, Qt::blue), "png")),
        CBild::TEXT_DATEINAME);
    ASSERT_TRUE(extern_.MakeBitmap());
    extern_.CountFrames();
    // A still picture counts as one frame, and that 1 is written to the option as well.
    EXPECT_EQ(extern_.m_nFrames, 1);
    EXPECT_EQ(extern_.GetOption(QStringLiteral("F=")), QStringLiteral("1"));
    extern_.FreeBitmap();
    EXPECT_FALSE(extern_.GetBitmap());
}

// The thumbnail comes straight from the given pixels: 300 x 600 is fitted to 100 x 200. A null
// picture is refused and also drops the one held before, so after a false return there is no old
// picture to fall back on.
TEST_F(BildBitmapTest, SetBitmapMakesThePictureAndItsThumbnail)
{
    BitmapBild bild;
    ASSERT_TRUE(bild.SetBitmap(solid(300, 600, QColor(250, 250, 0))));
    EXPECT_EQ(bild.GetBildSize(), QSize(300, 600));
    EXPECT_EQ(bild.ThumbnailSize(), QSize(100, 200));
    EXPECT_TRUE(isColour(bild.GetThumbnail()->pixel(50, 100), QColor(250, 250, 0), 2));
    EXPECT_FALSE(bild.SetBitmap(QImage()));
    EXPECT_FALSE(bild.GetBitmap());
}

// ---- thumbnails ----

TEST_F(BildBitmapTest, MakeThumbnailPrefersTheStoredOneAndStoresWhatItBuilds)
{
    BitmapBild bild;
    store(bild, 5, solid(400, 300, Qt::red));

    // The stored thumbnail differs from the file in size and colour (40 x 30 green against 200 x
    // 150 red), so the result tells which source was used.
    m_dokument.readStatus = IBildDokument::ThumbnailStatus::Gelesen;
    m_dokument.stored = solid(40, 30, Qt::green);
    bild.MakeThumbnail();
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(40, 30));
    EXPECT_TRUE(g_decodes.empty()) << "the picture file is not read";
    // A thumbnail that was read from the document is not written back to it.
    EXPECT_TRUE(m_dokument.writes.empty());
    bild.MakeThumbnail(); // held: nothing more
    // Still one read after two calls: a held thumbnail ends MakeThumbnail before it asks the
    // document.
    EXPECT_EQ(m_dokument.reads, 1);

    bild.FreeThumbnail();
    EXPECT_FALSE(bild.HasThumbnail());
    // Freeing drops the pixels but not the measured size, so a layout can go on using the size
    // without a rebuild.
    EXPECT_EQ(bild.ThumbnailSize(), QSize(40, 30)) << "the size stays";
    // Now the document has none, so the thumbnail is built from the file, 400 x 300 to 200 x 150,
    // and handed to the document once.
    m_dokument.readStatus = IBildDokument::ThumbnailStatus::Fehlt;
    bild.MakeThumbnail();
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(200, 150));
    EXPECT_TRUE(isColour(bild.GetThumbnail()->pixel(100, 75), Qt::red));
    EXPECT_EQ(m_dokument.writes, (std::vector<QSize> { QSize(200, 150) }));
    EXPECT_FALSE(bild.GetBitmap()) << "no picture bitmap is kept for a thumbnail";

    // Renewing builds again from the file and stores nothing.
    bild.RenewThumbnail();
    EXPECT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(m_dokument.writes.size(), 1u);
    EXPECT_EQ(m_boxes.modalCount(), 0);
}

// ThumbnailSize only reports what is known, while GetThumbnailSize builds the thumbnail when the
// size is still 0 x 0. A caller of the second must therefore expect file access and possibly a
// question box.
TEST_F(BildBitmapTest, GetThumbnailSizeMakesTheThumbnailOnlyWhileUnmeasured)
{
    BitmapBild bild;
    store(bild, 6, solid(100, 400, Qt::blue));
    EXPECT_EQ(bild.ThumbnailSize(), QSize(0, 0));
    EXPECT_EQ(bild.GetThumbnailSize(), QSize(50, 200));
    EXPECT_TRUE(bild.HasThumbnail());

    BitmapBild measured;
    store(measured, 7, solid(100, 400, Qt::blue));
    // No build from a 100 x 400 picture could give 9 x 9, so getting it back shows that the known
    // size was returned without reading anything.
    measured.SetThumbnailSize(9, 9);
    EXPECT_EQ(measured.GetThumbnailSize(), QSize(9, 9));
    EXPECT_FALSE(measured.HasThumbnail());

    BitmapBild nothing; // no picture anywhere: stays unmeasured
    EXPECT_EQ(nothing.GetThumbnailSize(), QSize(0, 0));
}

// Needs no document or services, as the thumbnail comes in ready-made. The return value tells the
// caller whether its picture was taken.
TEST(BildBitmap, AdoptThumbnailTakesAWorkersThumbnailOnlyWhenNoneIsHeld)
{
    CBild bild;
    EXPECT_FALSE(bild.AdoptThumbnail(QImage())) << "a null picture is no thumbnail";
    EXPECT_FALSE(bild.HasThumbnail());

    ASSERT_TRUE(bild.AdoptThumbnail(solid(120, 90, Qt::green)));
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.ThumbnailSize(), QSize(120, 90));
    // The picture handed in is RGB32; it is converted on adoption, so adopted and built thumbnails
    // share one format.
    EXPECT_EQ(bild.GetThumbnail()->format(), QImage::Format_ARGB32);

    // A second result (a late worker) never replaces the held one.
    EXPECT_FALSE(bild.AdoptThumbnail(solid(50, 50, Qt::red)));
    EXPECT_EQ(bild.ThumbnailSize(), QSize(120, 90));
    EXPECT_EQ(QColor(bild.GetThumbnail()->pixel(10, 10)), QColor(Qt::green));
}

// The decode hook reports the size of each decode. None may exceed the 200 pixel box, which shows
// that the 3200 x 2400 picture is never unpacked in full just for its thumbnail.
TEST_F(BildBitmapTest, ThumbnailOfALargeJpegDecodesAtReducedSize)
{
    BitmapBild bild;
    QImage picture(3200, 2400, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the picture before store
        // encodes it.
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 3200, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(picture.rect(), gradient);
    }
    const QString path = store(bild, 8, picture);
    g_decodes.clear();

    bild.MakeThumbnail();
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(200, 150));
    ASSERT_FALSE(g_decodes.empty());
    for (const auto& decode : g_decodes) {
        EXPECT_EQ(decode.first, path);
        EXPECT_LE(decode.second.width(), 200);
        EXPECT_LE(decode.second.height(), 200);
    }
    EXPECT_FALSE(bild.GetBitmap());
    // The gradient checks that the reduced decode covers the full width. Column 2 of 200 should be
    // near 2.5 / 200 * 255 = 3 and column 197 near 252; a cropped picture would miss one of the
    // two limits.
    EXPECT_LT(qRed(bild.GetThumbnail()->pixel(2, 75)), 20);
    EXPECT_GT(qRed(bild.GetThumbnail()->pixel(197, 75)), 235);
}

TEST_F(BildBitmapTest, ExtremeAndTinyPicturesGiveAtLeastOnePixel)
{
    struct Case
    {
        QSize picture;
        QSize thumbnail;
    };
    const Case cases[] = {
        { { 10000, 1 }, { 200, 1 } },
        { { 1, 3000 }, { 1, 200 } },
        { { 1, 1 }, { 1, 1 } },
    };
    // Counted up for each case, since the key also names the file.
    qint64 key = 20;
    for (const Case& c : cases) {
        BitmapBild bild;
        store(bild, key++, solid(c.picture.width(), c.picture.height(), Qt::yellow), "png");
        bild.MakeThumbnail();
        ASSERT_TRUE(bild.HasThumbnail()) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(bild.GetThumbnail()->size(), c.thumbnail);
    }
}

// FitThumbnailSize turns 0 x 0 into 1 x 1, so a result of 200 x 150 is possible only if the size
// is taken from the file.
TEST_F(BildBitmapTest, UnmeasuredRecordTakesTheFileSizeForItsThumbnail)
{
    BitmapBild bild;
    store(bild, 30, solid(800, 600, Qt::cyan));
    bild.SetBildSize(0, 0);
    bild.CreateThumbnail();
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(200, 150));
}

// Covers the four ways through the size check with one 1.6 megapixel picture: answered yes,
// answered no, while painting, and with the limit switched off. Each part uses a new record and
// key, so no thumbnail from an earlier part can be found held.
TEST_F(BildBitmapTest, SizeQuestionIsAskedOutsidePaintingOnly)
{
    setWarnSize(1);
    const QImage big = solid(1600, 1000, Qt::magenta); // 1.6 megapixels
    const QString question = StringTable::format(341, { QStringLiteral("Name.jpg"), 1600, 1000 });

    BitmapBild stopped;
    store(stopped, 40, big);
    m_boxes.answer = CRueckmeldung::IDYES; // yes: stop
    stopped.CreateThumbnail(QStringLiteral("Name.jpg"));
    EXPECT_FALSE(stopped.HasThumbnail());
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0], std::make_pair(int(CRueckmeldung::ART_JA_NEIN), question));

    BitmapBild carriedOn;
    store(carriedOn, 41, big);
    m_boxes.answer = CRueckmeldung::IDNO;
    carriedOn.CreateThumbnail(QStringLiteral("Name.jpg"));
    EXPECT_TRUE(carriedOn.HasThumbnail());
    // The list was not cleared, so this is the first question plus the one just asked.
    EXPECT_EQ(m_boxes.boxes.size(), 2u);

    m_boxes.boxes.clear();
    // Yes would stop the build. A thumbnail below therefore proves that the question was not asked
    // at all, and this answer also stays in force for the part with limit 0.
    m_boxes.answer = CRueckmeldung::IDYES;
    BitmapBild painted;
    store(painted, 42, big);
    {
        // Painting is marked for the lifetime of this object, so the block's end switches
        // questions on again; the check after the block relies on that.
        const CPaintScope painting;
        EXPECT_TRUE(CPaintScope::IsPainting());
        painted.CreateThumbnail(QStringLiteral("Name.jpg"));
    }
    EXPECT_FALSE(CPaintScope::IsPainting());
    EXPECT_TRUE(painted.HasThumbnail()) << "built silently while painting";
    EXPECT_TRUE(m_boxes.boxes.empty());

    setWarnSize(0); // 0: never ask
    BitmapBild never;
    store(never, 43, big);
    never.CreateThumbnail();
    EXPECT_TRUE(never.HasThumbnail());
    EXPECT_TRUE(m_boxes.boxes.empty());
}

// A damaged stored thumbnail is handled like a missing one, built from the file and stored again.
// Only the message depends on painting: outside it an error box appears, during it nothing is
// shown.
TEST_F(BildBitmapTest, DamagedStoredThumbnailIsReportedOutsidePaintingAndRebuilt)
{
    m_dokument.readStatus = IBildDokument::ThumbnailStatus::Beschaedigt;
    BitmapBild outside;
    store(outside, 50, solid(300, 300, Qt::red));
    outside.MakeThumbnail();
    EXPECT_TRUE(outside.HasThumbnail());
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(m_boxes.boxes[0].second, StringTable::load(238));
    EXPECT_EQ(m_dokument.writes.size(), 1u);

    m_boxes.boxes.clear();
    BitmapBild painted;
    store(painted, 51, solid(300, 300, Qt::red));
    {
        const CPaintScope painting;
        painted.MakeThumbnail();
    }
    EXPECT_TRUE(painted.HasThumbnail());
    EXPECT_TRUE(m_boxes.boxes.empty());
    // The count runs over both halves: the thumbnail built while painting was stored too.
    EXPECT_EQ(m_dokument.writes.size(), 2u);
}

TEST_F(BildBitmapTest, PaintPathNeverOpensAModalBox)
{
    // Everything that could ask at once: a damaged stored thumbnail, a picture over the
    // size limit, a missing file to draw.
    setWarnSize(1);
    m_boxes.answer = CRueckmeldung::IDYES;
    m_dokument.readStatus = IBildDokument::ThumbnailStatus::Beschaedigt;
    BitmapBild big;
    store(big, 60, solid(1600, 1000, Qt::green));
    BitmapBild missing;
    // Key 61 is never entered in the document's paths, so this picture has no file.
    missing.m_nKey = 61;

    QImage canvas = solid(300, 300, Qt::white);
    QPainter painter(&canvas);
    {
        const CPaintScope painting;
        big.GetThumbnailSize();
        // The thumbnail just built for its size is dropped, so DrawThumbnail has to go through the
        // damaged store and the size limit a second time.
        big.FreeThumbnail();
        big.DrawThumbnail(painter, QRectF(0, 0, 200, 125));
        EXPECT_FALSE(missing.Draw(painter, QRectF(0, 0, 100, 100), false));
        missing.DrawThumbnail(painter, QRectF(0, 0, 10, 10));
    }
    EXPECT_EQ(m_boxes.modalCount(), 0);
    // One entry in all: Draw reports the missing picture on the status line, while DrawThumbnail
    // of the same record says nothing. The short text also lacks the second line that the error
    // box has outside painting.
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0],
        std::make_pair(
            int(CRueckmeldung::ART_STATUSZEILE), QStringLiteral("Bild kann nicht angezeigt werden.")));
    EXPECT_TRUE(isColour(canvas.pixel(100, 60), Qt::green));
}

// Picture and embedded thumbnail have different colours, red and green, so the colour shows which
// one was used. With the option on, the embedded one wins even if the full picture is already
// held; a file without one falls back to the picture.
TEST_F(BildBitmapTest, InternTakesTheEmbeddedExifThumbnail)
{
    const QString withThumb
        = m_tree.write(QStringLiteral("cam.jpg"), encode(solid(1200, 800, Qt::red), "jpeg"));
    addExif(withThumb, nullptr, encode(solid(160, 120, Qt::green), "jpeg", 95));
    const QString withoutThumb
        = m_tree.write(QStringLiteral("plain.jpg"), encode(solid(1200, 800, Qt::red), "jpeg"));

    struct Case
    {
        bool intern;
        QString path;
        bool holdBitmap;
        QColor expected;
        QSize size;
    };
    // The embedded thumbnail is stretched to the box (200 x 133); the picture itself is
    // fitted into that box once more, which truncates to 199 x 133.
    const Case cases[] = {
        { true, withThumb, false, Qt::green, { 200, 133 } },
        { true, withThumb, true, Qt::green, { 200, 133 } },
        { false, withThumb, false, Qt::red, { 199, 133 } },
        { false, withThumb, true, Qt::red, { 199, 133 } },
        { true, withoutThumb, false, Qt::red, { 200, 133 } },
    };
    for (const Case& c : cases) {
        changeServices([&](CoreServices& s) { s.start.thumbnailIntern = c.intern; });
        BitmapBild bild;
        bild.SetText(c.path, CBild::TEXT_DATEINAME);
        // There is no store call here, so the size is set by hand; it gives the 200 x 133 box.
        bild.SetBildSize(1200, 800);
        if (c.holdBitmap) {
            ASSERT_TRUE(bild.MakeBitmap());
        }
        bild.CreateThumbnail();
        ASSERT_TRUE(bild.HasThumbnail()) << c.path.toStdString();
        EXPECT_EQ(bild.GetThumbnail()->size(), c.size);
        EXPECT_TRUE(isColour(bild.GetThumbnail()->pixel(100, 66), c.expected))
            << c.intern << " " << c.path.toStdString() << " hold " << c.holdBitmap;
        // Building a thumbnail leaves the bitmap slot as it was: a held picture stays, and none is
        // left behind otherwise.
        EXPECT_EQ(bild.GetBitmap() != nullptr, c.holdBitmap);
    }
}

// ---- drawing ----

TEST_F(BildBitmapTest, DrawPaintsThePictureIntoTheRectangleAndFreesItUnlessKept)
{
    BitmapBild bild;
    store(bild, 70, solid(64, 32, QColor(0, 0, 255)), "png");
    for (bool keep : { false, true }) {
        QImage canvas = solid(100, 100, Qt::white);
        {
            QPainter painter(&canvas);
            ASSERT_TRUE(bild.Draw(painter, QRectF(10, 20, 40, 20), keep));
        }
        // Samples every third pixel. The target covers x 10 to 49 and y 20 to 39, so the samples
        // lie on both sides of each edge. A PNG source allows exact comparison.
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) {
                const bool inside = x >= 10 && x < 50 && y >= 20 && y < 40;
                ASSERT_EQ(canvas.pixel(x, y), inside ? qRgb(0, 0, 255) : qRgb(255, 255, 255))
                    << x << "," << y;
            }
        }
        EXPECT_EQ(bild.GetBitmap() != nullptr, keep);
    }
    EXPECT_TRUE(m_boxes.boxes.empty());

    QImage canvas = solid(10, 10, Qt::white);
    QPainter painter(&canvas);
    // The last round of the loop kept the picture, so DrawBitmap starts with a held one and frees
    // it all the same.
    ASSERT_TRUE(bild.DrawBitmap(painter, QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(bild.GetBitmap()) << "DrawBitmap always frees";
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(0, 0, 255));
}

// Both calls fail and leave the canvas alone, but only Draw tells the user. Whoever calls
// DrawBitmap has to act on its return value.
TEST_F(BildBitmapTest, DrawOfAMissingPictureShowsString342)
{
    BitmapBild missing;
    missing.m_nKey = 71;
    QImage canvas = solid(10, 10, Qt::white);
    const QImage blank = canvas;
    {
        QPainter painter(&canvas);
        EXPECT_FALSE(missing.Draw(painter, QRectF(0, 0, 10, 10), true));
        EXPECT_FALSE(missing.DrawBitmap(painter, QRectF(0, 0, 10, 10)));
    }
    EXPECT_EQ(canvas, blank);
    ASSERT_EQ(m_boxes.boxes.size(), 1u) << "only Draw reports";
    EXPECT_EQ(m_boxes.boxes[0],
        std::make_pair(int(CRueckmeldung::ART_FEHLER),
            QStringLiteral("Bild kann nicht angezeigt werden.\r\nInvalidParameter")));
}

TEST_F(BildBitmapTest, PictureBeyondTheLoadBudgetShowsString342ButGetsItsThumbnail)
{
    // 23,040 x 23,040 pixels in about a megabyte: 2 GB as one picture, so it is not loaded;
    // its thumbnail is read row by row and never needs the whole picture.
    BitmapBild bild;
    const QString path = BildBomben::writeTiffBomb(m_tree, QStringLiteral("riesig.tif"), 23040, false);
    m_dokument.paths[72] = path;
    bild.m_nKey = 72;
    bild.SetExtention(QStringLiteral("tif"));
    // At four bytes a pixel this is 23040 * 23040 * 4 = 2,123,366,400 bytes.
    bild.SetBildSize(23040, 23040);

    m_boxes.answer = CRueckmeldung::IDNO; // the size question: "abort?" no
    bild.MakeThumbnail(QStringLiteral("riesig.tif"));
    ASSERT_TRUE(bild.HasThumbnail());
    EXPECT_EQ(bild.GetThumbnail()->size(), QSize(200, 200));
    // The two halves have different colours; columns 10 and 190 of 200 lie well inside the left
    // and the right one.
    EXPECT_EQ(bild.GetThumbnail()->pixel(10, 100), BildBomben::kLinks);
    EXPECT_EQ(bild.GetThumbnail()->pixel(190, 100), BildBomben::kRechts);
    EXPECT_EQ(m_dokument.writes, (std::vector<QSize> { QSize(200, 200) }));
    ASSERT_EQ(g_decodes.size(), 1u);
    EXPECT_EQ(g_decodes[0].second, QSize(200, 200));

    m_boxes.boxes.clear();
    g_decodes.clear();
    QImage canvas = solid(10, 10, Qt::white);
    {
        QPainter painter(&canvas);
        EXPECT_FALSE(bild.Draw(painter, QRectF(0, 0, 10, 10), true));
    }
    EXPECT_FALSE(bild.GetBitmap());
    // The refusal must come before any pixels are decoded, otherwise the memory would already have
    // been asked for.
    EXPECT_TRUE(g_decodes.empty()) << "refused before decoding";
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0],
        std::make_pair(int(CRueckmeldung::ART_FEHLER),
            QStringLiteral("Bild kann nicht angezeigt werden.\r\nInvalidParameter")));
    EXPECT_FALSE(bild.LoadBitmap(path, false));
}

// A cached copy is made in the size of the box, and only if the box is smaller than the picture in
// at least one direction. An equal or larger box returns false and leaves no copy.
TEST_F(BildBitmapTest, CachedBitmapOnlyForABoxSmallerThanThePicture)
{
    BitmapBild bild;
    QImage picture = solid(640, 480, QColor(200, 0, 0));
    for (int y = 0; y < 480; ++y) {
        for (int x = 320; x < 640; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 200));
    }
    store(bild, 72, picture, "png");
    QImage screen = solid(10, 10, Qt::white);
    QPainter target(&screen);

    EXPECT_FALSE(bild.MakeCachedBitmap(target, QRect(0, 0, 800, 600)));
    EXPECT_FALSE(bild.GetCachedBitmap());
    EXPECT_FALSE(bild.MakeCachedBitmap(target, QRect(0, 0, 640, 480)));

    ASSERT_TRUE(bild.MakeCachedBitmap(target, QRect(0, 0, 320, 240)));
    const QImage* cached = bild.GetCachedBitmap();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), QSize(320, 240));
    // The colour change at column 320 of 640 falls on 160 of 320, so columns 80 and 240 sit in the
    // middle of each half.
    EXPECT_TRUE(isColour(cached->pixel(80, 120), QColor(200, 0, 0), 2));
    EXPECT_TRUE(isColour(cached->pixel(240, 120), QColor(0, 0, 200), 2));

    ASSERT_TRUE(bild.MakeCachedBitmap(target, QRect(0, 0, 700, 100))); // smaller in height only
    // 700 is wider than the picture's 640, but 100 is below 480, which is enough; the copy takes
    // the box size even though that distorts the picture.
    EXPECT_EQ(bild.GetCachedBitmap()->size(), QSize(700, 100));
    bild.FreeCachedBitmap();
    EXPECT_FALSE(bild.GetCachedBitmap());
    EXPECT_TRUE(bild.GetBitmap());
    bild.MakeCachedBitmap(target, QRect(0, 0, 10, 10));
    // Freeing the picture takes the cached copy with it, while freeing the copy above left the
    // picture in place.
    bild.FreeBitmap();
    EXPECT_FALSE(bild.GetCachedBitmap());
    EXPECT_FALSE(bild.GetBitmap());
}

TEST_F(BildBitmapTest, DrawThumbnailDrawsAndAppliesTheLimit)
{
    BitmapBild bild;
    store(bild, 73, solid(400, 400, QColor(0, 128, 0)));
    QImage canvas = solid(120, 120, Qt::white);
    {
        QPainter painter(&canvas);
        // No thumbnail was made beforehand, so drawing builds it. Afterwards the record is passed
        // once to the document's limit on held thumbnails.
        bild.DrawThumbnail(painter, QRectF(10, 10, 100, 100));
    }
    EXPECT_TRUE(isColour(canvas.pixel(60, 60), QColor(0, 128, 0)));
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(m_dokument.limits, (std::vector<CBild*> { &bild }));
}

namespace {
// Stands in for a filter with an unmistakable effect: red (255, 0, 0) becomes (0, 255, 255), which
// no real sharpening would give. Radius and depth are ignored.
QImage invertingUnsharpMask(const QImage& source, float, float)
{
    QImage inverted = source.convertToFormat(QImage::Format_ARGB32);
    inverted.invertPixels();
    return inverted;
}
// A null picture is how a filter reports failure; the drawing must then show the unsharpened
// picture.
QImage failingUnsharpMask(const QImage&, float, float)
{
    return {};
}
} // namespace

TEST_F(BildBitmapTest, DrawSharpenedUsesTheInstalledFilterOnlyWithBothFactors)
{
    BitmapBild bild;
    QImage picture = solid(40, 20, QColor(255, 0, 0));
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    store(bild, 74, picture, "png");
    const QBrush grey(QColor(50, 50, 50));
    struct Case
    {
        UnsharpMaskFunction filter;
        float radius, depth;
        QRgb left;
    };
    // Only the first case may show the inverted colour. A zero radius, a zero depth, a failing
    // filter and no filter all have to end in the plain red.
    const Case cases[] = {
        { &invertingUnsharpMask, 1.0f, 1.0f, qRgb(0, 255, 255) },
        { &invertingUnsharpMask, 0.0f, 1.0f, qRgb(255, 0, 0) },
        { &invertingUnsharpMask, 1.0f, 0.0f, qRgb(255, 0, 0) },
        { &failingUnsharpMask, 1.0f, 1.0f, qRgb(255, 0, 0) },
        { nullptr, 1.0f, 1.0f, qRgb(255, 0, 0) },
    };
    for (const Case& c : cases) {
        unsharpMask(c.filter);
        QImage canvas = solid(60, 40, Qt::white);
        {
            QPainter painter(&canvas);
            bild.DrawSharpened(painter, QRect(10, 10, 40, 20), QRect(0, 0, 60, 30), c.radius, c.depth, &grey);
        }
        // One point for each area: (15, 20) lies in the left half of the picture, (5, 5) in the
        // brushed area beside it, and (5, 35) below that area, where the canvas stays white.
        EXPECT_EQ(canvas.pixel(15, 20), c.left) << c.radius << " " << c.depth;
        EXPECT_EQ(canvas.pixel(5, 5), qRgb(50, 50, 50));
        EXPECT_EQ(canvas.pixel(5, 35), qRgb(255, 255, 255));
    }
    EXPECT_TRUE(bild.GetBitmap()) << "the picture stays held";

    // The part: the right half of the picture fills the whole target.
    unsharpMask(&invertingUnsharpMask);
    for (float radius : { 0.0f, 2.0f }) {
        QImage canvas = solid(30, 30, Qt::white);
        {
            QPainter painter(&canvas);
            bild.DrawSharpenedPart(painter, QRect(20, 0, 20, 20), QRect(5, 5, 20, 20), radius, 1.0f, &grey);
        }
        // The part is the blue half, so the filter turns it to yellow (255, 255, 0), and radius 0
        // leaves it blue. Red or cyan would mean that the wrong half was drawn.
        const QRgb expected = radius > 0 ? qRgb(255, 255, 0) : qRgb(0, 0, 255);
        EXPECT_EQ(canvas.pixel(6, 6), expected) << radius;
        EXPECT_EQ(canvas.pixel(24, 24), expected) << radius;
        EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
    }
}

// With the program's unsharp mask installed, a sharpened drawing shows the filter's values: the
// dark side of a black/white edge drops to 0 and the light side rises to 255 (they clamp), the grey
// columns beside them overshoot as the plain loops say; a section drawn alone shows the same
// values as the whole picture.
TEST_F(BildBitmapTest, DrawSharpenedShowsTheFiltersValues)
{
    BitmapBild bild;
    QImage picture = solid(24, 16, QColor(40, 40, 40));
    for (int y = 0; y < 16; ++y) {
        for (int x = 12; x < 24; ++x)
            picture.setPixel(x, y, qRgb(220, 220, 220));
    }
    // Two single dots away from the edge add detail in both directions; the edge alone varies only
    // from left to right.
    picture.setPixel(3, 3, qRgb(0, 0, 0));
    picture.setPixel(18, 9, qRgb(255, 255, 255));
    store(bild, 76, picture, "png");
    unsharpMask(&imaging::UnsharpMask);
    // The reference gets a kernel of the same radius, 1.0, as the drawing below; changing one
    // without the other breaks the comparison.
    QGaussFilter kernel;
    ASSERT_TRUE(kernel.MakeKernel(1.0f));
    const QImage expected = gaussreferenz::unsharp(picture, kernel.Kernel(), 1.0f);
    // Column 11 is the last dark one before the edge. Without this check the test could pass with
    // a reference that sharpens nothing.
    EXPECT_NE(expected.pixel(11, 8), picture.pixel(11, 8)) << "the edge is sharpened";

    QImage canvas = solid(34, 26, Qt::white);
    {
        QPainter painter(&canvas);
        // The target has the picture's own 24 x 16 size, so no scaling blurs the values and each
        // pixel can be compared exactly, shifted by 5. No background rectangle or brush is given.
        bild.DrawSharpened(painter, QRect(5, 5, 24, 16), QRect(), 1.0f, 1.0f, nullptr);
    }
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(canvas.pixel(x + 5, y + 5), expected.pixel(x, y)) << x << "," << y;
    }

    // Columns 8 to 15 contain the edge between 11 and 12, so the section shows sharpened values
    // and not just flat grey.
    const QRect part(8, 4, 8, 8);
    QImage partCanvas = solid(8, 8, Qt::white);
    {
        QPainter painter(&partCanvas);
        bild.DrawSharpenedPart(painter, part, QRect(0, 0, 8, 8), 1.0f, 1.0f, nullptr);
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(partCanvas.pixel(x, y), expected.pixel(x + 8, y + 4)) << x << "," << y;
    }
}

TEST_F(BildBitmapTest, MakeHBitmapAndTheClipboard)
{
    BitmapBild bild;
    QImage picture = solid(8, 6, QColor(10, 20, 30), QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    store(bild, 75, picture, "png");

    const QImage screen = bild.MakeHBitmap();
    ASSERT_EQ(screen.size(), QSize(8, 6));
    EXPECT_FALSE(screen.hasAlphaChannel());
    EXPECT_EQ(screen.pixel(0, 0), qRgb(0, 0, 0)) << "transparent becomes black";
    EXPECT_EQ(screen.pixel(4, 3), qRgb(10, 20, 30));
    // The picture is loaded only for the conversion and not kept; CopyToClipboard below therefore
    // starts without one and loads it again.
    EXPECT_FALSE(bild.GetBitmap());

    ASSERT_TRUE(bild.CopyToClipboard());
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(8, 6));
    // The top byte is masked off because only the colour has to survive the clipboard, not the
    // alpha value.
    EXPECT_EQ(copied.pixel(4, 3) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    EXPECT_TRUE(m_boxes.boxes.empty());

    BitmapBild missing;
    // Each test gets a new fixture, so key 76 has no path here although another test stores a
    // picture under it.
    missing.m_nKey = 76;
    EXPECT_TRUE(missing.MakeHBitmap().isNull());
    EXPECT_FALSE(missing.CopyToClipboard());
    EXPECT_TRUE(m_boxes.boxes.empty()) << "no picture is not a clipboard problem";
}
