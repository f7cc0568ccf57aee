// Opening the colour dialog (156) on a 24-megapixel JPEG (6000 x 4000) until both panes are
// painted, against decoding that file with QImageReader alone. Goal: at most 1.3 times the decode.
//
// ours:      the dialog made, given the picture and started as exec starts it (the picture
//            loaded, the copy of the default settings computed, both panes showing their part),
//            shown offscreen so each pane paints, then closed (the source's bitmap freed).
// reference: QImageReader(file).read() of the same file.
//
// After the timed runs the panes are checked: each shows a picture and paints its section of it.
// The picture is made once in a temporary folder: a gradient with a deterministic texture, so
// the JPEG carries detail like a photo.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBFarben.h"
#include "imaging/MyBBBild.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {

constexpr int kBBBreite = 6000;
constexpr int kBBHoehe = 4000;

const QString& bbDatei()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage bild(kBBBreite, kBBHoehe, QImage::Format_RGB32);
        {
            QPainter painter(&bild);
            QLinearGradient verlauf(0, 0, kBBBreite, kBBHoehe);
            verlauf.setColorAt(0, QColor(30, 60, 140));
            verlauf.setColorAt(0.5, QColor(220, 180, 60));
            verlauf.setColorAt(1, QColor(40, 120, 50));
            painter.fillRect(bild.rect(), verlauf);
        }
        quint32 seed = 12345;
        for (int y = 0; y < kBBHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < kBBBreite; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int rauschen = int(seed >> 28) - 8;
                const QRgb p = zeile[x];
                zeile[x] = qRgb(qBound(0, qRed(p) + rauschen, 255), qBound(0, qGreen(p) + rauschen, 255),
                    qBound(0, qBlue(p) + rauschen, 255));
            }
        }
        const QString datei = dir.filePath(QStringLiteral("bild24mp.jpg"));
        bild.save(datei, "JPEG", 90);
        return datei;
    }();
    return path;
}

/// What a pane showed when the dialog closed.
struct PaneStand
{
    bool bBild = false;
    QSize groesse;
};

/// Opens the dialog on `bild` until both panes are painted, notes what they show, closes it.
std::pair<PaneStand, PaneStand> dialogOeffnen(CBildArray& liste, CBild& bild)
{
    class Dialog : public CDlgBBFarben
    {
    public:
        using CDlgBBFarben::CDlgBBFarben;
        void Starten() { OnInitDialog(); }
    };
    Dialog dlg(&liste, ImagingDienste {});
    dlg.SetBild(&bild);
    dlg.show();
    dlg.Starten(); // the panes repaint at once as they are given their parts
    std::pair<PaneStand, PaneStand> stand;
    stand.first
        = { dlg.OriginalCtrl()->GetBild() != nullptr, dlg.OriginalCtrl()->GetSection().toQRect().size() };
    stand.second = { dlg.KopieCtrl()->GetBild() != nullptr, dlg.KopieCtrl()->GetSection().toQRect().size() };
    dlg.reject();
    return stand;
}

void oeffnenOurs(benchmark::State& state)
{
    CBildArray liste;
    auto* pBild = new CBild;
    pBild->SetText(bbDatei(), CBild::TEXT_DATEINAME);
    pBild->SetBildSize(kBBBreite, kBBHoehe);
    liste.Add(pBild);
    std::pair<PaneStand, PaneStand> stand;
    for (auto _ : state)
        stand = dialogOeffnen(liste, *pBild);
    const bool ok = stand.first.bBild && stand.second.bBild && !stand.first.groesse.isEmpty()
        && stand.first.groesse == stand.second.groesse;
    Check(state, ok, "both panes show a section of the picture");
    Check(state, pBild->GetBitmap() == nullptr, "closing frees the picture");
}

void oeffnenReference(benchmark::State& state)
{
    QSize groesse;
    for (auto _ : state) {
        QImageReader leser(bbDatei());
        const QImage bild = leser.read();
        groesse = bild.size();
        benchmark::DoNotOptimize(bild.constBits());
    }
    Check(state, groesse == QSize(kBBBreite, kBBHoehe), "the reference decodes the whole picture");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bbDatei();
    benchmark::RegisterBenchmark("farben_oeffnen_24mp/ours", oeffnenOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("farben_oeffnen_24mp/reference", oeffnenReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
