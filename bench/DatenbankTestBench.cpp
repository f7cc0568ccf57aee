// The database test's two long checks, each against the outside tools doing the same work in
// the same run:
//   orphans      a database of 100,000 entries with their 100,000 store files and ten files
//                no entry names: the folder search plus the record pass, against
//                `find DIR -type f` plus `sqlite3 DB "SELECT ID FROM [TEXT]"`;
//   readability  2,000 JPEGs of 1600 x 1200 decoded in full on every core, against
//                `find DIR -name '*.jpg' | xargs -P<cores> -n 1 djpeg -outfile /dev/null`
//                (djpeg takes one input file per run: with more it stops with an error).
// The pictures are twenty different photos, each linked a hundred times under its own name, so
// the run needs little disk; the page cache holds them for both sides alike. Both sides of
// both checks are compared by wall time: the references work in child processes, whose time
// the waiting thread's CPU time never counts.

#include "admin/DatenbankPruefung.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <memory>
#include <unistd.h>

namespace {

constexpr int kEintraege = 100000;
constexpr int kWaisen = 10;
constexpr int kFotos = 20;
constexpr int kJpegs = 2000;

QByteArray foto(int seed)
{
    QImage bild(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y) {
        QRgb* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            zeile[x] = qRgb((x * 255) / 1600, (y * 255) / 1200, ((x ^ y) * 7 + seed * 13) & 0xFF);
    }
    QPainter p(&bild);
    p.setBrush(QColor::fromHsv((seed * 37) % 360, 255, 220));
    p.drawEllipse(QRect(300 + seed * 10, 200, 800, 700));
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&puffer, "jpeg");
    writer.setQuality(90);
    writer.write(bild);
    return bytes;
}

struct Umgebung
{
    QTemporaryDir dir;
    QString strOrdner;
    QString strJpegOrdner;
    QStringList jpegs;
    std::unique_ptr<PrivateProfile> profile;
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;
    CKuvo kuvo;

    Umgebung()
    {
        profile = std::make_unique<PrivateProfile>(dir.filePath(QStringLiteral("Korvinax.ini")));
        dienste = CoreServices::current();
        dienste.document.programProfile = profile.get();
        scope = std::make_unique<CoreServices::Scope>(dienste);

        strOrdner = dir.filePath(QStringLiteral("db/"));
        QDir().mkpath(strOrdner);
        const QString strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Sammlung"), true, QString(), true);
        {
            CKuvoSQLite db;
            db.Open(strDatei, false, false);
            db.BeginTransaction();
            for (int k = 0; k < kEintraege; ++k) {
                CBild bild;
                bild.SetExtention(u"jpg");
                db.AddBild(bild);
            }
            db.CommitTransaction();
        }
        for (qint64 nKey = 1; nKey <= kEintraege; ++nKey) {
            const QString strPfad = strOrdner + CKuvo::GetRelativeBildPath(nKey, QStringLiteral("jpg"));
            if (nKey % 1000 == 0 || nKey == 1)
                QDir().mkpath(QFileInfo(strPfad).absolutePath());
            QFile(strPfad).open(QIODevice::WriteOnly);
        }
        QDir().mkpath(strOrdner + QStringLiteral("0500"));
        for (int i = 0; i < kWaisen; ++i)
            QFile(strOrdner + QStringLiteral("0500/%1.jpg").arg(i, 4, 10, QLatin1Char('0')))
                .open(QIODevice::WriteOnly);
        kuvo.OpenExtern(strOrdner, true, true);

        strJpegOrdner = dir.filePath(QStringLiteral("jpegs/"));
        QDir().mkpath(strJpegOrdner);
        QStringList vorlagen;
        for (int i = 0; i < kFotos; ++i) {
            const QString strPfad = strJpegOrdner + QStringLiteral("vorlage%1.bin").arg(i);
            QFile datei(strPfad);
            datei.open(QIODevice::WriteOnly);
            datei.write(foto(i));
            vorlagen.append(strPfad);
        }
        for (int i = 0; i < kJpegs; ++i) {
            const QString strPfad
                = strJpegOrdner + QStringLiteral("bild%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            ::link(QFile::encodeName(vorlagen.at(i % kFotos)).constData(),
                QFile::encodeName(strPfad).constData());
            jpegs.append(strPfad);
        }
    }
};

