// The icon-library reader on generated NE and PE libraries: counts and pixels against wrestool and
// icotool (alpha included), the choice of the entry per size, scaling, and damaged libraries (cut
// at every byte, header fields set to 0, 0xFFFF and past the end) read without harm.

#include "core/image/IconBibliothek.h"
#include "tests/imaging/IconLibraryFixture.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString lauf(const QString& programm, const QStringList& argumente, const QString& ordner = {})
{
    QProcess p;
    if (!ordner.isEmpty())
        p.setWorkingDirectory(ordner);
    p.start(programm, argumente);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool schreibe(const QString& pfad, const QByteArray& daten)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

/// Pixels equal, alpha included; fully transparent pixels compare by alpha only.
void erwarteGleich(const QImage& a, const QImage& b, const std::string& wo)
{
    ASSERT_EQ(a.size(), b.size()) << wo;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            ASSERT_EQ(p, q) << wo << " at " << i << "," << j;
        }
}

void alsSeed(const QString& name, const QByteArray& bytes)
{
    // Written only when different, so a run leaves the clone as it was.
    const QString ordner = testpaths::sourceDir() + u"/fuzz/corpus/iconbibliothek"_s;
    QDir().mkpath(ordner);
    QFile datei(ordner + u'/' + name);
    if (datei.open(QIODevice::ReadOnly) && datei.readAll() == bytes)
        return;
    datei.close();
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        datei.write(bytes);
}

struct Art
{
    const char* name;
    QByteArray (*bauen)(const QList<IconFixture::Gruppe>&);
    CIconBibliothek::Format format;
};
QByteArray ne(const QList<IconFixture::Gruppe>& g)
{
    return IconFixture::NeBibliothek(g);
}
QByteArray pe(const QList<IconFixture::Gruppe>& g)
{
    return IconFixture::PeBibliothek(g);
}
const Art kArten[]
    = { { "NE", &ne, CIconBibliothek::Format::NE }, { "PE", &pe, CIconBibliothek::Format::PE } };

} // namespace

TEST(IconBibliothek, CountsAndPixelsMatchWrestoolAndIcotool)
{
    if (QStandardPaths::findExecutable(u"wrestool"_s).isEmpty()
        || QStandardPaths::findExecutable(u"icotool"_s).isEmpty())
        GTEST_SKIP() << "icoutils missing";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QList<IconFixture::Gruppe> gruppen = IconFixture::VergleichsGruppen();
    for (const Art& art : kArten) {
        SCOPED_TRACE(art.name);
        const QString ordner = tmp.filePath(QString::fromLatin1(art.name));
        QDir().mkpath(ordner);
        const QString pfad = ordner + u"/lib.icl"_s;
        ASSERT_TRUE(schreibe(pfad, art.bauen(gruppen)));
        CIconBibliothek bib;
        ASSERT_TRUE(bib.Laden(pfad));
        EXPECT_EQ(bib.Art(), art.format);
        // wrestool lists one line per group icon.
        const QStringList liste
            = lauf(u"wrestool"_s, { u"-l"_s, u"-t"_s, u"14"_s, pfad }).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(bib.Anzahl(), liste.size()) << liste.join(u'\n').toStdString();
        ASSERT_EQ(bib.Anzahl(), gruppen.size());
        for (int i = 0; i < bib.Anzahl(); ++i) {
            const QString ico = u"%1/g%2.ico"_s.arg(ordner).arg(i);
            lauf(u"wrestool"_s,
                { u"-x"_s, u"-t"_s, u"14"_s, u"-n"_s, QString::number(i + 1), u"-o"_s, ico, pfad });
            ASSERT_TRUE(QFile::exists(ico)) << i;
            for (int nKante : { 32, 16 }) {
                const QString png = u"%1/g%2_%3.png"_s.arg(ordner).arg(i).arg(nKante);
                lauf(u"icotool"_s, { u"-x"_s, u"-w"_s, QString::number(nKante), u"-o"_s, png, ico });
                const QImage erwartet(png);
                ASSERT_FALSE(erwartet.isNull()) << i << " " << nKante;
                erwarteGleich(bib.Symbol(i, nKante), erwartet,
                    "group " + std::to_string(i) + " size " + std::to_string(nKante));
            }
        }
    }
}

