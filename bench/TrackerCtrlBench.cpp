// The crop control's paint over a picture of 24 megapixels (6000 x 4000, shown 1:1) in a
// 1200 x 800 control, painted through the widget's own paint path (QWidget::render) into a target
// of the control's size, against QPainter::drawImage of the same 1200 x 800 section of the picture
// into the same target (the reference, in the same run). Goals: a paint after a scroll, which
// renders the section afresh, costs at most 1.2 times the reference; a cached repaint at most 0.2.
//
// "scroll/ours" moves the horizontal scroll position by one pixel before every paint, so each
// paint renders once; "cached/ours" paints the unchanged view (the rendering is only copied);
// "drag/ours" is one step of moving the crop rectangle over an unchanged view: the tracker moves
// by one pixel and the control paints what the move left to paint. Every "/reference" draws the
// section with QPainter::drawImage, its source moved like the scroll of "scroll/ours".
// After the timed runs each side's target is compared with the picture at its last position and
// the render counter with the paints it must have rendered.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "imaging/MyTrackerCtrl.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <functional>
#include <string>

namespace {

constexpr int kBildBreite = 6000;
constexpr int kBildHoehe = 4000;
constexpr int kBreite = 1200;
constexpr int kHoehe = 800;

const QImage& Bild()
{
    static const QImage bild = [] {
        QImage b(kBildBreite, kBildHoehe, QImage::Format_RGB32);
        for (int y = 0; y < kBildHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < kBildBreite; ++x)
                zeile[x] = qRgb(x * 7 & 0xFF, y * 5 & 0xFF, (x ^ y) & 0xFF);
        }
        return b;
    }();
    return bild;
}

QImage& Ziel()
{
    static QImage ziel(kBreite, kHoehe, QImage::Format_RGB32);
    return ziel;
}

// The size dialog's view: the control with its scroll bars, showing the picture 1:1.
struct Aufbau
{
    QWidget dialog;
    CMyTrackerCtrl* ctrl = nullptr;
    QScrollBar* h = nullptr;
    QScrollBar* v = nullptr;

    Aufbau()
    {
        dialog.resize(kBreite + 40, kHoehe + 40);
        auto* statik = new QWidget(&dialog);
        statik->setGeometry(0, 0, kBreite, kHoehe);
        ctrl = CMyTrackerCtrl::Subclass(statik);
        v = new QScrollBar(Qt::Vertical, &dialog);
        h = new QScrollBar(Qt::Horizontal, &dialog);
        h->setRange(0, kBildBreite - kBreite);
        v->setRange(0, kBildHoehe - kHoehe);
        ctrl->SetScrollBars(v, h);
        ctrl->SetBitmap(&Bild(), kBildBreite, kBildHoehe);
        ctrl->SetHScrollPos(1000);
        ctrl->SetVScrollPos(1500);
    }
    /// Paints `region` of the control (all of it when empty) at its place in the target.
    void Malen(const QRegion& region = QRegion())
    {
        ctrl->render(&Ziel(), region.isEmpty() ? QPoint() : region.boundingRect().topLeft(), region, {});
    }
};

// The target shows the picture from (sx, sy) at 1:1, apart from a frame drawn over it.
bool ZeigtBild(int sx, int sy, bool ohneRahmen)
{
    const QImage& z = Ziel();
    const QPoint proben[] = { { 0, 0 }, { kBreite - 1, kHoehe - 1 }, { 600, 400 }, { 17, 791 }, { 1190, 3 } };
    for (const QPoint p : proben) {
        if (!ohneRahmen && p == QPoint(600, 400))
            continue;
        if (z.pixel(p) != Bild().pixel(sx + p.x(), sy + p.y()))
            return false;
    }
    return true;
}

void Referenz(benchmark::State& state)
{
    int sx = 1000;
    for (auto _ : state) {
        sx = sx == 1100 ? 1000 : sx + 1;
        QPainter p(&Ziel());
        p.drawImage(QPoint(0, 0), Bild(), QRect(sx, 1500, kBreite, kHoehe));
    }
    Check(state, ZeigtBild(sx, 1500, true), "the reference drew the wrong section");
}

void Scroll(benchmark::State& state)
{
    Aufbau a;
    a.Malen();
    const int vorher = a.ctrl->RenderCount();
    int sx = 1000;
    long long gemalt = 0;
    for (auto _ : state) {
        sx = sx == 1100 ? 1000 : sx + 1;
        a.ctrl->SetHScrollPos(sx);
        a.Malen();
        ++gemalt;
    }
    CheckEqual(state, a.ctrl->RenderCount() - vorher, gemalt, "renderings after a scroll");
    Check(state, ZeigtBild(sx, 1500, true), "the control painted the wrong section");
}

void Cached(benchmark::State& state)
{
    Aufbau a;
    a.Malen();
    const int vorher = a.ctrl->RenderCount();
    for (auto _ : state)
        a.Malen();
    CheckEqual(state, a.ctrl->RenderCount() - vorher, 0, "renderings of an unchanged view");
    Check(state, ZeigtBild(1000, 1500, true), "the cached repaint shows the wrong section");
}

void Drag(benchmark::State& state)
{
    Aufbau a;
    a.ctrl->SetTrackerRect(CRect(400, 300, 800, 600));
    a.Malen();
    const int vorher = a.ctrl->RenderCount();
    int dx = 0;
    for (auto _ : state) {
        const QRegion vorherBereich = a.ctrl->m_tracker.TrackerRegion();
        dx = dx == 100 ? 0 : dx + 1;
        a.ctrl->m_tracker.m_rect = CRect(400 + dx, 300, 800 + dx, 600);
        a.Malen(vorherBereich | a.ctrl->m_tracker.TrackerRegion());
    }
    CheckEqual(state, a.ctrl->RenderCount() - vorher, 0, "renderings while the rectangle moves");
    Check(state, ZeigtBild(1000, 1500, false), "the drag's repaint shows the wrong section");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bild();
    struct Fall
    {
        const char* name;
        std::function<void(benchmark::State&)> ours;
    };
    const Fall faelle[] = { { "scroll", Scroll }, { "cached", Cached }, { "drag", Drag } };
    for (const Fall& f : faelle) {
        benchmark::RegisterBenchmark((std::string(f.name) + "/ours").c_str(), f.ours)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(f.name) + "/reference").c_str(), Referenz)
            ->Unit(benchmark::kMicrosecond);
    }
    return RunRegisteredBenchmarks(argc, argv);
}
