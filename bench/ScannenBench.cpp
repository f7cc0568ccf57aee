// Scanning a feeder into the database: ten pages of SANE's test backend (80 x 100 mm, colour,
// 300 dpi: 945 x 1181 pixels each) read on the scanner's worker, made ready on a second worker
// (the store file's JPEG written beside the store, the thumbnail) and stored as new pictures
// through the bitmap store's batch (records added and committed together, files renamed into the
// store on the GUI thread).
//
// scan_feeder/ours: the batch from "Scannen" to the tenth stored picture, into a fresh database.
// scan_feeder/reference: scanimage --batch --format=jpeg with the same device and options in the
//     same run, each page written as a JPEG file (what scanning into files cannot do without).
//
// Checks after the timed runs: ten pictures stored with their records; ten files of scanimage.
// Counter of ours: ratio_to_reference (ours / reference; the goal is at most 1.3).
//
// The test backend comes from a private SANE configuration (SANE_CONFIG_DIR), so no real bus is
// probed. scanimage is in the package sane-utils.

#include "admin/ScannerBefehle.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FakeKuvoDokument.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kSeiten = 10;

/// The private SANE configuration; made before the library is first loaded.
QTemporaryDir& saneOrdner()
{
    static QTemporaryDir ordner;
    return ordner;
}

double g_referenzSekunden = 0;

void referenz(benchmark::State& state)
{
    double wand = 0;
    int dateien = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ziel;
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        QProcess scanimage;
        scanimage.start(QStringLiteral("scanimage"),
            { QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--source"),
                QStringLiteral("Automatic Document Feeder"), QStringLiteral("--mode"),
                QStringLiteral("Color"), QStringLiteral("--resolution"), QStringLiteral("300"),
                QStringLiteral("--format=jpeg"),
                QStringLiteral("--batch=") + ziel.filePath(QStringLiteral("seite%d.jpg")) });
        const bool ok = scanimage.waitForFinished(120000);
        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        dateien = ok ? int(QDir(ziel.path()).entryList({ QStringLiteral("*.jpg") }, QDir::Files).size()) : -1;
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        g_referenzSekunden = wand / double(state.iterations());
    CheckEqual(state, dateien, kSeiten, "pages written by scanimage");
}

void setzen(CScannerBefehle& scanner, const char* name, const QVariant& wert)
{
    scanner::ScannerHandle& quelle = scanner.Source();
    quelle.setValue(quelle.option(QString::fromLatin1(name)).index, wert);
}

void unsere(benchmark::State& state)
{
    double wand = 0;
    qsizetype gespeichert = 0;
    bool offen = true;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ziel;
        PrivateProfile ini(ziel.filePath(QStringLiteral("Korvinax.ini")));
        CKuvo kuvo;
        CBildArray liste;
        FakeKuvoDokument dokument(kuvo);
        CKuvoDokument bildDokument(kuvo, liste);
        CoreServices dienste;
        dienste.document.programProfile = &ini;
        dienste.document.databaseDocument = &dokument;
        dienste.document.pictureDocument = &bildDokument;
        CoreServices::Scope scope(dienste);
        const QString strPfad = ziel.path() + u'/';
        CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(strPfad, true), 36, QStringLiteral("Scanner"),
            true, QString(), true);
        CKuvoIni::SetDefaultDB(sammlungRegistrieren(QStringLiteral("Scanner"), ziel.path()));
        offen = kuvo.Open();
        CScannerBefehle scanner(kuvo, liste, {}, nullptr);
        offen = offen && scanner.InitTwain() && scanner.OpenSource(QStringLiteral("test:0"));
        if (!offen) {
            state.ResumeTiming();
            break;
        }
        setzen(scanner, "source", QStringLiteral("Automatic Document Feeder"));
        setzen(scanner, "mode", QStringLiteral("Color"));
        setzen(scanner, "resolution", 300.0);
        scanner.Acquire(-1, nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        scanner.TransferImages();
        {
            // The pages arrive through the event loop; it ends with the batch.
            QEventLoop schleife;
            QTimer takt;
            takt.setInterval(2);
            QObject::connect(&takt, &QTimer::timeout, &schleife, [&] {
                if (!scanner.IsTransferring())
                    schleife.quit();
            });
            takt.start();
            schleife.exec();
        }
        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        CBildArray records;
        kuvo.ReadAll(records, 0);
        gespeichert = records.GetSize();
        records.DeleteAll(false);
        liste.DeleteAll(false);
        scanner.CloseSource();
        kuvo.Close();
        state.ResumeTiming();
    }
    if (g_referenzSekunden > 0 && state.iterations() > 0)
        state.counters["ratio_to_reference"] = wand / double(state.iterations()) / g_referenzSekunden;
    if (Planted("count"))
        --gespeichert;
    Check(state, offen, "the database or the scanner could not be opened")
        && CheckEqual(state, gespeichert, kSeiten, "pictures stored");
}

// The reference runs first, so ours can print its ratio to it.
BENCHMARK(referenz)->Name("scan_feeder/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(unsere)->Name("scan_feeder/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QFile dll(saneOrdner().filePath(QStringLiteral("dll.conf")));
    QFile test(saneOrdner().filePath(QStringLiteral("test.conf")));
    if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") != 5 || !test.open(QIODevice::WriteOnly)
        || test.write("number_of_devices 2\n") != 20)
        return 1;
    dll.close();
    test.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(saneOrdner().path()));
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
