// The keyword tree of 20,000 lines (40 books of 10 books of 50 words, in shuffled order, as a
// tree grows over the years), in one run against plain Qt doing the same work.
//
// "chooser/ours" opens the keyword chooser on the file: reads and decodes it, loads the tree
// with check boxes (folders found without regard to case, repeated words made unique), sorts
// it and fills the list of chosen words. "chooser/reference" reads the same file and fills a
// plain QTreeWidget with the same folders and words (a hash per folder) plus sortItems.
// Goal: ours at most 1.5 times the reference.
//
// "save/ours" saves the tree's lines through the keyword file's writer (encoding each line,
// an atomic replace); "save/reference" writes the same bytes, already encoded, with QSaveFile.
// Goal: ours at most 1.2 times the reference. "save/reference_kodiert" does the whole work in
// plain Qt: each line encoded by QString::toLatin1 (all the lines are Latin-1) and appended with
// its line end, the bytes written with QSaveFile.
//
// After the timed runs each side's result is checked: the item counts of both trees, the
// saved file read back equal to the lines, and the plain encoder's file equal to ours byte for
// byte. The program's heap settings are in force, as in the program.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/search/TextTreeDatei.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/memory/HeapSettings.h"
#include "search/DlgTextTreeAuswahl.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <memory>

namespace {

constexpr int kOben = 40;
constexpr int kUnter = 10;
constexpr int kWoerter = 50;
constexpr int kZeilen = kOben * kUnter * kWoerter;
constexpr int kItems = kZeilen + kOben * kUnter + kOben;

struct Umgebung
{
    QTemporaryDir ordner;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CoreServices::Scope> scope;
    QStringList zeilen;
    QString datei;

    Umgebung()
    {
        for (int a = 0; a < kOben; ++a)
            for (int b = 0; b < kUnter; ++b)
                for (int c = 0; c < kWoerter; ++c)
                    zeilen.append(QStringLiteral("Gebiet %1/Thema %2/Wort%3 \u00e4").arg(a).arg(b).arg(c));
        QRandomGenerator zufall(4711);
        for (qsizetype i = zeilen.size() - 1; i > 0; --i)
            zeilen.swapItemsAt(i, qsizetype(zufall.bounded(quint32(i + 1))));
        ini = std::make_unique<PrivateProfile>(ordner.filePath(QStringLiteral("Korvinax.ini")));
        CoreServices dienste;
        dienste.document.programProfile = ini.get();
        scope = std::make_unique<CoreServices::Scope>(dienste);
        datei = ordner.filePath(QStringLiteral("KeyWort.txt"));
        TextTreeDatei::WriteTextTree(datei, zeilen);
    }
};

Umgebung* g_pUmgebung = nullptr;

int zaehle(const QTreeWidgetItem* item)
{
    int n = 0;
    for (int i = 0; i < item->childCount(); ++i)
        n += 1 + zaehle(item->child(i));
    return n;
}

void ChooserOurs(benchmark::State& state)
{
    int nItems = 0;
    for (auto _ : state) {
        CDlgTextTreeAuswahl dlg;
        dlg.m_csText = QStringLiteral("Gebiet 3/Thema 4/Wort5 \u00e4");
        if (!dlg.InitDialog())
            break;
        nItems = zaehle(dlg.Baum()->invisibleRootItem());
        benchmark::DoNotOptimize(nItems);
    }
    CheckEqual(state, nItems, kItems, "items in the chooser's tree");
}

void ChooserReference(benchmark::State& state)
{
    int nItems = 0;
    for (auto _ : state) {
        QTreeWidget baum;
        QFile file(g_pUmgebung->datei);
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray bytes = file.readAll();
        QHash<QTreeWidgetItem*, QHash<QString, QTreeWidgetItem*>> kinder;
        for (qsizetype pos = 0, nl = 0; (nl = bytes.indexOf('\n', pos)) > pos; pos = nl + 1) {
            const QString text = QString::fromLatin1(bytes.constData() + pos, nl - pos - 1);
            QTreeWidgetItem* parent = baum.invisibleRootItem();
            const QStringList teile = text.split(u'/');
            for (qsizetype i = 0; i < teile.size(); ++i) {
                QTreeWidgetItem*& item = kinder[parent][teile[i].toCaseFolded()];
                if (!item || i + 1 == teile.size()) {
                    item = new QTreeWidgetItem(parent, QStringList { teile[i] });
                    item->setCheckState(0, Qt::Unchecked);
                }
                parent = item;
            }
        }
        baum.sortItems(0, Qt::AscendingOrder);
        nItems = zaehle(baum.invisibleRootItem());
        benchmark::DoNotOptimize(nItems);
    }
    CheckEqual(state, nItems, kItems, "items in the reference tree");
}

void SaveOurs(benchmark::State& state)
{
    const QString pfad = g_pUmgebung->ordner.filePath(QStringLiteral("ours.txt"));
    for (auto _ : state) {
        if (!TextTreeDatei::WriteTextTree(pfad, g_pUmgebung->zeilen))
            break;
    }
    QStringList gelesen;
    Check(state, TextTreeDatei::ReadTextTree(pfad, gelesen) && gelesen == g_pUmgebung->zeilen,
        "the saved tree reads back different");
}

void SaveReferenceKodiert(benchmark::State& state)
{
    const QString pfad = g_pUmgebung->ordner.filePath(QStringLiteral("reference_kodiert.txt"));
    for (auto _ : state) {
        QByteArray bytes;
        for (const QString& zeile : g_pUmgebung->zeilen) {
            bytes.append(zeile.toLatin1());
            bytes.append("\r\n", 2);
        }
        QSaveFile file(pfad);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            break;
    }
    QFile file(pfad);
    QByteArray gelesen = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (Planted("count"))
        gelesen.chop(1);
    Check(state, gelesen == TextTreeDatei::Encode(g_pUmgebung->zeilen),
        "the plainly encoded file differs from ours");
}

void SaveReference(benchmark::State& state)
{
    const QString pfad = g_pUmgebung->ordner.filePath(QStringLiteral("reference.txt"));
    const QByteArray bytes = TextTreeDatei::Encode(g_pUmgebung->zeilen);
    for (auto _ : state) {
        QSaveFile file(pfad);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            break;
    }
    QFile file(pfad);
    Check(state, file.open(QIODevice::ReadOnly) && file.readAll() == bytes, "the reference file differs");
}

} // namespace

int main(int argc, char** argv)
{
    HeapSettings::applyForProgram();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Umgebung umgebung;
    g_pUmgebung = &umgebung;
    benchmark::RegisterBenchmark("chooser/ours", ChooserOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("chooser/reference", ChooserReference)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save/ours", SaveOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save/reference", SaveReference)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save/reference_kodiert", SaveReferenceKodiert)
        ->Unit(benchmark::kMillisecond);
    return RunRegisteredBenchmarks(argc, argv);
}
