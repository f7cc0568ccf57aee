// The table of all databases over 200 registered SQLite databases of 1,000 pictures each:
// filling it (registry, info files, then the worker's sizes and counts, until the last row
// has its figures) against a loop of the sqlite3 shell counting the same files with
// "SELECT COUNT(*) FROM [TEXT]", one process per file, in the same run. Both sides are
// compared by wall time: the shell's work in its processes (and our worker's) never counts in
// the waiting thread's CPU time.

#include "admin/DlgInfoKuvoAll.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <memory>

namespace {

constexpr int kDatenbanken = 200;
constexpr int kBilder = 1000;

/// The databases and the registry naming them, made once for the run.
struct Umgebung
{
    // Members are destroyed in reverse order: the scope ends first, then the services and the
    // profile they point to, and the folder with the files goes last.
    QTemporaryDir dir;
    QStringList dateien;
    std::unique_ptr<PrivateProfile> profile;
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;

    Umgebung()
    {
        QString ini = QStringLiteral("[Datenbank]\r\nVersion=2\r\nAnzDB=%1\r\n[Datenbank_Alle]\r\n")
                          .arg(kDatenbanken);
        // The sections are collected apart from the key list, because a section header written in
        // between would end [Datenbank_Alle] and the later keys would land in the wrong section.
        QString sektionen;
        for (int i = 0; i < kDatenbanken; ++i) {
            // The number is padded to twelve digits, so each database gets its own key of the same
            // length: i = 7 ends in 000000000007.
            const QString strKey
                = QStringLiteral("{0A1B2C3D-0000-4000-8000-%1}").arg(i, 12, 10, QLatin1Char('0'));
            const QString strOrdner = dir.filePath(QStringLiteral("db%1/").arg(i));
            QDir().mkpath(strOrdner);
            const QString strDatei = strOrdner + QStringLiteral("Korvinax.db");
            CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Sammlung %1").arg(i), true, QString(), true);
            CKuvoSQLite db;
            db.Open(strDatei, false, false);
            // One transaction around all inserts, since SQLite would otherwise commit each of them
            // by itself and the set-up would take far longer.
            db.BeginTransaction();
            for (int k = 0; k < kBilder; ++k) {
                CBild bild;
                bild.SetText(QStringLiteral("Bild %1").arg(k), CBild::TEXT_BESCHREIBUNG);
                bild.SetExtention(u"jpg");
                db.AddBild(bild);
            }
            db.CommitTransaction();
            db.Close();
            dateien.append(strDatei);
            ini += strKey + QStringLiteral("=0\r\n");
            sektionen += QStringLiteral(
                "[%1]\r\nDB=Sammlung %2\r\nPath=%3\r\nReadOnly=0\r\nNoDup=0\r\nSQLite=1\r\n")
                             .arg(strKey)
                             .arg(i)
                             .arg(strOrdner);
        }
        QFile datei(dir.filePath(QStringLiteral("Korvinax.ini")));
        datei.open(QIODevice::WriteOnly);
        datei.write((ini + sektionen).toUtf8());
        // Closing flushes the text to disk before the profile is opened on the same file name.
        datei.close();
        profile = std::make_unique<PrivateProfile>(datei.fileName());
        // A copy of the current services in which just the program profile is replaced; profile
        // keeps ownership, the services hold a bare pointer.
        dienste = CoreServices::current();
        dienste.document.programProfile = profile.get();
        scope = std::make_unique<CoreServices::Scope>(dienste);
    }
};

Umgebung& umgebung()
{
    // Built at the first call and kept until the process exits, so repeated calls of a benchmark
    // function reuse the same databases.
    static Umgebung s_umgebung;
    return s_umgebung;
}

void BM_alle_ours(benchmark::State& state)
{
    // Called ahead of the loop so that making the databases is not timed.
    umgebung();
    qint64 nSumme = 0;
    int nZeilen = 0;
    for (auto _ : state) {
        CDlgInfoKuvoAll dlg;
        QEventLoop schleife;
        QObject::connect(&dlg, &CDlgInfoKuvoAll::ZaehlungFertig, &schleife, &QEventLoop::quit);
        dlg.InitDialog();
        // A quit that arrives before exec has no effect, so a count that is already finished must
        // skip the loop, which would otherwise wait for a signal that has gone by.
        if (!dlg.IsZaehlungFertig())
            schleife.exec();
        state.PauseTiming();
        nZeilen = dlg.Liste()->GetItemCount();
        // Starts anew in each iteration, so the check below sees the last run alone. The cells
        // hold text with dots between the thousands: "1.000" must become "1000", as toLongLong
        // gives 0 for text it cannot parse.
        nSumme = 0;
        for (int r = 0; r < nZeilen; ++r)
            nSumme += dlg.Liste()
                          ->GetItemText(r, CDlgInfoKuvoAll::SPALTE_ANZAHL)
                          .remove(QLatin1Char('.'))
                          .toLongLong();
        // The dialog is destroyed after this point, so its teardown counts in the measured time,
        // as does its construction.
        state.ResumeTiming();
    }
    // With "count" planted, 200 rows are reported as 199 and the check fails, which shows that it
    // can.
    CheckEqual(state, nZeilen - (Planted("count") ? 1 : 0), kDatenbanken, "rows");
    CheckEqual(state, nSumme, qint64(kDatenbanken) * kBilder, "pictures counted");
    // One item is one database on both sides, so the items per second can be compared directly.
    state.SetItemsProcessed(state.iterations() * kDatenbanken);
}
BENCHMARK(BM_alle_ours)->Name("alle_datenbanken/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_alle_reference(benchmark::State& state)
{
    const QStringList& dateien = umgebung().dateien;
    qint64 nSumme = 0;
    for (auto _ : state) {
        nSumme = 0;
        for (const QString& strDatei : dateien) {
            QProcess sqlite;
            sqlite.start(
                QStringLiteral("sqlite3"), { strDatei, QStringLiteral("SELECT COUNT(*) FROM [TEXT]") });
            // Waits without a time limit, and before the next start, so the shells run strictly
            // one after another.
            sqlite.waitForFinished(-1);
            // A shell that fails to start leaves no output, which adds 0; the sum then falls short
            // of 200,000 and the check after the loop reports it.
            nSumme += sqlite.readAllStandardOutput().trimmed().toLongLong();
        }
    }
    CheckEqual(state, nSumme, qint64(kDatenbanken) * kBilder, "pictures counted by the sqlite3 shell");
    state.SetItemsProcessed(state.iterations() * kDatenbanken);
}
BENCHMARK(BM_alle_reference)
    ->Name("alle_datenbanken/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which picks its platform plugin then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
