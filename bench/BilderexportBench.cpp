// "Export in ein Verzeichnis ..." at the sizes users hand on, in one run against the tools a user
// would take instead:
//
// bilderexport_kopie_1000/ours: 1,000 camera JPEGs (2 megapixels each) exported with
//     "wie Originaldatei" through the dialog's run (each file copied beside its target, then
//     renamed), against
// bilderexport_kopie_1000/reference: one `cp` of the same files into an empty folder.
//
// bilderexport_jpeg_50x24mp/ours: 50 pictures of 24 megapixels re-encoded to JPEG at quality 90
//     with their properties, against
// bilderexport_jpeg_50x24mp/reference: `mogrify -quality 90 -path <out>` over the same files.
//
// Wall time on both sides (the references run in child processes). The targets are emptied
// between runs outside the timing; afterwards every file must be there, the copies equal to
// their sources and the re-encoded files JPEGs of the full size.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "export/DlgBilderexport.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kKopien = BildAnzahl("KORVINAX_BENCH_BILDEREXPORT_KOPIEN", 1000);
const int kGrosse = BildAnzahl("KORVINAX_BENCH_BILDEREXPORT_BILDER", 50);

struct BxStapel
{
    QTemporaryDir dir;
    QStringList dateien;
    bool ok = true;

    BxStapel(const QString& strName, int nAnzahl, QSize groesse)
    {
        for (int i = 0; i < nAnzahl; ++i)
            dateien.append(dir.filePath(strName + QStringLiteral("%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        ok = dir.isValid() && SchreibeJpegStapel(dateien, [groesse](int i) {
            return VerlaufsBild(groesse, i,
                { QColor::fromHsv((i * 37) % 360, 160, 150),
                    QColor::fromHsv((i * 37 + 150) % 360, 180, 90) });
        });
    }
};

BxStapel& kopierStapel()
{
    static BxStapel gemacht(QStringLiteral("dsc"), kKopien, QSize(1632, 1224));
    return gemacht;
}

BxStapel& grosserStapel()
{
    static BxStapel gemacht(QStringLiteral("foto"), kGrosse, QSize(6000, 4000));
    return gemacht;
}

void BxLeeren(const QString& strOrdner)
{
    QDir(strOrdner).removeRecursively();
    QDir().mkpath(strOrdner);
}

/// Runs the dialog's export of `stapel` into `strZiel` with format `nFormat`, each run into an
/// emptied folder; the number of files in the folder afterwards.
void BxOurs(benchmark::State& state, BxStapel& stapel, int nFormat, int nQualitaet)
{
    if (!stapel.ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    PrivateProfile ini(aus.filePath(QStringLiteral("Korvinax.ini")));
    ini.WriteInt(QStringLiteral("Bilderexport"), QStringLiteral("Quality"), nQualitaet);
    CoreServices dienste = CoreServices::current();
    dienste.document.programProfile = &ini;
    CoreServices::Scope scope(dienste);
    CBildArray liste;
    for (const QString& strDatei : std::as_const(stapel.dateien)) {
        auto* pBild = new CBild;
        pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
        liste.Add(pBild);
    }
    const QString strZiel = aus.filePath(QStringLiteral("ziel"));
    CDlgBilderexport dlg(&liste);
    dlg.OnInitDialog();
    dlg.ZielEdit()->setText(strZiel);
    dlg.FormatCombo()->setCurrentIndex(nFormat);
    dlg.UpdateBeispiel(); // takes the fields' values, as leaving a field does
    bool bOk = true;
    for (auto _ : state) {
        state.PauseTiming();
        BxLeeren(strZiel);
        state.ResumeTiming();
        bOk = dlg.Exportieren() && bOk;
    }
    const QStringList namen = QDir(strZiel).entryList(QDir::Files, QDir::Name);
    int nErwartet = int(stapel.dateien.size());
    if (Planted("count"))
        ++nErwartet;
    if (!Check(state, bOk, "the run did not go through")
        || !CheckEqual(state, qint64(namen.size()), nErwartet, "files exported"))
        return;
    for (int i = 0; i < namen.size(); ++i) {
        const QString strDatei = strZiel + QStringLiteral("/pic%1.jpg").arg(i);
        const bool bGut = nFormat == CDlgBilderexport::WIE_ORIGINAL
            ? QFile(strDatei).size() == QFile(stapel.dateien[i]).size() &&
                [&] {
                    QFile a(strDatei);
                    QFile b(stapel.dateien[i]);
                    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)
                        && a.readAll() == b.readAll();
                }()
            : QImageReader(strDatei).size() == QImageReader(stapel.dateien[i]).size();
        if (!Check(state, bGut, "an exported file differs from its source"))
            return;
    }
}

/// Runs `programm` with `argumente` into an emptied `strZiel`; then checks the count of files.
void BxReference(benchmark::State& state, BxStapel& stapel, const QString& strProgramm, const char* pszPaket,
    const std::function<QStringList(const QString& strZiel)>& argumente)
{
    const QString program = QStandardPaths::findExecutable(strProgramm);
    if (program.isEmpty()) {
        state.SkipWithError(qPrintable(strProgramm + QStringLiteral(" not found (package ")
            + QString::fromLatin1(pszPaket) + QStringLiteral(")")));
        return;
    }
    if (!stapel.ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    const QString strZiel = aus.filePath(QStringLiteral("ziel"));
    bool bFehler = false;
    for (auto _ : state) {
        state.PauseTiming();
        BxLeeren(strZiel);
        state.ResumeTiming();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, argumente(strZiel));
        if (!p.waitForFinished(1800000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            bFehler = true;
            break;
        }
    }
    if (!Check(state, !bFehler, "the reference failed"))
        return;
    CheckEqual(state, qint64(QDir(strZiel).entryList(QDir::Files).size()), qint64(stapel.dateien.size()),
        "files of the reference");
}

void kopieOurs(benchmark::State& state)
{
    BxOurs(state, kopierStapel(), CDlgBilderexport::WIE_ORIGINAL, 99);
}
BENCHMARK(kopieOurs)->Name("bilderexport_kopie_1000/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void kopieReference(benchmark::State& state)
{
    BxReference(state, kopierStapel(), QStringLiteral("cp"), "coreutils",
        [](const QString& strZiel) { return kopierStapel().dateien + QStringList { strZiel }; });
}
BENCHMARK(kopieReference)
    ->Name("bilderexport_kopie_1000/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void jpegOurs(benchmark::State& state)
{
    BxOurs(state, grosserStapel(), CDlgBilderexport::JPG, 90);
}
BENCHMARK(jpegOurs)->Name("bilderexport_jpeg_50x24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void jpegReference(benchmark::State& state)
{
    BxReference(state, grosserStapel(), QStringLiteral("mogrify"), "imagemagick", [](const QString& strZiel) {
        return QStringList { QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-path"),
            strZiel }
        + grosserStapel().dateien;
    });
}
BENCHMARK(jpegReference)
    ->Name("bilderexport_jpeg_50x24mp/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