Umgebung& umgebung()
{
    static Umgebung s_umgebung;
    return s_umgebung;
}

void BM_waisen_ours(benchmark::State& state)
{
    Umgebung& u = umgebung();
    qsizetype nRest = 0;
    for (auto _ : state) {
        CDatenbankPruefung pruefung(u.kuvo);
        pruefung.SucheDateien();
        pruefung.Durchlauf(CDatenbankPruefung::MODUS_WAISEN, nullptr);
        nRest = pruefung.Dateien().size();
    }
    CheckEqual(state, nRest - (Planted("count") ? 1 : 0), kWaisen, "orphans");
    state.SetItemsProcessed(state.iterations() * kEintraege);
}
BENCHMARK(BM_waisen_ours)->Name("datenbank_test_waisen/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_waisen_reference(benchmark::State& state)
{
    Umgebung& u = umgebung();
    qsizetype nDateien = 0;
    qsizetype nIds = 0;
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"), { u.strOrdner, QStringLiteral("-type"), QStringLiteral("f") });
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            { CKuvo::MakeDatenbankFileName(u.strOrdner, true), QStringLiteral("SELECT ID FROM [TEXT]") });
        find.waitForFinished(-1);
        sqlite.waitForFinished(-1);
        nDateien = find.readAllStandardOutput().count('\n');
        nIds = sqlite.readAllStandardOutput().count('\n');
    }
    // The database's own files (database, info file) are found too.
    CheckEqual(state, nDateien, kEintraege + kWaisen + 2, "files found by find");
    CheckEqual(state, nIds, kEintraege, "keys read by the sqlite3 shell");
    state.SetItemsProcessed(state.iterations() * kEintraege);
}
BENCHMARK(BM_waisen_reference)
    ->Name("datenbank_test_waisen/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_lesbarkeit_ours(benchmark::State& state)
{
    Umgebung& u = umgebung();
    int nGelesen = 0;
    int nFehler = 0;
    for (auto _ : state) {
        nGelesen = 0;
        nFehler = 0;
        LongOperationPump pumpe;
        CDatenbankPruefung::Lesbarkeit(pumpe, u.jpegs,
            [&](int, const BildLesbarkeit::Ergebnis& ergebnis) {
                ++nGelesen;
                nFehler += !ergebnis.isLesbar();
                return true;
            },
            {});
    }
    CheckEqual(state, nGelesen - (Planted("count") ? 1 : 0), kJpegs, "pictures decoded");
    CheckEqual(state, nFehler, 0, "unreadable pictures");
    state.SetItemsProcessed(state.iterations() * kJpegs);
}
BENCHMARK(BM_lesbarkeit_ours)
    ->Name("datenbank_test_lesbarkeit/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_lesbarkeit_reference(benchmark::State& state)
{
    Umgebung& u = umgebung();
    int nExit = -1;
    for (auto _ : state) {
        QProcess find;
        QProcess xargs;
        find.setStandardOutputProcess(&xargs);
        find.start(
            QStringLiteral("find"), { u.strJpegOrdner, QStringLiteral("-name"), QStringLiteral("*.jpg") });
        xargs.start(QStringLiteral("xargs"),
            { QStringLiteral("-P%1").arg(QThread::idealThreadCount()), QStringLiteral("-n"),
                QStringLiteral("1"), QStringLiteral("djpeg"), QStringLiteral("-outfile"),
                QStringLiteral("/dev/null") });
        find.waitForFinished(-1);
        xargs.waitForFinished(-1);
        nExit = xargs.exitCode();
    }
    CheckEqual(state, nExit, 0, "djpeg's exit code");
    state.SetItemsProcessed(state.iterations() * kJpegs);
}
BENCHMARK(BM_lesbarkeit_reference)
    ->Name("datenbank_test_lesbarkeit/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
