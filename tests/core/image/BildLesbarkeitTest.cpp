#include "core/image/BildLesbarkeit.h"

#include "core/image/BildEncoder.h"

#include "tests/support/ImageBytes.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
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
    BildLesbarkeit::Grund grund;
    const char* bibliothek = ""; ///< whose words the text is ("" for the check's own)
};

using G = BildLesbarkeit::Grund;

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
    if (fall.grund == G::Lesbar)
        EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler);
    else
        EXPECT_FALSE(fehler.isEmpty());
    // The reason and whose words the text is, for the German line of the error list.
    const BildLesbarkeit::Ergebnis ergebnis = BildLesbarkeit::untersuchen(pfad);
    EXPECT_EQ(int(ergebnis.grund), int(fall.grund)) << qPrintable(ergebnis.text);
    EXPECT_EQ(ergebnis.bibliothek, QString::fromLatin1(fall.bibliothek)) << qPrintable(ergebnis.text);
    EXPECT_EQ(ergebnis.text, fehler);
    EXPECT_TRUE(ergebnis.anzeige.isNull()) << "no display copy unless one is asked";
}

INSTANTIATE_TEST_SUITE_P(Faelle, BildLesbarkeitTest,
    ::testing::Values(Fall { "JpegGanz", "a.jpg", [] { return Jpeg(); }, G::Lesbar },
        // The camera's upper-case name and a JPEG named as something else are read by content.
        Fall { "JpegGrossGeschrieben", "A.JPG", [] { return Jpeg(); }, G::Lesbar },
        Fall { "JpegAbgeschnitten", "b.jpg",
            [] {
                const QByteArray j = Jpeg();
                return j.left(j.size() * 2 / 3);
            },
            G::Beschaedigt, "libjpeg" },
        Fall { "JpegOhneEnde", "c.jpg",
            [] {
                const QByteArray j = Jpeg();
                return j.left(j.size() - 2);
            },
            G::Beschaedigt, "libjpeg" },
        Fall { "JpegGekippt", "d.jpg",
            [] {
                QByteArray j = Jpeg();
                const qsizetype start = ScanStart(j) + 200;
                for (qsizetype i = start; i < start + 400; ++i)
                    j[i] = char(~uchar(j.at(i)));
                return j;
            },
            G::Beschaedigt, "libjpeg" },
        Fall { "JpegNurKopf", "e.jpg", [] { return Jpeg().left(ScanStart(Jpeg())); }, G::Beschaedigt,
            "libjpeg" },
        Fall { "PngGanz", "f.png", [] { return EncodeImage(Foto(64, 48), "png", -1); }, G::Lesbar },
        Fall { "PngLeer", "g.png", [] { return QByteArray(); }, G::DateiLeer },
        Fall { "PngAbgeschnitten", "h.png",
            [] {
                const QByteArray p = EncodeImage(Foto(64, 48), "png", -1);
                return p.left(p.size() / 2);
            },
            G::Beschaedigt, "Qt" },
        Fall { "GifGanz", "i.gif", [] { return Kodiert(CBildEncoder::TYP_GIF); }, G::Lesbar },
        Fall { "GifAbgeschnitten", "i2.gif",
            [] {
                const QByteArray g = Kodiert(CBildEncoder::TYP_GIF);
                return g.left(g.size() / 3);
            },
            G::Beschaedigt, "giflib" },
        Fall { "TiffGanz", "j.tif", [] { return Kodiert(CBildEncoder::TYP_TIFF); }, G::Lesbar },
        Fall { "TiffAbgeschnitten", "k.tif",
            [] {
                const QByteArray tif = Kodiert(CBildEncoder::TYP_TIFF);
                return tif.left(tif.size() / 2);
            },
            G::Beschaedigt },
        Fall { "KeinBild", "l.jpg", [] { return QByteArray("Das ist Text, kein Bild.\n"); },
            G::UnbekanntesFormat, "Qt" }),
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

// The copy for the database test's display comes from the check's own decode: fitted into the
// asked size as Qt's reader would fit it, turned as the file's EXIF orientation says (written by
// the exiv2 tool), in the picture's colours. Qt's reader with its own orientation handling is
// the reference.
TEST(BildLesbarkeit, TheDisplayCopyIsFittedTurnedAndTrueToThePicture)
{
    TempTree tmp;
    const auto zweifarbig = [](int w, int h) {
        QImage bild(w, h, QImage::Format_RGB32);
        bild.fill(Qt::blue);
        QPainter(&bild).fillRect(QRect(0, 0, w / 2, h / 2), Qt::red);
        QPainter(&bild).fillRect(QRect(0, h / 2, w / 2, h - h / 2), Qt::yellow);
        return bild;
    };
    struct Anzeige
    {
        const char* datei;
        QByteArray bytes;
        int nOrientierung; ///< EXIF orientation written by exiv2, 0 for none
    };
    const Anzeige faelle[] = {
        { "gross.jpg", EncodeImage(zweifarbig(1600, 1200), "jpeg", 95), 0 },
        { "hoch.jpg", EncodeImage(zweifarbig(900, 1600), "jpeg", 95), 0 },
        { "gedreht.jpg", EncodeImage(zweifarbig(1600, 1200), "jpeg", 95), 6 },
        { "gespiegelt.jpg", EncodeImage(zweifarbig(640, 480), "jpeg", 95), 2 },
        { "grau.jpg",
            EncodeImage(zweifarbig(640, 480).convertToFormat(QImage::Format_Grayscale8), "jpeg", 95), 0 },
        { "klein.jpg", EncodeImage(zweifarbig(40, 30), "jpeg", 95), 0 },
        { "bild.png", EncodeImage(zweifarbig(640, 480), "png", -1), 0 },
    };
    const QSize bereich(200, 150);
    for (const Anzeige& f : faelle) {
        const QString pfad = tmp.write(QString::fromLatin1(f.datei), f.bytes);
        if (f.nOrientierung != 0) {
            QProcess exiv2;
            exiv2.start(
                u"exiv2"_s, { u"-M"_s + u"set Exif.Image.Orientation %1"_s.arg(f.nOrientierung), pfad });
            ASSERT_TRUE(exiv2.waitForFinished(10000)) << f.datei;
            ASSERT_EQ(exiv2.exitCode(), 0) << f.datei << exiv2.readAllStandardError().constData();
        }
        QImageReader leser(pfad);
        leser.setAutoTransform(true);
        const QImage voll = leser.read();
        ASSERT_FALSE(voll.isNull()) << f.datei;
        const QImage referenz = voll.scaled(bereich, Qt::KeepAspectRatio, Qt::SmoothTransformation);

        const BildLesbarkeit::Ergebnis e = BildLesbarkeit::untersuchen(pfad, bereich);
        EXPECT_TRUE(e.isLesbar()) << f.datei << qPrintable(e.text);
        ASSERT_EQ(e.anzeige.size(), referenz.size()) << f.datei;
        for (const QPointF anteil :
            { QPointF(0.25, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.25), QPointF(0.75, 0.75) }) {
            const QPoint punkt(int(anteil.x() * referenz.width()), int(anteil.y() * referenz.height()));
            const QColor ist = e.anzeige.pixelColor(punkt);
            const QColor soll = referenz.pixelColor(punkt);
            EXPECT_LT(std::abs(ist.red() - soll.red()) + std::abs(ist.green() - soll.green())
                    + std::abs(ist.blue() - soll.blue()),
                60)
                << f.datei << " at " << punkt.x() << "," << punkt.y() << ": " << qPrintable(ist.name())
                << " for " << qPrintable(soll.name());
        }
    }
    // A picture that does not read has no copy.
    const QByteArray j = Jpeg();
    const QString kaputt = tmp.write(u"kaputt.jpg"_s, j.left(j.size() / 2));
    EXPECT_TRUE(BildLesbarkeit::untersuchen(kaputt, bereich).anzeige.isNull());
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
