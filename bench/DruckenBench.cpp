// Printing: planning thumbnail sheets and drawing one sheet.
//
// druck_plan_100000/ours: CDrucken's job start on an A4 device of 600 dpi over 100,000 shown
//     pictures with the default caption (file name and picture size): the print list, every
//     caption built for the longest line, the character-limit and font search.
// druck_plan_100000/reference: the same two caption texts per picture built with QString::arg
//     in a plain loop, keeping the longest line.
// druck_sheet_48x24mp/ours: one sheet of 48 pictures of 24 megapixels (6000 x 4000 JPEG) into
//     a 600-dpi PDF, each picture decoded at its cell's device size.
// druck_sheet_48x24mp/reference: one `vipsthumbnail` process over the same files to the cell's
//     device size (one core on both sides: the sheet is drawn on the GUI thread).
//
// Wall time on both sides. After the timed runs the plan must hold 2084 pages of 48 with a
// caption font, the sheet's PDF one page, and vipsthumbnail's files the cell's size.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/Drucken.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPlanBilder = 100000;
const int kBogenBilder = BildAnzahl("KORVINAX_BENCH_DRUCK_BILDER", 48);

QString PlanDatei(int i)
{
    return u"/fotos/Urlaub 2024/IMG_%1.JPG"_s.arg(i, 5, 10, QLatin1Char('0'));
}

void FuelleListe(CBildArray& liste, const QStringList& dateien, QSize groesse)
{
    for (const QString& strDatei : dateien) {
        auto* pBild = new CBild(CBild::Fuellen::AusDatensatz);
        pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
        pBild->SetBildSize(groesse.width(), groesse.height());
        liste.Add(pBild);
    }
}

QImage A4Geraet(int nDpi)
{
    QImage bild(int(210 * nDpi / 25.4), int(297 * nDpi / 25.4), QImage::Format_Mono);
    bild.setDotsPerMeterX(int(nDpi / 0.0254 + 0.5));
    bild.setDotsPerMeterY(int(nDpi / 0.0254 + 0.5));
    return bild;
}

void plan_ours(benchmark::State& state)
{
    QStringList dateien;
    for (int i = 0; i < kPlanBilder; ++i)
        dateien << PlanDatei(i);
    CBildArray liste;
    FuelleListe(liste, dateien, QSize(6000, 4000));
    QTemporaryDir dir;
    PrivateProfile ini(dir.filePath(u"Korvinax.ini"_s));
    QImage geraet = A4Geraet(600);
    CDrucken drucken;
    CDrucken::Dokument dokument;
    dokument.pListe = &liste;
    dokument.strDBName = u"Urlaub"_s;
    drucken.SetDokument(dokument);
    int nSeiten = 0;
    for (auto _ : state) {
        nSeiten = drucken.OnBeginPrinting(geraet, ini, false);
        benchmark::DoNotOptimize(nSeiten);
    }
    const CDrucken::Plan& p = drucken.GetPlan();
    CheckEqual(state, nSeiten, (kPlanBilder + 47) / 48, "pages")
        && CheckEqual(state, p.nProSeite, 48, "per page")
        && Check(state, p.nEmMm > 0 && p.nZeichenLimit == 13, "no caption font or a wrong limit");
    drucken.OnEndPrinting();
}
BENCHMARK(plan_ours)->Name("druck_plan_100000/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void plan_reference(benchmark::State& state)
{
    QStringList dateien;
    for (int i = 0; i < kPlanBilder; ++i)
        dateien << PlanDatei(i);
    qsizetype nLaengste = 0;
    for (auto _ : state) {
        nLaengste = 0;
        for (const QString& strDatei : std::as_const(dateien)) {
            const QString strName = strDatei.mid(strDatei.lastIndexOf(u'/') + 1);
            const QString strGroesse = u"%1 * %2"_s.arg(6000).arg(4000);
            nLaengste = std::max({ nLaengste, strName.left(80).size(), strGroesse.left(80).size() });
        }
        benchmark::DoNotOptimize(nLaengste);
    }
    CheckEqual(state, nLaengste, 13, "longest line");
}
BENCHMARK(plan_reference)->Name("druck_plan_100000/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

struct DruckStapel
{
    QTemporaryDir dir;
    QStringList dateien;
    bool ok = true;

    DruckStapel()
    {
        for (int i = 0; i < kBogenBilder; ++i)
            dateien.append(dir.filePath(u"foto%1.jpg"_s.arg(i, 2, 10, QLatin1Char('0'))));
        ok = dir.isValid() && SchreibeJpegStapel(dateien, [](int i) {
            return VerlaufsBild(QSize(6000, 4000), i,
                { QColor::fromHsv((i * 37) % 360, 160, 150),
                    QColor::fromHsv((i * 37 + 150) % 360, 180, 90) });
        });
    }
};

DruckStapel& stapel()
{
    static DruckStapel gemacht;
    return gemacht;
}

/// The cell's picture box at 600 dpi, as the sheet plans it with the default settings and no
/// caption text (file names of 9 characters stay below the smallest limit).
int ZellBoxBreite()
{
    return CDrucken::MmZuEinheiten(160.0 / 6, 600) - 2 * CDrucken::MmZuEinheiten(1, 600);
}

void sheet_ours(benchmark::State& state)
{
    if (!stapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    CBildArray liste;
    FuelleListe(liste, stapel().dateien, QSize(6000, 4000));
    QTemporaryDir aus;
    PrivateProfile ini(aus.filePath(u"Korvinax.ini"_s));
    CDrucken drucken;
    CDrucken::Dokument dokument;
    dokument.pListe = &liste;
    drucken.SetDokument(dokument);
    const QString strPdf = aus.filePath(u"bogen.pdf"_s);
    QString strFehler;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(600);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strPdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        strFehler = drucken.Drucken(printer, ini, false);
        if (!strFehler.isEmpty())
            break;
    }
    if (!Check(state, strFehler.isEmpty(), "the PDF could not be written"))
        return;
    QProcess info;
    info.start(u"pdfinfo"_s, { strPdf });
    info.waitForFinished();
    const QString strInfo = QString::fromUtf8(info.readAllStandardOutput());
    Check(state, strInfo.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), "the sheet is not one page");
}
BENCHMARK(sheet_ours)->Name("druck_sheet_48x24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void sheet_reference(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(u"vipsthumbnail"_s);
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail not found (package libvips-tools)");
        return;
    }
    if (!stapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    const int nBreite = ZellBoxBreite();
    bool failed = false;
    for (auto _ : state) {
        QProcess prozess;
        prozess.setStandardOutputFile(QProcess::nullDevice());
        prozess.setStandardErrorFile(QProcess::nullDevice());
        QStringList argumente { u"-s"_s, QString::number(nBreite), u"-o"_s, aus.filePath(u"%s.jpg"_s) };
        argumente += stapel().dateien;
        prozess.start(program, argumente);
        if (!prozess.waitForFinished(600000) || prozess.exitStatus() != QProcess::NormalExit
            || prozess.exitCode() != 0) {
            failed = true;
            break;
        }
    }
    if (!Check(state, !failed, "vipsthumbnail failed"))
        return;
    const QStringList fertig = QDir(aus.path()).entryList({ u"*.jpg"_s }, QDir::Files);
    bool ok = fertig.size() == kBogenBilder;
    for (const QString& name : fertig)
        ok = ok && QImageReader(aus.filePath(name)).size().width() == nBreite;
    Check(state, ok, "a file of vipsthumbnail is missing or has the wrong size");
}
BENCHMARK(sheet_reference)
    ->Name("druck_sheet_48x24mp/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
