// The text-object control over a picture of 24 megapixels (6000 x 4000) with 20 text objects, in a
// 1200 x 800 control at 1 : 1, painted through the widget's own paint path (QWidget::render) into
// a target of the control's size.
//
// "drag/ours" moves the selected object by one pixel and repaints what the move invalidated (the
// object's frame before and after), as one step of a mouse drag; "drag/reference" draws the same 1200 x 800
// section of the picture with QPainter::drawImage and the 20 texts with plain QPainter::drawText calls in a
// fixed font. Goal: at most 1.5 times the reference. "render/ours" is RenderItems, the picture at full size
// with every object drawn; "render/reference" copies the picture and draws the 20 texts plainly at full size.
// Goal: at most 1.3 times the reference. After the timed runs the targets are probed: the picture where no
// object lies, the objects' backgrounds where they lie.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "imaging/MyBildCtrl.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <functional>
#include <string>

namespace {

constexpr int kBildBreite = 6000;
constexpr int kBildHoehe = 4000;
constexpr int kBreite = 1200;
constexpr int kHoehe = 800;
constexpr int kObjekte = 20;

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
    static QImage ziel(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied);
    return ziel;
}

/// Where object i lies on the shown picture: a grid of 5 x 4 boxes over the visible part.
QRect ObjektRect(int i)
{
    return QRect(40 + (i % 5) * 230, 40 + (i / 5) * 190, 200, 120);
}

struct Aufbau
{
    QWidget dialog;
    CMyBildCtrl* ctrl = nullptr;

    Aufbau()
    {
        dialog.resize(kBreite + 40, kHoehe + 40);
        auto* statik = new QWidget(&dialog);
        statik->setGeometry(0, 0, kBreite, kHoehe);
        ctrl = CMyBildCtrl::Subclass(statik);
        ctrl->SetBild(&Bild());
        ctrl->SetZoom(2, 1.0);
        for (int i = 0; i < kObjekte; ++i) {
            const QString name = QStringLiteral("Text_%1").arg(i + 1);
            ctrl->AddNew(name);
            ctrl->GetSelected()->SetRect(ObjektRect(i));
            ctrl->SetText(name, QStringLiteral("Bildtext %1").arg(i + 1));
            BRUSHDATEN bk;
            bk.Farbe1 = Argb(0xFF2040A0u);
            bk.Typ = 6;
            ctrl->SetBrush(name, CMyBildCtrl::PINSEL_BK, bk);
            ctrl->SetFitMode(name, 0);
        }
    }
    /// Paints `region` of the control (all of it when empty) at its place in the target.
    void Malen(const QRegion& region = QRegion())
    {
        ctrl->render(&Ziel(), region.isEmpty() ? QPoint() : region.boundingRect().topLeft(), region, {});
    }
    /// What the selected object's frame covers: what a move of it makes the control repaint.
    QRegion Bereich() const
    {
        CRectTracker t;
        t.m_rect = ctrl->TrackerRect(*ctrl->GetSelected());
        t.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;
        return QRegion(t.GetTrueRect().toQRect().adjusted(-1, -1, 1, 1));
    }
};

void PlainTexte(QPainter& p, QPoint versatz)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < kObjekte; ++i) {
        const QRect r = ObjektRect(i).translated(versatz);
        p.fillRect(r, QColor(0x20, 0x40, 0xA0));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Bildtext %1").arg(i + 1));
    }
}

void DragReferenz(benchmark::State& state)
{
    for (auto _ : state) {
        QPainter p(&Ziel());
        p.drawImage(QPoint(0, 0), Bild(), QRect(0, 0, kBreite, kHoehe));
        PlainTexte(p, QPoint());
    }
    Check(state, Ziel().pixel(1199, 799) == Bild().pixel(1199, 799), "the reference drew the wrong section");
}

void Drag(benchmark::State& state)
{
    Aufbau a;
    a.ctrl->SelectByName(QStringLiteral("Text_7"));
    a.Malen();
    int dx = 0;
    for (auto _ : state) {
        dx = dx == 50 ? -50 : dx + 1;
        const QRegion vorher = a.Bereich();
        a.ctrl->MoveResize(QString(), dx > 0 ? 1 : -1, 0, 0, 0);
        a.Malen(vorher | a.Bereich());
    }
    Check(state, Ziel().pixel(1199, 799) == Bild().pixel(1199, 799), "the control painted the wrong section");
    const QRect r = a.ctrl->Find(QStringLiteral("Text_1"))->GetRect();
    Check(state, Ziel().pixel(r.left() + 2, r.top() + 2) == 0xFF2040A0u, "an object is missing");
}

void RenderReferenz(benchmark::State& state)
{
    QImage ergebnis;
    for (auto _ : state) {
        ergebnis = Bild().copy();
        QPainter p(&ergebnis);
        PlainTexte(p, QPoint());
    }
    Check(state, ergebnis.pixel(5000, 3000) == Bild().pixel(5000, 3000), "the reference lost the picture");
}

void Render(benchmark::State& state)
{
    Aufbau a;
    QImage ergebnis;
    for (auto _ : state)
        ergebnis = a.ctrl->RenderItems();
    Check(state, ergebnis.size() == Bild().size(), "the rendering has the wrong size");
    Check(state, ergebnis.pixel(5000, 3000) == Bild().pixel(5000, 3000), "the rendering lost the picture");
    Check(state, ergebnis.pixel(42, 42) == 0xFF2040A0u, "an object is missing");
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
        std::function<void(benchmark::State&)> ours, referenz;
    };
    const Fall faelle[] = { { "drag", Drag, DragReferenz }, { "render", Render, RenderReferenz } };
    for (const Fall& f : faelle) {
        benchmark::RegisterBenchmark((std::string(f.name) + "/ours").c_str(), f.ours)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(f.name) + "/reference").c_str(), f.referenz)
            ->Unit(benchmark::kMillisecond);
    }
    return RunRegisteredBenchmarks(argc, argv);
}
