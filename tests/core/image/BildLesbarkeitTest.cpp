#include "core/image/BildLesbarkeit.h"

#include "core/image/BildEncoder.h"

#include "tests/support/ImageBytes.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A photo-like picture: gradients and shapes, so the JPEG has a long entropy-coded scan.
QImage Foto(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) * 7) & 0xFF));
    QPainter p(&bild);
    p.setBrush(Qt::red);
    p.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
    return bild;
}

QByteArray Jpeg()
{
    return EncodeImage(Foto(320, 240), "jpeg", 90);
}

// A GIF or TIFF as the program writes them (Qt writes neither here).
QByteArray Kodiert(int nTyp)
{
    QByteArray bytes;
    EXPECT_EQ(CBildEncoder::Encode(Foto(64, 48), nTyp, {}, bytes), CBildEncoder::Status::Ok);
    return bytes;
}

// Offset of the first byte after the start-of-scan header: the entropy-coded data.
qsizetype ScanStart(const QByteArray& jpeg)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const int laenge = (uchar(jpeg.at(sos + 2)) << 8) | uchar(jpeg.at(sos + 3));
    return sos + 2 + laenge;
}

struct Fall
{
    const char* name;
    const char* datei;
    std::function<QByteArray()> bytes;
    bool bLesbar;
};

class BildLesbarkeitTest : public ::testing::TestWithParam<Fall>
{
protected:
    TempTree m_tmp;
};

TEST_P(BildLesbarkeitTest, DecodesTheWholeFileAndNamesTheDecodersComplaint)
{
    const Fall& fall = GetParam();
    const QString pfad = m_tmp.write(QString::fromLatin1(fall.datei), fall.bytes());
    const QString fehler = BildLesbarkeit::Pruefen(pfad);
    if (fall.bLesbar)
        EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler);
    else
        EXPECT_FALSE(fehler.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faelle, BildLesbarkeitTest,
    ::testing::Values(Fall { "JpegGanz", "a.jpg", [] { return Jpeg(); }, true },
        // The camera's upper-case name and a JPEG named as something else are read by content.
        Fall { "JpegGrossGeschrieben", "A.JPG", [] { return Jpeg(); }, true },
        Fall { "JpegAbgeschnitten", "b.jpg",
            [] {
                const QByteArray j = Jpeg();
                return j.left(j.size() * 2 / 3);
            },
            false },
        Fall { "JpegOhneEnde", "c.jpg",
            [] {
                const QByteArray j = Jpeg();
                return j.left(j.size() - 2);
            },
            false },
        Fall { "JpegGekippt", "d.jpg",
            [] {
                QByteArray j = Jpeg();
                const qsizetype start = ScanStart(j) + 200;
                for (qsizetype i = start; i < start + 400; ++i)
                    j[i] = char(~uchar(j.at(i)));
                return j;
            },
            false },
        Fall { "JpegNurKopf", "e.jpg", [] { return Jpeg().left(ScanStart(Jpeg())); }, false },
        Fall { "PngGanz", "f.png", [] { return EncodeImage(Foto(64, 48), "png", -1); }, true },
        Fall { "PngLeer", "g.png", [] { return QByteArray(); }, false },
        Fall { "PngAbgeschnitten", "h.png",
            [] {
                const QByteArray p = EncodeImage(Foto(64, 48), "png", -1);
                return p.left(p.size() / 2);
            },
            false },
        Fall { "GifGanz", "i.gif", [] { return Kodiert(CBildEncoder::TYP_GIF); }, true },
        Fall { "GifAbgeschnitten", "i2.gif",
            [] {
                const QByteArray g = Kodiert(CBildEncoder::TYP_GIF);
                return g.left(g.size() / 3);
            },
            false },
        Fall { "TiffGanz", "j.tif", [] { return Kodiert(CBildEncoder::TYP_TIFF); }, true },
        Fall { "TiffAbgeschnitten", "k.tif",
            [] {
                const QByteArray tif = Kodiert(CBildEncoder::TYP_TIFF);
                return tif.left(tif.size() / 2);
            },
            false },
        Fall { "KeinBild", "l.jpg", [] { return QByteArray("Das ist Text, kein Bild.\n"); }, false }),
    [](const ::testing::TestParamInfo<Fall>& p) { return std::string(p.param.name); });

// Why the check decodes JPEG itself: Qt's reader returns a grey-filled picture for a truncated
// photo, so "an image came back" would pass it.
TEST(BildLesbarkeit, ATruncatedJpegThatQtsReaderAcceptsFailsWithLibjpegsText)
{
    TempTree tmp;
    const QByteArray j = Jpeg();
    const QString pfad = tmp.write(u"kurz.jpg"_s, j.left(j.size() / 2));
    EXPECT_FALSE(QImage(pfad).isNull());
    EXPECT_EQ(BildLesbarkeit::Pruefen(pfad), u"Premature end of JPEG file"_s);
}

TEST(BildLesbarkeit, MissingAndUnreadableFilesFail)
{
    TempTree tmp;
    EXPECT_FALSE(BildLesbarkeit::Pruefen(tmp.file(u"fehlt.jpg"_s)).isEmpty());
    EXPECT_FALSE(BildLesbarkeit::Pruefen(tmp.mkdir(u"ordner.jpg"_s)).isEmpty());
    // A read-only photo is read as well as any other.
    const QString nurLesen = tmp.write(u"nurlesen.jpg"_s, Jpeg());
    ASSERT_EQ(::chmod(QFile::encodeName(nurLesen).constData(), 0444), 0);
    EXPECT_TRUE(BildLesbarkeit::Pruefen(nurLesen).isEmpty());
}

} // namespace
