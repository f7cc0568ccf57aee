// One picture's files as the run's workers make them: sizes for the picture box and for the
// picture's own size, sharpening (the picture JPEG only), the source copy, TIFFs and camera JPEGs
// through the program's loader, and a failure that leaves nothing behind and says why.

#include "export/HtmlBildJob.h"
#include "resources/StringTable.h"
#include "tests/support/MehrfachBilder.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <cerrno>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A 1200 × 900 JPEG with hard edges (sharpening changes them).
QString JobQuelle(TempTree& tmp)
{
    QImage bild(1200, 900, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        for (int x = 0; x < 1200; x += 60)
            p.fillRect(x, 0, 30, 900, QColor(40, 80, 160));
    }
    const QString strPfad = tmp.file(u"quelle.jpg"_s);
    EXPECT_TRUE(bild.save(strPfad, "JPG", 95));
    return strPfad;
}

/// The largest difference of one channel between two pictures of one size (255 for sizes
/// that differ).
int JobAbstand(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int nMax = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            nMax = std::max({ nMax, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    return nMax;
}

HtmlBildAuftrag JobAuftrag(TempTree& tmp, const QString& strQuelle, const QString& strUnter)
{
    HtmlBildAuftrag a;
    a.strQuelle = strQuelle;
    a.strZiel = tmp.mkdir(strUnter) + u'/';
    a.strMini = u"tn0.jpg"_s;
    a.strBild = u"pic0.jpg"_s;
    return a;
}

TEST(HtmlBildJob, GroessenKopieUndScharfzeichnen)
{
    TempTree tmp;
    const QString strQuelle = JobQuelle(tmp);
    struct Fall
    {
        const char* name;
        QSize box;
        bool original;
        QSize bild, mini;
    };
    const Fall faelle[] = {
        { "box", { 800, 800 }, false, { 800, 600 }, { 80, 60 } },
        { "enlarged", { 2000, 1000 }, false, { 1333, 1000 }, { 80, 60 } },
        { "own size", { 1200, 900 }, true, { 1200, 900 }, { 80, 60 } },
        { "own size unknown", { 0, 0 }, true, { 1200, 900 }, { 80, 60 } },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        HtmlBildAuftrag a = JobAuftrag(tmp, strQuelle, u"aus%1"_s.arg(n++));
        a.bildBox = f.box;
        a.bOriginalgroesse = f.original;
        const HtmlBildErgebnis e = HtmlBildMachen(a);
        ASSERT_TRUE(e.bOk);
        EXPECT_EQ(e.bild, f.bild);
        EXPECT_EQ(e.mini, f.mini);
        EXPECT_EQ(QImageReader(a.strZiel + a.strBild).size(), f.bild);
        EXPECT_EQ(QImageReader(a.strZiel + a.strMini).size(), f.mini);
    }

    // Sharpening changes the picture JPEG, not the thumbnail; the copy is the source's bytes.
    HtmlBildAuftrag glatt = JobAuftrag(tmp, strQuelle, u"glatt"_s);
    HtmlBildAuftrag scharf = JobAuftrag(tmp, strQuelle, u"scharf"_s);
    scharf.nScharfzeichnen = 3;
    scharf.strKopie = u"orgpic0.jpg"_s;
    ASSERT_TRUE(HtmlBildMachen(glatt).bOk);
    const HtmlBildErgebnis e = HtmlBildMachen(scharf);
    ASSERT_TRUE(e.bOk);
    // (The sharpened picture is decoded whole, the other one shrunk by the decoder: the
    // thumbnails differ only by that.)
    EXPECT_GT(JobAbstand(QImage(glatt.strZiel + u"pic0.jpg"_s), QImage(scharf.strZiel + u"pic0.jpg"_s)), 40);
    EXPECT_LE(JobAbstand(QImage(glatt.strZiel + u"tn0.jpg"_s), QImage(scharf.strZiel + u"tn0.jpg"_s)), 12);
    EXPECT_EQ(e.nKopieBytes, QFileInfo(strQuelle).size());
    EXPECT_EQ(TempTree::read(scharf.strZiel + u"orgpic0.jpg"_s), TempTree::read(strQuelle));
}

/// A 400 × 300 camera JPEG whose EXIF says Orientation 6 (stored on its side), red in the
/// stored top-left quadrant.
QString JobHochkant(TempTree& tmp)
{
    QImage bild(400, 300, QImage::Format_RGB32);
    bild.fill(QColor(40, 80, 160));
    QPainter(&bild).fillRect(0, 0, 200, 150, Qt::red);
    const QString strPfad = tmp.file(u"hochkant.jpg"_s);
    EXPECT_TRUE(bild.save(strPfad, "JPG", 95));
    EXPECT_EQ(QProcess::execute(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Orientation 6"_s, strPfad }), 0);
    return strPfad;
}

TEST(HtmlBildJob, TiffUndKamerabildDurchDenLader)
{
    TempTree tmp;
    const QString strTiff = tmp.file(u"scan.tif"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(strTiff, { 1200, 900 }, { QColor(200, 120, 40) }));
    const QString strHochkant = JobHochkant(tmp);
    struct Fall
    {
        const char* name;
        QString quelle;
        QSize box;
        bool original;
        int scharf;
        QSize bild, mini;
        QRgb obenLinks; ///< the written picture's top-left pixel, roughly
    };
    // The loader's rule everywhere in the program: the stored pixels, never turned by the tag.
    const Fall faelle[] = {
        { "TIFF in the box", strTiff, { 800, 800 }, false, 0, { 800, 600 }, { 80, 60 }, qRgb(200, 120, 40) },
        { "TIFF own size", strTiff, { 1200, 900 }, true, 0, { 1200, 900 }, { 80, 60 }, qRgb(200, 120, 40) },
        { "TIFF sharpened", strTiff, { 600, 600 }, false, 2, { 600, 450 }, { 80, 60 }, qRgb(200, 120, 40) },
        { "Orientation 6 own size", strHochkant, { 400, 300 }, true, 0, { 400, 300 }, { 80, 60 },
            qRgb(255, 0, 0) },
        { "Orientation 6 in the box", strHochkant, { 200, 200 }, false, 0, { 200, 150 }, { 80, 60 },
            qRgb(255, 0, 0) },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        HtmlBildAuftrag a = JobAuftrag(tmp, f.quelle, u"lader%1"_s.arg(n++));
        a.bildBox = f.box;
        a.bOriginalgroesse = f.original;
        a.nScharfzeichnen = f.scharf;
        const HtmlBildErgebnis e = HtmlBildMachen(a);
        ASSERT_TRUE(e.bOk) << e.strFehler.toStdString();
        EXPECT_TRUE(e.strFehler.isEmpty());
        EXPECT_EQ(e.bild, f.bild);
        EXPECT_EQ(e.mini, f.mini);
        // Written as JPEG at that size (read without turning, as the files carry no tag).
        QImageReader bildLeser(a.strZiel + a.strBild);
        EXPECT_EQ(bildLeser.format(), "jpeg");
        const QImage bild = bildLeser.read();
        ASSERT_EQ(bild.size(), f.bild);
        EXPECT_EQ(QImageReader(a.strZiel + a.strMini).size(), f.mini);
        const QRgb p = bild.pixel(2, 2);
        EXPECT_LE(std::abs(qRed(p) - qRed(f.obenLinks)) + std::abs(qGreen(p) - qGreen(f.obenLinks))
                + std::abs(qBlue(p) - qBlue(f.obenLinks)),
            30)
            << std::hex << p;
    }
}

TEST(HtmlBildJob, FehlerLaesstNichtsZurueckUndNenntDenGrund)
{
    TempTree tmp;
    const QString strQuelle = JobQuelle(tmp);
    // A TIFF cut short after its header, and a JPEG whose header announces 30000 × 30000.
    const QString strTiff = tmp.file(u"kurz.tif"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(strTiff, { 300, 200 }, { Qt::green }));
    QByteArray tiff = TempTree::read(strTiff);
    tiff.truncate(64);
    tmp.write(u"kurz.tif"_s, tiff);
    QByteArray riesig = TempTree::read(strQuelle);
    const qsizetype nSof = riesig.indexOf("\xFF\xC0");
    ASSERT_GT(nSof, 0);
    riesig[nSof + 5] = char(0x75); // height 0x7530
    riesig[nSof + 6] = char(0x30);
    riesig[nSof + 7] = char(0x75); // width 0x7530
    riesig[nSof + 8] = char(0x30);
    const QString strRiesig = tmp.write(u"riesig.jpg"_s, riesig);

    const QString strLesen = StringTable::load(9652);
    struct Fall
    {
        const char* name;
        QString quelle;
        QString blockiert; // a folder holding this name makes its file fail
        QString grund; ///< how the reason starts
        bool worte; ///< the library's or system's words follow in parentheses
    };
    const Fall faelle[] = {
        { "no picture", tmp.write(u"kaputt.jpg"_s, "kein Bild"), u""_s, strLesen, true },
        { "damaged TIFF", strTiff, u""_s, strLesen, true },
        { "missing", tmp.file(u"fehlt.jpg"_s), u""_s, StringTable::load(9651), false },
        { "too large", strRiesig, u""_s, StringTable::format(9653, { 30000, 30000 }), false },
        { "picture JPEG blocked", strQuelle, u"pic0.jpg"_s, u""_s, true },
        { "copy blocked", strQuelle, u"orgpic0.jpg"_s, u""_s, true },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        HtmlBildAuftrag a = JobAuftrag(tmp, f.quelle, u"f%1"_s.arg(n++));
        a.strKopie = u"orgpic0.jpg"_s;
        a.bOriginalgroesse = true;
        a.bildBox = QSize();
        QString strGrund = f.grund;
        if (!f.blockiert.isEmpty()) {
            tmp.mkdir(u"f%1/"_s.arg(n - 1) + f.blockiert);
            strGrund
                = StringTable::format(f.blockiert == a.strBild ? 9654 : 9655, { a.strZiel + f.blockiert });
        }
        const HtmlBildErgebnis e = HtmlBildMachen(a);
        EXPECT_FALSE(e.bOk);
        for (const QString& name : { a.strMini, a.strBild, a.strKopie })
            EXPECT_FALSE(QFileInfo(a.strZiel + name).isFile()) << name.toStdString();
        // A German lead, then the library's words in parentheses.
        EXPECT_TRUE(e.strFehler.startsWith(strGrund)) << e.strFehler.toStdString();
        if (f.worte) {
            EXPECT_TRUE(e.strFehler.startsWith(strGrund + u" ("_s) && e.strFehler.endsWith(u')')
                && e.strFehler.size() > strGrund.size() + 3)
                << e.strFehler.toStdString();
        } else {
            EXPECT_EQ(e.strFehler, strGrund);
        }
    }
    // The system's own words for the copy that cannot replace a folder.
    HtmlBildAuftrag a = JobAuftrag(tmp, strQuelle, u"ordner"_s);
    a.strKopie = u"orgpic0.jpg"_s;
    tmp.mkdir(u"ordner/orgpic0.jpg"_s);
    EXPECT_TRUE(HtmlBildMachen(a).strFehler.endsWith(u" ("_s + qt_error_string(EISDIR) + u')'));

    // The error list's line: the file, then the reason.
    EXPECT_EQ(HtmlBildFehlerZeile(u"/a/b.tif"_s, u"Grund"_s), u"/a/b.tif – Grund"_s);
    EXPECT_EQ(HtmlBildFehlerZeile(u"/a/b.tif"_s, QString()), u"/a/b.tif"_s);
}

} // namespace
