// One picture's files as the run's workers make them: sizes for the picture box and for the
// picture's own size, sharpening (the picture JPEG only), the source copy, and a failure that
// leaves nothing behind.

#include "export/HtmlBildJob.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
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

TEST(HtmlBildJob, FehlerLaesstNichtsZurueck)
{
    TempTree tmp;
    const QString strQuelle = JobQuelle(tmp);
    struct Fall
    {
        const char* name;
        QString quelle;
        QString blockiert; // a folder holding this name makes its file fail
    };
    const Fall faelle[] = {
        { "no picture", tmp.write(u"kaputt.jpg"_s, "kein Bild"), u""_s },
        { "missing", tmp.file(u"fehlt.jpg"_s), u""_s },
        { "picture JPEG blocked", strQuelle, u"pic0.jpg"_s },
        { "copy blocked", strQuelle, u"orgpic0.jpg"_s },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        HtmlBildAuftrag a = JobAuftrag(tmp, f.quelle, u"f%1"_s.arg(n++));
        a.strKopie = u"orgpic0.jpg"_s;
        if (!f.blockiert.isEmpty())
            tmp.mkdir(u"f%1/"_s.arg(n - 1) + f.blockiert);
        EXPECT_FALSE(HtmlBildMachen(a).bOk);
        for (const QString& name : { a.strMini, a.strBild, a.strKopie })
            EXPECT_FALSE(QFileInfo(a.strZiel + name).isFile()) << name.toStdString();
    }
}

} // namespace
