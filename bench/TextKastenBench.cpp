// The batch conversion's caption box on a 1920 x 1080 picture: CBatchText::TextInBildKopieren
// (measure, place, draw the box, copy the picture with the box) against the same work done with
// plain QPainter calls: a new picture, the source drawn in, a box of the same size filled with a
// linear gradient, the text and a border drawn onto it. Goal: ours costs at most 1.5 times the
// reference. Both results are checked for the box at the bottom right.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/BatchText.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace {

const QImage& Quelle()
{
    static const QImage bild = [] {
        QImage b(1920, 1080, QImage::Format_ARGB32);
        b.fill(qRgb(40, 90, 140));
        return b;
    }();
    return bild;
}

BatchTextParameter Parameter()
{
    BatchTextParameter p;
    p.nTextStelle = 1;
    p.strBildtext = QStringLiteral("Urlaub 2024 am Meer");
    p.nRandBreite = 2;
    return p;
}

bool BoxUntenRechts(const QImage& bild)
{
    return !bild.isNull() && bild.pixel(1917, 1077) != Quelle().pixel(1917, 1077)
        && bild.pixel(5, 5) == Quelle().pixel(5, 5);
}

void Ours(benchmark::State& state)
{
    CBatchText text;
    text.SetParameter(Parameter());
    const BildTextDaten daten;
    QImage ergebnis;
    for (auto _ : state) {
        QString warnung;
        ergebnis = text.TextInBildKopieren(Quelle(), daten, warnung);
        benchmark::DoNotOptimize(ergebnis.constBits());
    }
    Check(state, BoxUntenRechts(ergebnis.convertToFormat(QImage::Format_ARGB32)), "our box is missing");
}

void Reference(benchmark::State& state)
{
    const BatchTextParameter p = Parameter();
    const QFont font = CTextKasten::Schrift(p.font);
    QImage ergebnis;
    for (auto _ : state) {
        QImage messung(1, 1, QImage::Format_ARGB32_Premultiplied);
        const QSizeF g
            = QFontMetricsF(font, &messung).boundingRect(QRectF(), Qt::AlignHCenter, p.strBildtext).size();
        const QSize box(int(g.width() + 21.0), int(g.height() + 1.0));
        QImage kasten(box, QImage::Format_ARGB32_Premultiplied);
        kasten.fill(Qt::transparent);
        {
            QPainter k(&kasten);
            k.setRenderHint(QPainter::Antialiasing);
            k.setRenderHint(QPainter::TextAntialiasing);
            QLinearGradient verlauf(0, 0, box.width(), box.height());
            verlauf.setColorAt(0, QColor(255, 255, 255, 128));
            verlauf.setColorAt(1, QColor(128, 128, 128, 128));
            k.fillRect(QRect(QPoint(0, 0), box), verlauf);
            k.setFont(font);
            k.setPen(QColor(0, 64, 0));
            k.drawText(
                QRectF(0, 0, box.width(), box.height()), Qt::AlignHCenter | Qt::AlignTop, p.strBildtext);
            k.setPen(QPen(Qt::black, 2));
            k.drawRect(QRectF(0.5, 0.5, box.width() - 1, box.height() - 1));
        }
        ergebnis = QImage(Quelle().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter b(&ergebnis);
        b.setCompositionMode(QPainter::CompositionMode_Source);
        b.drawImage(0, 0, Quelle());
        b.setCompositionMode(QPainter::CompositionMode_SourceOver);
        b.drawImage(1920 - box.width(), 1080 - box.height(), kasten);
        b.end();
        benchmark::DoNotOptimize(ergebnis.constBits());
    }
    Check(state, BoxUntenRechts(ergebnis.convertToFormat(QImage::Format_ARGB32)),
        "the reference box is missing");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("textkasten_1920/ours", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("textkasten_1920/reference", Reference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