TEST(IconBibliothek, ChoosesTheClosestSizeThenTheDeepestColourAndScalesOthers)
{
    using IconFixture::Gruppe;
    const QList<Gruppe> gruppen = {
        { { 256, 0, 1 }, { 32, 4, 2 } }, // a PNG 256 entry and a 32-pixel DIB: the DIB is large
        { { 48, 32, 3 } }, // only 48 pixels: scaled down to 32 and 16
        { { 32, 4, 4 }, { 32, 32, 5 }, { 32, 8, 6 }, { 16, 1, 7 } }, // the deepest 32 wins
    };
    for (const Art& art : kArten) {
        SCOPED_TRACE(art.name);
        const QByteArray bytes = art.bauen(gruppen);
        CIconBibliothek bib;
        ASSERT_TRUE(bib.Lesen(bytes));
        ASSERT_EQ(bib.Anzahl(), 3);
        EXPECT_EQ(bib.Waehle(0, 32), 1);
        EXPECT_EQ(bib.Waehle(0, 16), 1);
        EXPECT_EQ(bib.Waehle(2, 32), 1);
        EXPECT_EQ(bib.Waehle(2, 16), 3);
        for (int i = 0; i < 3; ++i)
            for (int nKante : { 32, 16 }) {
                const QImage symbol = bib.Symbol(i, nKante);
                EXPECT_EQ(symbol.size(), QSize(nKante, nKante)) << i;
            }
        // The 32-bit entry keeps its alpha exactly.
        const QImage gross = bib.Symbol(2, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(qAlpha(gross.pixel(x, y)), qAlpha(IconFixture::Farbe(x, y, 5, true)))
                    << x << "," << y;
        // The PNG 256 entry is still readable at its own size.
        const QImage png = bib.Symbol(0, 256);
        EXPECT_EQ(png.size(), QSize(256, 256));
    }
}

TEST(IconBibliothek, DamagedLibrariesNeverReadOutsideOrFail)
{
    using IconFixture::Gruppe;
    const QList<Gruppe> gruppen = { { { 32, 8, 1 }, { 16, 4, 2 } }, { { 32, 32, 3 } } };
    for (const Art& art : kArten) {
        SCOPED_TRACE(art.name);
        const QByteArray ganz = art.bauen(gruppen);
        alsSeed(QString::fromLatin1(art.name).toLower() + u"_zwei_gruppen.icl"_s, ganz);
        // Cut at every byte: never more icons than the whole file has, no crash, no read outside.
        for (qsizetype n = 0; n < ganz.size(); ++n) {
            CIconBibliothek bib;
            bib.Lesen(ganz.left(n));
            ASSERT_LE(bib.Anzahl(), 2) << n;
            for (int i = 0; i < bib.Anzahl(); ++i)
                for (int nKante : { 32, 16 }) {
                    const QImage s = bib.Symbol(i, nKante);
                    ASSERT_TRUE(s.isNull() || s.size() == QSize(nKante, nKante)) << n;
                }
        }
        // Every 16-bit field of the headers and tables set to 0, 0xFFFF and past the end.
        const qsizetype nKopf = qMin<qsizetype>(ganz.size() - 1, 0x400);
        for (qsizetype p = 0; p + 1 < nKopf; p += 2)
            for (quint32 wert : { 0u, 0xFFFFu, quint32(ganz.size() & 0xFFFF) + 1 }) {
                QByteArray kaputt = ganz;
                IconFixture::setzeU16(kaputt, p, wert);
                CIconBibliothek bib;
                bib.Lesen(kaputt);
                ASSERT_LE(bib.Anzahl(), 0xFFFF);
                for (int i = 0; i < qMin(bib.Anzahl(), 4); ++i)
                    for (int nKante : { 32, 16 }) {
                        const QImage s = bib.Symbol(i, nKante);
                        ASSERT_TRUE(s.isNull() || s.size() == QSize(nKante, nKante)) << p;
                    }
            }
    }
}

TEST(IconBibliothek, HostileHeadersAreRefused)
{
    using IconFixture::Gruppe;
    const QList<Gruppe> gruppen = { { { 32, 32, 1 } } };
    // NE: the shift count 31 and a resource count of 65535.
    {
        QByteArray b = IconFixture::NeBibliothek(gruppen);
        const qsizetype nTabelle = 0x40 + 0x40;
        QByteArray shift = b;
        IconFixture::setzeU16(shift, nTabelle, 31);
        CIconBibliothek bib;
        bib.Lesen(shift);
        EXPECT_EQ(bib.Anzahl(), 0);
        QByteArray anzahl = b;
        IconFixture::setzeU16(anzahl, nTabelle + 4, 0xFFFF);
        bib.Lesen(anzahl);
        EXPECT_LE(bib.Anzahl(), 1);
    }
    // A DIB header claiming 30000 x 30000 pixels: that icon is refused, its library still counts.
    for (const Art& art : kArten) {
        SCOPED_TRACE(art.name);
        QByteArray b = art.bauen(gruppen);
        const QByteArray kopf = IconFixture::BildDaten({ 32, 32, 1 }).left(12);
        const qsizetype p = b.indexOf(kopf);
        ASSERT_GT(p, 0);
        IconFixture::setzeU32(b, p + 4, 30000);
        IconFixture::setzeU32(b, p + 8, 60000);
        CIconBibliothek bib;
        ASSERT_TRUE(bib.Lesen(b));
        EXPECT_EQ(bib.Anzahl(), 1);
        EXPECT_TRUE(bib.Symbol(0, 32).isNull());
    }
    // PE: a resource directory pointing at itself is read to its three levels only.
    {
        QByteArray b = IconFixture::PeBibliothek(gruppen);
        // The root's first entry (type 3) points back at the root.
        IconFixture::setzeU32(b, 0x200 + 20, 0x80000000u);
        CIconBibliothek bib;
        ASSERT_TRUE(bib.Lesen(b));
        EXPECT_EQ(bib.Anzahl(), 1);
        EXPECT_TRUE(bib.Symbol(0, 32).isNull());
    }
    // A group entry's bit count and planes at their largest count as the deepest colour.
    CIconBibliothek::Eintrag riesig;
    riesig.nBits = 0xFFFF;
    riesig.nPlanes = 0xFFFF;
    EXPECT_EQ(riesig.Tiefe(), 64);
    // A file that is no module at all.
    CIconBibliothek bib;
    EXPECT_FALSE(bib.Lesen(QByteArray("MZ just text, no header")));
    EXPECT_FALSE(bib.Lesen(QByteArray()));
    EXPECT_EQ(bib.Anzahl(), 0);
}
