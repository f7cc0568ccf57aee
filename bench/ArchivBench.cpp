// Archiving a database folder through the archive dialog's "Archivieren ...", against `cp -a`
// of the same folder in the same run:
//   full         a 2 GB folder of 5,000 files (a database of 5,000 entries and its store files
//                of 400 KB each) copied into an empty target: the database file by the library's
//                backup, the rest by the tree copy;
//   incremental  the same again into the archive of the first run with "only changed files",
//                nothing changed: measured against the full `cp -a`, so its ratio is the share of
//                a full copy that the rerun costs.
// Targets are removed between iterations outside the timing; the page cache holds the source for
// both sides alike. Goals: full at most 1.15 × `cp -a`, incremental at most 0.1 × it.

#include "admin/DlgArchiv.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <memory>
#include <unistd.h>

namespace {

constexpr int kDateien = 5000;
constexpr qint64 kDateiGroesse = 400 * 1024;

struct ArchivUmgebung
{
    QTemporaryDir dir;
    QString strQuelle;
    QString strWurzel;
    std::unique_ptr<PrivateProfile> profile;
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;
    CKuvo kuvo;

    ArchivUmgebung()
    {
        profile = std::make_unique<PrivateProfile>(dir.filePath(QStringLiteral("Korvinax.ini")));
        dienste = CoreServices::current();
        dienste.document.programProfile = profile.get();
        scope = std::make_unique<CoreServices::Scope>(dienste);
        strQuelle = dir.filePath(QStringLiteral("Sammlung"));
        strWurzel = dir.filePath(QStringLiteral("Archiv"));
        QDir().mkpath(strQuelle);
        QDir().mkpath(strWurzel);
        const QString strDatei = CKuvo::MakeDatenbankFileName(strQuelle, true);
        CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Sammlung"), true, QString(), true);
        {
            CKuvoSQLite db;
            db.Open(strDatei, false, false);
            db.BeginTransaction();
            for (int k = 0; k < kDateien - 2; ++k) {
                CBild bild;
                bild.SetExtention(u"jpg");
                db.AddBild(bild);
            }
            db.CommitTransaction();
        }
        QByteArray inhalt(kDateiGroesse, Qt::Uninitialized);
        QRandomGenerator zufall(91);
        zufall.fillRange(reinterpret_cast<quint32*>(inhalt.data()), inhalt.size() / 4);
        // The database file and the info file make the folder's 5,000 files.
        for (qint64 nKey = 1; nKey <= kDateien - 2; ++nKey) {
            const QString strPfad
                = strQuelle + u'/' + CKuvo::GetRelativeBildPath(nKey, QStringLiteral("jpg"));
            QDir().mkpath(QFileInfo(strPfad).absolutePath());
            QFile datei(strPfad);
            datei.open(QIODevice::WriteOnly);
            inhalt[0] = char(nKey);
            datei.write(inhalt);
        }
        DB_EINTRAG e;
        e.m_strDB = QStringLiteral("Sammlung");
        e.m_strPath = strQuelle + u'/';
        e.m_strReadOnly = QStringLiteral("0");
        e.m_strNoDup = QStringLiteral("0");
        e.m_strDAOVersion = QStringLiteral("36");
        e.m_bSQLite = true;
        CKuvoIni::AddDB_Eintrag(e);
    }

    /// One run of "Archivieren ..." over the one row; the number of files it wrote.
    int archivieren(bool bNurGeaenderte)
    {
        CDlgArchiv::Dienste d;
        d.optionen = [bNurGeaenderte](CDlgArchiv::Optionen& o, QWidget*) {
            o.nVorhanden = 1;
            o.bNurGeaenderte = bNurGeaenderte;
            return true;
        };
        CDlgArchiv dlg(nullptr, kuvo, d);
        dlg.InitDialog();
        dlg.ZielFeld()->setText(strWurzel);
        int nKopiert = 0;
        QObject::connect(&dlg, &CDlgArchiv::DateiKopiert, [&nKopiert] { ++nKopiert; });
        dlg.OnArchivieren();
        return dlg.Archiviert() == 1 ? nKopiert : -1;
    }

    /// Removes the target and writes back what is dirty, so no timed run pays for the write-back
    /// of the one before it (or of the set-up).
    void zielLeeren()
    {
        QDir(strWurzel + QStringLiteral("/Sammlung")).removeRecursively();
        ::sync();
    }
};

ArchivUmgebung& archivUmgebung()
{
    static ArchivUmgebung s_umgebung;
    return s_umgebung;
}

void BM_archiv_ours(benchmark::State& state)
{
    ArchivUmgebung& u = archivUmgebung();
    int nKopiert = 0;
    for (auto _ : state) {
        state.PauseTiming();
        u.zielLeeren();
        state.ResumeTiming();
        nKopiert = u.archivieren(false);
    }
    CheckEqual(state, nKopiert - (Planted("count") ? 1 : 0), kDateien, "files archived");
    state.SetBytesProcessed(state.iterations() * kDateien * kDateiGroesse);
}
BENCHMARK(BM_archiv_ours)
    ->Name("archiv_voll/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_archiv_reference(benchmark::State& state)
{
    ArchivUmgebung& u = archivUmgebung();
    int nExit = -1;
    for (auto _ : state) {
        state.PauseTiming();
        u.zielLeeren();
        state.ResumeTiming();
        QProcess cp;
        cp.start(
            QStringLiteral("cp"), { QStringLiteral("-a"), u.strQuelle, u.strWurzel + QStringLiteral("/") });
        cp.waitForFinished(-1);
        nExit = cp.exitCode();
    }
    CheckEqual(state, nExit, 0, "cp's exit code");
    state.SetBytesProcessed(state.iterations() * kDateien * kDateiGroesse);
}
BENCHMARK(BM_archiv_reference)
    ->Name("archiv_voll/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_archiv_inkrementell_ours(benchmark::State& state)
{
    ArchivUmgebung& u = archivUmgebung();
    u.zielLeeren();
    u.archivieren(true);
    ::sync();
    int nKopiert = -1;
    for (auto _ : state)
        nKopiert = u.archivieren(true);
    CheckEqual(state, nKopiert + (Planted("count") ? 1 : 0), 0, "files copied again");
}
BENCHMARK(BM_archiv_inkrementell_ours)
    ->Name("archiv_inkrementell/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The reference of the rerun is the full copy: the rerun must cost a small share of it.
void BM_archiv_inkrementell_reference(benchmark::State& state)
{
    BM_archiv_reference(state);
}
BENCHMARK(BM_archiv_inkrementell_reference)
    ->Name("archiv_inkrementell/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
