// Splitting icon libraries: 100 generated 16-bit libraries of 40 icons each (a 32-pixel 8-bit and
// a 16-pixel 4-bit image per icon), split into large and small BMP files by the dialog's run,
// against running wrestool -x -t 14 over each library and icotool -x over each group it wrote
// (the same libraries, one folder per library). Goal: ours <= 0.5 of the reference.
//
//   icon_bibliotheken_100x40/ours        CDlgIconLibrary::ZerlegeBibliotheken over the folder
//   icon_bibliotheken_100x40/reference   wrestool and icotool as child processes
//
// After the timed runs each side's output is counted: 100 x 40 large and 100 x 40 small files
// (ours), 100 x 40 x 2 PNG files (the reference).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "imaging/DlgIconLibrary.h"
#include "tests/imaging/IconLibraryFixture.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace {

/// Runs `programm` and waits; its messages (wrestool names every NE resource whose length is
/// counted in whole alignment units) are dropped.
void ibLauf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(programm, argumente);
    p.waitForFinished(-1);
}

constexpr int kBibliotheken = 100;
constexpr int kIcons = 40;

QTemporaryDir& ibOrdner()
{
    static QTemporaryDir ordner;
    return ordner;
}

QString ibQuelle()
{
    return ibOrdner().filePath(QStringLiteral("icl"));
}

void ibSchreiben()
{
    QDir().mkpath(ibQuelle());
    for (int b = 0; b < kBibliotheken; ++b) {
        QList<IconFixture::Gruppe> gruppen;
        for (int i = 0; i < kIcons; ++i)
            gruppen.append({ { 32, 8, b * kIcons + i }, { 16, 4, b + i } });
        QFile f(ibQuelle() + QStringLiteral("/Lib%1.icl").arg(b, 3, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write(IconFixture::NeBibliothek(gruppen));
    }
}

int ibZaehle(const QString& ordner, const QString& muster)
{
    int n = 0;
    QDirIterator it(ordner, { muster }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

void splitOurs(benchmark::State& state)
{
    const QString ziel = ibOrdner().filePath(QStringLiteral("ours"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(ziel).removeRecursively();
        state.ResumeTiming();
        CDlgIconLibrary dlg;
        dlg.m_strQuelle = ibQuelle();
        dlg.m_strZiel = ziel;
        dlg.m_bSubverzICL = false;
        dlg.m_bSubverzICO = true;
        dlg.m_bGross = true;
        dlg.m_bKlein = true;
        dlg.ZerlegeBibliotheken();
    }
    Check(state, ibZaehle(ziel, QStringLiteral("*_large.bmp")) == kBibliotheken * kIcons, "every large icon");
    Check(state, ibZaehle(ziel, QStringLiteral("*_small.bmp")) == kBibliotheken * kIcons, "every small icon");
}

void splitReference(benchmark::State& state)
{
    const QString ziel = ibOrdner().filePath(QStringLiteral("reference"));
    const QStringList bibliotheken = QDir(ibQuelle()).entryList({ QStringLiteral("*.icl") }, QDir::Files);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(ziel).removeRecursively();
        state.ResumeTiming();
        for (const QString& name : bibliotheken) {
            const QString ordner = ziel + u'/' + QFileInfo(name).completeBaseName();
            QDir().mkpath(ordner);
            ibLauf(QStringLiteral("wrestool"),
                { QStringLiteral("-x"), QStringLiteral("-t"), QStringLiteral("14"), QStringLiteral("-o"),
                    ordner, ibQuelle() + u'/' + name });
            QStringList icos = QDir(ordner).entryList({ QStringLiteral("*.ico") }, QDir::Files);
            for (QString& ico : icos)
                ico = ordner + u'/' + ico;
            ibLauf(QStringLiteral("icotool"),
                QStringList { QStringLiteral("-x"), QStringLiteral("-o"), ordner } + icos);
        }
    }
    Check(state, ibZaehle(ziel, QStringLiteral("*.png")) == kBibliotheken * kIcons * 2,
        "every image of every group");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ibSchreiben();
    benchmark::RegisterBenchmark("icon_bibliotheken_100x40/ours", splitOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("icon_bibliotheken_100x40/reference", splitReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    return RunRegisteredBenchmarks(argc, argv);
}
