// Two bulk writes of the sorting and dating dialogs, each beside its reference in the same run:
//
// - renumbering 100,000 pictures: "Start" of CDlgSortnrVerwaltung over all shown pictures
//   (every picture written with its undo record in one transaction), against a plain sqlite3
//   loop of one prepared "UPDATE [TEXT] SET Sort = ? WHERE ID = ?" in one transaction on the same
//   file. Each run starts from another number, so each run writes every row.
// - the group date from the files' EXIF dates on 1,000 JPEGs (640 x 480, a camera's usual tags,
//   each with its own digitizing date): "Ausführen" of CDlgGruppenDatum over the marked pictures,
//   reading each file's metadata and writing the dates in one transaction, against one call of
//   "exiv2 -g Exif.Photo.DateTimeDigitized -Pv" over the same files, which only reads.
//
// Afterwards the sqlite3 C API reads the file back: every row must hold what the last run wrote.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/CoreServices.h"
#include "platform/exif/PropertyItems.h"
#include "search/DlgGruppenDatum.h"
#include "search/DlgSortnrVerwaltung.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kSortBilder = 100000;
constexpr int kDatumBilder = 1000;

EinzelSammlung& sortBasis()
{
    static EinzelSammlung u;
    u.einrichten(QStringLiteral("sortiernummern%1").arg(kSortBilder), kSortBilder);
    return u;
}

/// How many rows of the file answer `strBedingung` (an SQL expression over the row).
long long zaehle(const QString& strDatei, const char* pszBedingung)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* p = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM [TEXT] WHERE ") + pszBedingung;
    sqlite3_prepare_v2(pDB, sql.c_str(), -1, &p, nullptr);
    const long long n = sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int64(p, 0) : -1;
    sqlite3_finalize(p);
    sqlite3_close(pDB);
    return n;
}

/// Every picture of the database `strKey`, read through `kuvo` into `liste`.
void lesen(CKuvo& kuvo, CBildArray& liste, int nBilder)
{
    for (qint64 nKey = 1; nKey <= nBilder; ++nKey) {
        std::unique_ptr<CBild> pBild = kuvo.ReadBild(QString(), nKey);
        if (!pBild)
            break;
        liste.Add(pBild.release());
    }
}

void sortiernummernOurs(benchmark::State& state)
{
    EinzelSammlung& u = sortBasis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey, true);
    CBildArray liste;
    lesen(kuvo, liste, kSortBilder);
    long long nUndo = 0;
    CoreServices mitUndo = CoreServices::current();
    mitUndo.features.undoSink = [&nUndo](std::unique_ptr<CUndoData>) { ++nUndo; };
    CoreServices::Scope scope(mitUndo);

    CDlgSortnrVerwaltung dlg;
    dlg.m_pBilder = &liste;
    dlg.m_pKuvo = &kuvo;
    dlg.InitDialog();
    dlg.findChild<QCheckBox*>(QStringLiteral("ctl_2656"))->setChecked(false);
    dlg.Alle()->setChecked(true);
    dlg.Feld(CDlgSortnrVerwaltung::IDC_INTERVALL)->setText(QStringLiteral("3"));
    static int s_nStart = 0;
    long long nLaeufe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s_nStart += 7;
        ++nLaeufe;
        dlg.Feld(CDlgSortnrVerwaltung::IDC_START)->setText(QString::number(s_nStart));
        state.ResumeTiming();
        dlg.OnStart();
    }
    CheckEqual(state, nUndo, nLaeufe * kSortBilder, "undo records");
    long long nRichtig
        = zaehle(u.strDatei, ("Sort = " + std::to_string(s_nStart) + " + 3 * (ID - 1)").c_str());
    if (Planted("count"))
        --nRichtig;
    CheckEqual(state, nRichtig, kSortBilder, "rows with the new number");
    state.SetItemsProcessed(state.iterations() * kSortBilder);
}
BENCHMARK(sortiernummernOurs)->Name("sortiernummern_100k/ours")->Unit(benchmark::kMillisecond);

