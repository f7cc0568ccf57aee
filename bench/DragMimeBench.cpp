// The data of a picture drag is rendered when the drag starts, so its time is a pause
// between pressing and the drag cursor. 10,000 selected pictures: the picture block, the
// file list and the name map as the document renders them, then the drag data with every
// file offered under its target name (a hard link each). Reference: the same data with the
// files offered under their own paths (no names, no links), the least a drag must do.
// Both drags must offer every file: 10,000 URLs each.

#include "bench/BenchCheck.h"
#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "ui/dragdrop/DragLinks.h"
#include "ui/dragdrop/MyDataSource.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int ANZAHL = 10000;

// 10,000 store files "<folder>/%04d/%04d.jpg" with their records, made once.
struct Auswahl
{
    QTemporaryDir ordner;
    std::vector<std::unique_ptr<CBild>> bilder;
    QStringList pfade;

    Auswahl()
    {
        for (int i = 0; i < ANZAHL; ++i) {
            const QString strOrdner
                = QStringLiteral("%1/%2").arg(ordner.path()).arg(i / 1000, 4, 10, QLatin1Char('0'));
            if (i % 1000 == 0)
                QDir().mkpath(strOrdner);
            const QString strPfad
                = QStringLiteral("%1/%2.jpg").arg(strOrdner).arg(i % 1000, 4, 10, QLatin1Char('0'));
            QFile datei(strPfad);
            if (datei.open(QIODevice::WriteOnly))
                datei.write("jpeg");
            auto& bild = bilder.emplace_back(std::make_unique<CBild>());
            bild->SetText(strPfad, CBild::TEXT_DATEINAME);
            bild->SetText(QStringLiteral("Urlaub am Wörthersee, Bild %1").arg(i), CBild::TEXT_BESCHREIBUNG);
            pfade.append(strPfad);
        }
    }

    DragRenderer Renderer() const
    {
        DragRenderer r;
        r.exportBilder = [this] {
            QList<const CBild*> liste;
            for (const auto& bild : bilder)
                liste.append(bild.get());
            QByteArray block;
            CUtilExport::MakeExportBilderBlock(liste, block);
            return block;
        };
        r.dropFiles = [this] {
            QByteArray block(CMyDataSource::DROPFILES_KOPF, '\0');
            qToLittleEndian<quint32>(CMyDataSource::DROPFILES_KOPF, block.data());
            for (const QString& strPfad : pfade)
                block += QFile::encodeName(strPfad) + '\0';
            return block + '\0';
        };
        r.fileNameMap = [this] {
            QByteArray map;
            for (const QString& strPfad : pfade) {
                const QStringList teile = strPfad.split(u'/');
                const QString strName = teile[teile.size() - 2] + teile.last();
                map.append(reinterpret_cast<const char*>(strName.utf16()), strName.size() * 2);
                map.append(2, '\0');
            }
            return map + QByteArray(2, '\0');
        };
        return r;
    }
};

const Auswahl& auswahl()
{
    static const Auswahl a;
    return a;
}

/// Checks that `daten` offers every picture's file.
void pruefeUrls(benchmark::State& state, const std::unique_ptr<QMimeData>& daten)
{
    qint64 urls = daten ? daten->urls().size() : 0;
    if (Planted("count"))
        --urls;
    CheckEqual(state, urls, ANZAHL, "files offered by the drag");
}

void renderOurs(benchmark::State& state)
{
    const DragRenderer renderer = auswahl().Renderer();
    std::unique_ptr<QMimeData> daten;
    for (auto _ : state) {
        auto links = std::make_unique<CDragLinks>(
            QStringList { auswahl().ordner.path() + QStringLiteral("/links") });
        daten = CMyDataSource::Render(renderer, links.get());
        benchmark::DoNotOptimize(daten.get());
        state.PauseTiming();
        links.reset(); // the links go when the program ends, not during the drag
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ANZAHL);
    pruefeUrls(state, daten);
}
BENCHMARK(renderOurs)->Name("dragmime10000/ours")->Unit(benchmark::kMillisecond);

void renderReference(benchmark::State& state)
{
    const DragRenderer renderer = auswahl().Renderer();
    std::unique_ptr<QMimeData> daten;
    for (auto _ : state) {
        daten = CMyDataSource::Render(renderer, nullptr);
        benchmark::DoNotOptimize(daten.get());
    }
    state.SetItemsProcessed(state.iterations() * ANZAHL);
    pruefeUrls(state, daten);
}
BENCHMARK(renderReference)->Name("dragmime10000/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
