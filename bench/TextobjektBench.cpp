// Text objects as the text-object control paints them: 20 objects with fit mode 1 (the font
// grows and shrinks in 10 % steps to fill each box) over a 24-megapixel JPEG as the first
// object's picture, the whole list drawn 100 times into a 1200 × 800 view. "paint100/ours"
// draws through CRectItem::Draw with the owner's cache, made new for each run of 100 paints (so
// the picture is decoded and every font fitted once within the run); "paint100/reference"
// draws the same texts at their final sizes and the picture already scaled, with plain
// QPainter calls. Goal: ours at most 1.5 times the reference.
// After the timed runs both pictures are compared pixel by pixel, and the cache is checked to
// have decoded once and fitted each object once.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/image/UtilBitmap.h"
#include "imaging/RectItem.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <vector>

namespace {

constexpr int kBreite = 1200;
constexpr int kHoehe = 800;
constexpr int kMalen = 100;

struct Szene
{
    QTemporaryDir ordner;
    QString strBild;
    std::vector<CRectItem> objekte;
};

Szene& Daten()
{
    static Szene szene = [] {
        Szene s;
        s.strBild = s.ordner.filePath(QStringLiteral("hintergrund.jpg"));
        VerlaufsBild(QSize(6000, 4000), 1, { QColor(20, 60, 140), QColor(230, 180, 60), QColor(40, 140, 60) })
            .save(s.strBild, "JPEG", 90);
        const char* texte[] = { "Urlaub 2024", "Sommer", "Am See", "Köln", "Dom", "Rhein", "Brücke",
            "Altstadt", "Markt", "Abend", "Sonnenuntergang", "Grüße", "Familie", "Wanderung", "Gipfel",
            "Hütte", "Wald", "Bach", "Ende", "Zweite\nZeile" };
        for (int i = 0; i < 20; ++i) {
            CRectItem o;
            if (i == 0) {
                o.SetRect(QRect(0, 0, kBreite, kHoehe));
                o.m_strBildDatei = s.strBild;
                o.m_brushBk.Typ = 9;
            } else {
                o.SetRect(
                    QRect(20 + (i % 4) * 290, 20 + (i / 4) * 150, 250 - (i % 3) * 40, 110 - (i % 2) * 30));
                o.m_brushBk = BRUSHDATEN { Argb(0x60000000u), Argb(0x60000000u), 0, 6 };
            }
            o.SetLayout(1.0, kBreite, kHoehe);
            o.m_strText = QString::fromUtf8(texte[i]);
            o.m_brushText = BRUSHDATEN { Argb(0xFFFFFFFFu), Argb(0xFFFFFFFFu), 0, 6 };
            o.m_nAlignment = i % 3;
            s.objekte.push_back(o);
        }
        return s;
    }();
    return szene;
}

QImage& Ziel(int n)
{
    static QImage bilder[2] = { QImage(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied),
        QImage(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied) };
    return bilder[n];
}

int g_nDekodiert = 0, g_nGefittet = 0;

void Ours(benchmark::State& state)
{
    Szene& s = Daten();
    for (auto _ : state) {
        CRectItemCache cache;
        for (int k = 0; k < kMalen; ++k) {
            QImage& ziel = Ziel(0);
            ziel.fill(Qt::black);
            QPainter p(&ziel);
            for (const CRectItem& o : s.objekte)
                o.Draw(p, &cache);
        }
        g_nDekodiert = cache.nDekodiert;
        g_nGefittet = cache.nGefittet;
    }
    CheckEqual(state, Planted("count") ? g_nDekodiert + 1 : g_nDekodiert, 1, "decoded pictures per run");
    CheckEqual(state, g_nGefittet, 20, "fonts fitted per run");
}

void Reference(benchmark::State& state)
{
    Szene& s = Daten();
    // What the paints need, worked out once: the scaled picture and each text's font and box.
    QSize groesse;
    CUtilBitmap::GetBildSize(s.strBild, groesse);
    ScaleToFit(groesse, kBreite, kHoehe);
    const QImage bild = CUtilBitmap::LoadScaledImage(s.strBild, groesse)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    struct Text
    {
        QFont font;
        QRectF box;
        QTextOption option;
        QRect rect;
        const CRectItem* o;
    };
    std::vector<Text> texte;
    for (const CRectItem& o : s.objekte) {
        const CRectItem::Plan plan = o.Planen();
        QTextOption option(Qt::Alignment(o.m_nAlignment == 0 ? Qt::AlignLeft
                                   : o.m_nAlignment == 2     ? Qt::AlignRight
                                                             : Qt::AlignHCenter)
            | Qt::AlignTop);
        option.setWrapMode(QTextOption::NoWrap);
        texte.push_back(
            { CRectItem::QtSchrift(o.m_font, plan.schrift.nHoehe), plan.textBox, option, plan.rect, &o });
    }
    for (auto _ : state) {
        for (int k = 0; k < kMalen; ++k) {
            QImage& ziel = Ziel(1);
            ziel.fill(Qt::black);
            QPainter p(&ziel);
            p.drawImage(QRect(QPoint(0, 0), groesse), bild);
            for (const Text& t : texte) {
                if (t.o->m_brushBk.Typ != 9)
                    p.fillRect(t.rect, t.o->m_brushBk.Farbe1.toQColor());
                p.setFont(t.font);
                p.setPen(QPen(QBrush(Qt::white), 0));
                p.drawText(t.box, t.o->m_strText, t.option);
            }
        }
    }
    // Both sides paint the same picture.
    const QImage& a = Ziel(0);
    const QImage& b = Ziel(1);
    long long anders = 0;
    for (int y = 0; y < kHoehe; ++y)
        for (int x = 0; x < kBreite; ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            anders += std::abs(qRed(pa) - qRed(pb)) > 2 || std::abs(qGreen(pa) - qGreen(pb)) > 2
                || std::abs(qBlue(pa) - qBlue(pb)) > 2;
        }
    CheckAtMost(state, double(anders), double(kBreite) * kHoehe / 1000, "pixels that differ from ours");
}

} // namespace

BENCHMARK(Ours)->Name("paint100/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Reference)->Name("paint100/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
