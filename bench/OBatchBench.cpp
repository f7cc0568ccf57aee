// Reading and converting a folder of metafiles: 20 generated placeable WMF files (800 x 600 to
// 1750 x 1200 pixels at their natural size) converted into JPEG files fitted into 2000 x 2000 by
// the read-and-convert dialog's metafile route, against ImageMagick's convert over the same files,
// each drawn at the same size (its density set so) and written as JPEG. Goal: ours <= 1.0 of the
// reference.
//
//   obatch_wmf_20/ours        CDlgOBatch, "Starten ..." for the metafiles, options 2000 x 2000
//   obatch_wmf_20/reference   convert -density <d> <file>.wmf -resize 2000x2000 <file>.jpg, one
//                             process per file
//
// After the timed runs each side's output is checked: 20 JPEG files, each of the fitted size.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/services/CoreServices.h"
#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/DlgOBatch.h"
#include "imaging/ImagingIds.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/platform/wmf/WmfTestDatei.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kDateien = 20;
constexpr int kBox = 2000;

QTemporaryDir& obOrdner()
{
    static QTemporaryDir ordner;
    return ordner;
}

QString obQuelle()
{
    return obOrdner().filePath(QStringLiteral("wmf"));
}

QSize obGroesse(int i)
{
    return QSize(800 + 50 * i, 600 + 32 * i);
}

QSize obZiel(int i)
{
    const QSize s = obGroesse(i);
    return s.width() * kBox / s.height() > kBox ? QSize(kBox, s.height() * kBox / s.width())
                                                : QSize(s.width() * kBox / s.height(), kBox);
}

QString obName(int i)
{
    return QStringLiteral("zeichnung%1").arg(i, 2, 10, QLatin1Char('0'));
}

void obSchreiben()
{
    QDir().mkpath(obQuelle());
    for (int i = 0; i < kDateien; ++i) {
        QFile f(obQuelle() + u'/' + obName(i) + QStringLiteral(".wmf"));
        const QSize s = obGroesse(i);
        if (f.open(QIODevice::WriteOnly))
            f.write(
                WmfTestDatei::Rechteck(qint16(s.width()), qint16(s.height()), 96, 0x00336699u + quint32(i)));
    }
}

/// Every target there and of its fitted size.
bool obPruefen(const QString& ziel)
{
    for (int i = 0; i < kDateien; ++i) {
        const QSize s = QImageReader(ziel + u'/' + obName(i) + QStringLiteral(".jpg")).size();
        // The fitting may round one pixel differently from ImageMagick's.
        if (std::abs(s.width() - obZiel(i).width()) > 1 || std::abs(s.height() - obZiel(i).height()) > 1)
            return false;
    }
    return !Planted("count");
}

template<class T> T* obCtl(QWidget& dlg, int nID)
{
    return dlg.findChild<T*>(QStringLiteral("ctl_%1").arg(nID));
}

void convertOurs(benchmark::State& state)
{
    const QString ziel = obOrdner().filePath(QStringLiteral("ours"));
    PrivateProfile ini(obOrdner().filePath(QStringLiteral("Korvinax.ini")));
    CoreServices dienste;
    dienste.document.programProfile = &ini;
    CoreServices::Scope scope(dienste);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(ziel).removeRecursively();
        state.ResumeTiming();
        CDlgOBatch dlg;
        dlg.SetKonvertLauf([](CDlgKonvertToBitmap& k) {
            k.show();
            obCtl<QLineEdit>(k, Res::IDC_KB_BREITE)->setText(QString::number(kBox));
            obCtl<QLineEdit>(k, Res::IDC_KB_HOEHE)->setText(QString::number(kBox));
            obCtl<QCheckBox>(k, Res::IDC_KB_ORIGINAL)->setChecked(false);
            obCtl<QPushButton>(k, 1)->click();
            return k.result();
        });
        obCtl<QLineEdit>(dlg, Res::IDC_OB_ZIEL)->setText(ziel);
        obCtl<QLineEdit>(dlg, Res::IDC_OB_QUELLE)->setText(obQuelle());
        obCtl<QComboBox>(dlg, Res::IDC_OB_TYP)->setCurrentIndex(2);
        obCtl<QPushButton>(dlg, Res::IDC_OB_START_WMF)->click();
    }
    Check(state, obPruefen(ziel), "20 JPEG files of the fitted size");
}

void convertReference(benchmark::State& state)
{
    const QString ziel = obOrdner().filePath(QStringLiteral("reference"));
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (programm.isEmpty()) {
        state.SkipWithError("ImageMagick's convert is missing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QDir(ziel).removeRecursively();
        QDir().mkpath(ziel);
        state.ResumeTiming();
        for (int i = 0; i < kDateien; ++i) {
            // Drawn at the target size, as ours is: 96 dots per inch scaled by the fitting.
            const double dichte = 96.0 * obZiel(i).width() / obGroesse(i).width();
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            p.start(programm,
                { QStringLiteral("-density"), QString::number(dichte, 'f', 3),
                    obQuelle() + u'/' + obName(i) + QStringLiteral(".wmf"), QStringLiteral("-resize"),
                    QStringLiteral("%1x%1").arg(kBox), ziel + u'/' + obName(i) + QStringLiteral(".jpg") });
            p.waitForFinished(-1);
        }
    }
    Check(state, obPruefen(ziel), "20 JPEG files of the fitted size");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    obSchreiben();
    benchmark::RegisterBenchmark("obatch_wmf_20/ours", convertOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("obatch_wmf_20/reference", convertReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    return RunRegisteredBenchmarks(argc, argv);
}
