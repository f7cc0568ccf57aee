// Rebuilding the thumbnails of a shown list of 12-megapixel JPEGs (4000 x 3000), the main
// window's command "Miniaturbilder neu erstellen".
//
// neuaufbau/ours: CThumbnailNeuAufbau over the document's shown list: the size from the
//     file header, the thumbnail decoded at reduced size, stored through CKuvo in one
//     transaction committed at each progress report (once a second).
// neuaufbau/reference: the least the work needs per picture: one reduced-size decode with
//     Qt's reader straight into the thumbnail box, and the same CKuvo::WriteThumbnail, all
//     in one transaction. The goal is ours <= 1.3 x reference.
//
// The pictures (1,000 by default, about 1.2 GB; KORVINAX_BENCH_BILDER sets another count) are
// made once and kept in the build tree (bench-cache/neuaufbau-12mp), since painting and
// encoding them takes minutes; the database's store files are symbolic links to them. Run
// once without pinning (--benchmark_filter=none) to make the files on all cores, then pinned.

#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "bench/JpegStapel.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/befehle/ThumbnailNeuAufbau.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kBreite = 4000;
constexpr int kHoehe = 3000;

int anzahlBilder()
{
    return BildAnzahl("KORVINAX_BENCH_BILDER", 1000);
}

QImage machBild(int index)
{
    return VerlaufsBild(QSize(kBreite, kHoehe), index,
        { QColor::fromHsv((index * 37) % 360, 160, 150), QColor::fromHsv((index * 37 + 60) % 360, 120, 220),
            QColor::fromHsv((index * 37 + 150) % 360, 180, 90) },
        (1 + index % 3) / 3.0, [index](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            for (int form = 0; form < 5; ++form) {
                painter.setBrush(QColor::fromHsv((index * 53 + form * 71) % 360, 200, 230));
                const int r = 200 + (form * 211 + index * 53) % 700;
                painter.drawEllipse(
                    QPoint((form * 1013 + index * 331) % kBreite, (form * 719 + index * 197) % kHoehe), r, r);
            }
        });
}

/// The cached picture files, the missing ones made first.
QStringList bildDateien()
{
    const QString ordner = benchpaths::cacheDir() + QStringLiteral("/neuaufbau-12mp");
    QDir().mkpath(ordner);
    QStringList alle;
    QStringList fehlend;
    QList<int> indizes;
    for (int i = 0; i < anzahlBilder(); ++i) {
        const QString datei = ordner + QStringLiteral("/bild%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        alle.append(datei);
        if (!QFile::exists(datei)) {
            fehlend.append(datei);
            indizes.append(i);
        }
    }
    if (!fehlend.isEmpty() && !SchreibeJpegStapel(fehlend, [&](int j) { return machBild(indizes[j]); }))
        return {};
    return alle;
}

/// A registered SQLite database whose store files link to the cached pictures, opened by
/// a document whose shown list holds them all.
struct Aufbau
{
    QTemporaryDir tmp;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CKorvinaxDoc> doc;
    std::unique_ptr<CoreServices::Scope> scope;
    QString fehler;

    Aufbau()
    {
        const QStringList dateien = bildDateien();
        if (dateien.isEmpty()) {
            fehler = QStringLiteral("die Bilder konnten nicht geschrieben werden");
            return;
        }
        ini = std::make_unique<PrivateProfile>(tmp.filePath(QStringLiteral("Korvinax.ini")));
        doc = std::make_unique<CKorvinaxDoc>();
        CoreServices dienste = CoreServices::current();
        dienste.document.programProfile = ini.get();
        dienste.document.databaseDocument = doc.get();
        dienste.document.pictureDocument = &doc->GetBildDokument();
        scope = std::make_unique<CoreServices::Scope>(dienste);

        const QString ordner = tmp.filePath(QStringLiteral("db")) + u'/';
        QDir().mkpath(ordner);
        const QString datei = CKuvo::MakeDatenbankFileName(ordner, true);
        if (!CKuvo::CreateDatenbank(datei, 36, QStringLiteral("Bench"), true, QString(), true)) {
            fehler = QStringLiteral("keine Datenbank");
            return;
        }
        {
            CKuvoSQLite db;
            db.Open(datei, false, false);
            db.BeginTransaction();
            for (int i = 0; i < dateien.size(); ++i) {
                CBild bild;
                bild.SetExtention(u"jpg");
                db.AddBild(bild);
            }
            db.CommitTransaction();
        }
        CKuvoIni::SetDefaultDB(
            sammlungRegistrieren(QStringLiteral("Bench"), tmp.filePath(QStringLiteral("db"))));
        CKuvo& kuvo = *doc->GetKuvo();
        if (!doc->OpenDatabase()) {
            fehler = QStringLiteral("die Datenbank öffnet nicht");
            return;
        }
        for (int i = 0; i < dateien.size(); ++i)
            QFile::link(dateien[i], kuvo.MakeBildPath(i + 1, QStringLiteral("jpg")));
        kuvo.ReadAll(doc->GetBilder(), 0);
        if (doc->GetBilder().GetSize() != dateien.size())
            fehler = QStringLiteral("die Liste ist unvollständig");
    }
    ~Aufbau()
    {
        if (doc) {
            doc->GetKuvo()->Close();
            doc.reset();
        }
        CKuvoIni::DeleteAllTempDB_Eintrag();
    }
};

Aufbau& aufbau()
{
    static Aufbau a;
    return a;
}

void BM_neuaufbau_ours(benchmark::State& state)
{
    Aufbau& a = aufbau();
    if (!a.fehler.isEmpty()) {
        state.SkipWithError(qPrintable(a.fehler));
        return;
    }
    int gespeichert = 0;
    for (auto _ : state) {
        const CThumbnailNeuAufbau::Ergebnis e = CThumbnailNeuAufbau(*a.doc).Ausfuehren();
        gespeichert = e.nGespeichert;
    }
    if (gespeichert != a.doc->GetBilder().GetSize())
        state.SkipWithError("nicht jedes Miniaturbild wurde gespeichert");
    state.counters["bilder"] = double(a.doc->GetBilder().GetSize());
}

void BM_neuaufbau_reference(benchmark::State& state)
{
    Aufbau& a = aufbau();
    if (!a.fehler.isEmpty()) {
        state.SkipWithError(qPrintable(a.fehler));
        return;
    }
    CKuvo& kuvo = *a.doc->GetKuvo();
    int gespeichert = 0;
    for (auto _ : state) {
        gespeichert = 0;
        kuvo.BeginTransaction();
        for (CBild* pBild : a.doc->GetBilder()) {
            QImageReader leser(pBild->GetBildPath());
            QSize box = leser.size();
            int w = box.width();
            int h = box.height();
            CBild::FitThumbnailSize(w, h);
            leser.setScaledSize(QSize(w, h));
            const QImage miniatur = leser.read();
            gespeichert += kuvo.WriteThumbnail(*pBild, miniatur) ? 1 : 0;
        }
        kuvo.CommitTransaction();
    }
    if (gespeichert != a.doc->GetBilder().GetSize())
        state.SkipWithError("nicht jedes Miniaturbild wurde gespeichert");
    state.counters["bilder"] = double(a.doc->GetBilder().GetSize());
}

} // namespace

BENCHMARK(BM_neuaufbau_ours)->Name("neuaufbau/ours")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_neuaufbau_reference)->Name("neuaufbau/reference")->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    aufbau();
    return RunRegisteredBenchmarks(argc, argv);
}
