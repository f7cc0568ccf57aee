// The search for outside databases over a tree of 50,000 folders holding 200 databases, with the
// shortened search off (every folder is walked), against `find ROOT -iname Korvinax.info` over
// the same tree in the same run. Ours runs as the dialog runs it: the walk on its worker, the GUI
// thread waiting through the long-operation pump. Both sides meet the same page cache.

#include "admin/ExterneSuche.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace {

constexpr int kOben = 250; // folders at the top
constexpr int kUnten = 200; // folders in each of them: 50,000 below the top ones
constexpr int kDatenbanken = 200;

struct SucheBaum
{
    QTemporaryDir dir;
    QString strWurzel;

    SucheBaum()
    {
        strWurzel = dir.filePath(QStringLiteral("Laufwerk"));
        for (int a = 0; a < kOben; ++a) {
            const QString strOben = strWurzel + QStringLiteral("/a%1").arg(a, 3, 10, QChar(u'0'));
            for (int b = 0; b < kUnten; ++b)
                QDir().mkpath(strOben + QStringLiteral("/b%1").arg(b, 3, 10, QChar(u'0')));
            if (a < kDatenbanken) {
                QFile info(strOben + QStringLiteral("/b000/Korvinax.info"));
                info.open(QIODevice::WriteOnly);
                info.write("[Info]\r\nVersion=1\r\nDAOVersion=36\r\nSQLite=1\r\n");
            }
        }
    }
};

SucheBaum& baum()
{
    static SucheBaum s_baum;
    return s_baum;
}

void BM_externe_suche_ours(benchmark::State& state)
{
    SucheBaum& b = baum();
    qsizetype nGefunden = 0;
    for (auto _ : state) {
        std::stop_source stop;
        const auto stand = ExterneSucheLaufen(nullptr, { b.strWurzel }, true, false, stop, {});
        nGefunden = stand->dateien.size();
    }
    CheckEqual(state, int(nGefunden) - (Planted("count") ? 1 : 0), kDatenbanken, "databases found");
}
BENCHMARK(BM_externe_suche_ours)
    ->Name("externe_suche/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_externe_suche_reference(benchmark::State& state)
{
    SucheBaum& b = baum();
    int nGefunden = 0;
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"),
            { b.strWurzel, QStringLiteral("-iname"), QStringLiteral("Korvinax.info") });
        find.waitForFinished(-1);
        nGefunden = int(find.readAllStandardOutput().count('\n'));
    }
    CheckEqual(state, nGefunden, kDatenbanken, "files find printed");
}
BENCHMARK(BM_externe_suche_reference)
    ->Name("externe_suche/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