void sortiernummernReference(benchmark::State& state)
{
    EinzelSammlung& u = sortBasis();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(u.strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr);
    // The same file settings as our connection: rollback journal, full synchronisation.
    sqlite3_exec(pDB, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    int nStart = -1000000;
    for (auto _ : state) {
        state.PauseTiming();
        nStart -= 11;
        state.ResumeTiming();
        sqlite3_exec(pDB, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, "UPDATE [TEXT] SET Sort = ? WHERE ID = ?", -1, &p, nullptr);
        for (int i = 0; i < kSortBilder; ++i) {
            sqlite3_bind_int(p, 1, nStart + 3 * i);
            sqlite3_bind_int64(p, 2, i + 1);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_exec(pDB, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(pDB);
    CheckEqual(state, zaehle(u.strDatei, ("Sort = " + std::to_string(nStart) + " + 3 * (ID - 1)").c_str()),
        kSortBilder, "rows with the new number");
    state.SetItemsProcessed(state.iterations() * kSortBilder);
}
BENCHMARK(sortiernummernReference)->Name("sortiernummern_100k/reference")->Unit(benchmark::kMillisecond);

/// 1,000 linked JPEGs with a camera's tags and their own digitizing dates, and a database of as
/// many pictures; made once.
struct DatumBasis
{
    EinzelSammlung u;
    QStringList dateien;

    DatumBasis()
    {
        u.einrichten(QStringLiteral("gruppendatum%1").arg(kDatumBilder), kDatumBilder);
        QImage bild(640, 480, QImage::Format_RGB32);
        QPainter maler(&bild);
        for (int y = 0; y < 480; y += 16)
            for (int x = 0; x < 640; x += 16)
                maler.fillRect(x, y, 16, 16, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        maler.end();
        QByteArray jpeg;
        QBuffer puffer(&jpeg);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "JPEG", 90);
        const auto ascii = [](quint32 id, const QByteArray& text) {
            return PropertyItem { id, PropertyItem::TypeAscii, text + '\0' };
        };
        const auto kurz = [](quint32 id, quint16 n) {
            return PropertyItem { id, PropertyItem::TypeShort,
                QByteArray(reinterpret_cast<const char*>(&n), 2) };
        };
        const auto rational = [](quint32 id, quint32 z, quint32 n) {
            QByteArray v(8, '\0');
            memcpy(v.data(), &z, 4);
            memcpy(v.data() + 4, &n, 4);
            return PropertyItem { id, PropertyItem::TypeRational, v };
        };
        QDir().mkpath(u.dir.filePath(QStringLiteral("jpegs")));
        for (int i = 0; i < kDatumBilder; ++i) {
            const QString strPfad
                = u.dir.filePath(QStringLiteral("jpegs/bild%1.jpg").arg(i, 4, 10, QChar(u'0')));
            dateien.append(strPfad);
            if (QFile::exists(strPfad))
                continue;
            QByteArray datei = jpeg;
            // Each file its own date, a little more than an hour after the one before.
            const QByteArray datum = QDateTime(QDate(2005, 1, 1), QTime(0, 0))
                                         .addSecs(qint64(i) * 3671)
                                         .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                                         .toLatin1();
            const PropertyItemList items { ascii(0x010F, "Kameraleute"), ascii(0x0110, "Modell 7"),
                kurz(0x0112, 1), ascii(0x0132, datum), rational(0x829A, 1, 125), rational(0x829D, 56, 10),
                kurz(0x8827, 200), ascii(0x9003, datum), ascii(0x9004, datum), rational(0x920A, 350, 10),
                kurz(0xA002, 640), kurz(0xA003, 480), ascii(0x0131, "Firmware 1.0") };
            PropertyItems::writeToBuffer(datei, items);
            QFile f(strPfad);
            f.open(QIODevice::WriteOnly);
            f.write(datei);
        }
    }
};

DatumBasis& datumBasis()
{
    static DatumBasis b;
    return b;
}

void gruppendatumOurs(benchmark::State& state)
{
    DatumBasis& b = datumBasis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(b.u.strKey, true);
    CBildArray liste;
    lesen(kuvo, liste, kDatumBilder);
    for (qsizetype i = 0; i < liste.GetSize(); ++i) {
        liste.GetAt(i)->SetText(b.dateien[i], CBild::TEXT_DATEINAME);
        liste.GetAt(i)->m_nFlags |= CBild::FLAG_SELECTED;
    }
    CDlgGruppenDatum dlg;
    dlg.m_pBilder = &liste;
    dlg.m_pKuvo = &kuvo;
    dlg.InitDialog();
    for (auto _ : state) {
        state.PauseTiming();
        // Another date first, so each run writes every row.
        for (CBild* pBild : liste)
            pBild->SetDatum(COleDateTime(1999, 1, 1, 0, 0, 0));
        state.ResumeTiming();
        dlg.OnAusfuehrenEigenschaft();
    }
    long long nRichtig = zaehle(b.u.strDatei, "Datum LIKE '2005-%'");
    if (Planted("count"))
        --nRichtig;
    CheckEqual(state, nRichtig, kDatumBilder, "rows with the files' dates");
    CheckEqual(
        state, zaehle(b.u.strDatei, "ID = 2 AND Datum = '2005-01-01 01:01:11'"), 1, "the date of picture 2");
    state.SetItemsProcessed(state.iterations() * kDatumBilder);
}
BENCHMARK(gruppendatumOurs)->Name("gruppendatum_1k/ours")->Unit(benchmark::kMillisecond);

void gruppendatumReference(benchmark::State& state)
{
    DatumBasis& b = datumBasis();
    const QString strExiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    QStringList args { QStringLiteral("-g"), QStringLiteral("Exif.Photo.DateTimeDigitized"),
        QStringLiteral("-Pv") };
    args += b.dateien;
    QByteArray ausgabe;
    for (auto _ : state) {
        QProcess exiv2;
        exiv2.start(strExiv2, args);
        exiv2.waitForFinished(-1);
        ausgabe = exiv2.readAllStandardOutput();
    }
    CheckEqual(state, ausgabe.count('\n'), kDatumBilder, "dates printed");
    state.SetItemsProcessed(state.iterations() * kDatumBilder);
}
BENCHMARK(gruppendatumReference)->Name("gruppendatum_1k/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
