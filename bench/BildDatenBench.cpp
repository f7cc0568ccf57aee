// The property list of 200 camera pictures (6000 x 4000 JPEGs with the metadata a camera
// writes: about sixty EXIF, GPS and thumbnail items, a maker note and an embedded thumbnail),
// as the detail window lists them while the user steps through the pictures. Goal: ours at
// most 1.2 times the reference.
//
// bilddaten_liste/ours: for every file, its items read (PropertyItems::read, no pixels
//     decoded) and the five-column list filled from them (PropertyListe::FillPropertyList
//     into a CNeuListCtrl made for the run, every value text formatted by CBildDaten1), the
//     list emptied at the end.
// bilddaten_liste/reference: one `exiv2 -pa` over the same 200 files, its output read to the
//     end (start-up included; a single process, so it costs little per file).
//
// Both are timed by the wall clock. After the timed runs ours must have listed every item of
// every file with the f-number as "1 : 5.6", and exiv2 must have printed the f-number of every
// file.
//
// The files are made once in the build tree's bench-cache (about a gigabyte; delete the folder
// "bilddaten-200" to make them again), the pixels on all cores with the noise of a camera
// sensor, the metadata written by the program's own writer.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "bench/JpegStapel.h"
#include "core/image/BildDaten1.h"
#include "imaging/PropertyListe.h"
#include "platform/exif/PropertyItems.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <string>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;

int anzahl()
{
    return BildAnzahl("KORVINAX_BENCH_BILDDATEN", 200);
}

PropertyItem zahlen(quint32 id, quint16 type, std::initializer_list<quint32> werte)
{
    const int groesse = type == PropertyItem::TypeShort ? 2 : 4;
    PropertyItem item { id, type, QByteArray(int(werte.size()) * groesse, '\0') };
    int i = 0;
    for (quint32 wert : werte) {
        if (groesse == 2)
            qToLittleEndian(quint16(wert), item.value.data() + 2 * i++);
        else
            qToLittleEndian(wert, item.value.data() + 4 * i++);
    }
    return item;
}

PropertyItem text(quint32 id, const QByteArray& wert)
{
    return PropertyItem { id, PropertyItem::TypeAscii, wert + '\0' };
}

PropertyItem roh(quint32 id, quint16 type, const QByteArray& wert)
{
    return PropertyItem { id, type, wert };
}

// The items a camera writes for picture `index`: every picture its own time, exposure and
// position.
PropertyItemList kameraItems(int index, const QByteArray& thumbnail)
{
    using T = PropertyItem;
    const quint32 i = quint32(index);
    const QByteArray datum = QStringLiteral("2024:06:%1 10:%2:%3")
                                 .arg(1 + index % 28, 2, 10, QLatin1Char('0'))
                                 .arg(index % 60, 2, 10, QLatin1Char('0'))
                                 .arg((index * 7) % 60, 2, 10, QLatin1Char('0'))
                                 .toLatin1();
    QByteArray makerNote(2048, '\0');
    for (int b = 0; b < makerNote.size(); ++b)
        makerNote[b] = char((b * 31 + index) & 0xFF);
    return {
        text(0x010F, "Leuchtwerk"),
        text(0x0110, "LW Alpha 24"),
        zahlen(0x0112, T::TypeShort, { 1 }),
        zahlen(0x011A, T::TypeRational, { 300, 1 }),
        zahlen(0x011B, T::TypeRational, { 300, 1 }),
        zahlen(0x0128, T::TypeShort, { 2 }),
        text(0x0131, "Firmware 1.2.0"),
        text(0x0132, datum),
        text(0x013B, "Anna Beispiel"),
        text(0x8298, "(c) Anna Beispiel"),
        zahlen(0x0213, T::TypeShort, { 2 }),
        zahlen(0x829A, T::TypeRational, { 1, 60 + 10 * (i % 20) }),
        zahlen(0x829D, T::TypeRational, { 56, 10 }),
        zahlen(0x8822, T::TypeShort, { 2 + i % 3 }),
        zahlen(0x8827, T::TypeShort, { 100u << (i % 5) }),
        roh(0x9000, T::TypeUndefined, "0231"),
        text(0x9003, datum),
        text(0x9004, datum),
        roh(0x9101, T::TypeUndefined, QByteArray("\x01\x02\x03\x00", 4)),
        zahlen(0x9201, T::TypeSRational, { 6 + i % 4, 1 }),
        zahlen(0x9202, T::TypeRational, { 5, 1 }),
        zahlen(0x9204, T::TypeSRational, { quint32(-1), 3 }),
        zahlen(0x9205, T::TypeRational, { 3, 1 }),
        zahlen(0x9207, T::TypeShort, { 5 }),
        zahlen(0x9209, T::TypeShort, { 16 + i % 2 }),
        zahlen(0x920A, T::TypeRational, { 24 + i % 50, 1 }),
        roh(0x927C, T::TypeUndefined, makerNote),
        roh(0x9286, T::TypeUndefined, QByteArray("ASCII\0\0\0Urlaub am Meer", 22)),
        text(0x9290, "42"),
        text(0x9291, "42"),
        text(0x9292, "42"),
        roh(0xA000, T::TypeUndefined, "0100"),
        zahlen(0xA001, T::TypeShort, { 1 }),
        zahlen(0xA002, T::TypeLong, { kBreite }),
        zahlen(0xA003, T::TypeLong, { kHoehe }),
        zahlen(0xA20E, T::TypeRational, { 6000000, 1400 }),
        zahlen(0xA20F, T::TypeRational, { 4000000, 933 }),
        zahlen(0xA210, T::TypeShort, { 2 }),
        zahlen(0xA217, T::TypeShort, { 2 }),
        roh(0xA300, T::TypeUndefined, QByteArray("\x03", 1)),
        roh(0xA301, T::TypeUndefined, QByteArray("\x01", 1)),
        zahlen(0xA401, T::TypeShort, { 0 }),
        zahlen(0xA402, T::TypeShort, { 0 }),
        zahlen(0xA403, T::TypeShort, { 0 }),
        zahlen(0xA404, T::TypeRational, { 1, 1 }),
        zahlen(0xA405, T::TypeShort, { 36 + i % 75 }),
        zahlen(0xA406, T::TypeShort, { 0 }),
        zahlen(0xA408, T::TypeShort, { 0 }),
        zahlen(0xA409, T::TypeShort, { 0 }),
        zahlen(0xA40A, T::TypeShort, { 0 }),
        zahlen(0xA40C, T::TypeShort, { 2 }),
        text(0xA431, "0123456789"),
        zahlen(0xA432, T::TypeRational, { 24, 1, 70, 1, 28, 10, 28, 10 }),
        text(0xA434, "LW 24-70 mm 1:2.8"),
        roh(0x0000, T::TypeByte, QByteArray("\x02\x03\x00\x00", 4)),
        text(0x0001, "N"),
        zahlen(0x0002, T::TypeRational, { 53, 1, i % 60, 1, 1234 + i, 100 }),
        text(0x0003, "E"),
        zahlen(0x0004, T::TypeRational, { 9, 1, 58, 1, 300 + i, 100 }),
        roh(0x0005, T::TypeByte, QByteArray("\x00", 1)),
        zahlen(0x0006, T::TypeRational, { 1200 + i, 100 }),
        zahlen(0x0007, T::TypeRational, { 10, 1, i % 60, 1, 0, 1 }),
        text(0x001D, "2024:06:01"),
        zahlen(PropertyItems::Tag::ThumbnailCompression, T::TypeShort, { 6 }),
        zahlen(PropertyItems::Tag::ThumbnailResolutionX, T::TypeRational, { 72, 1 }),
        zahlen(PropertyItems::Tag::ThumbnailResolutionY, T::TypeRational, { 72, 1 }),
        zahlen(PropertyItems::Tag::ThumbnailResolutionUnit, T::TypeShort, { 2 }),
        roh(PropertyItems::Tag::ThumbnailData, T::TypeByte, thumbnail),
    };
}

/// The 200 files, made on the first call and kept in the bench cache.
struct Stapel
{
    QStringList dateien;
    bool ok = true;
    std::string fehler;

    Stapel()
    {
        const QString ordner = benchpaths::cacheDir() + QStringLiteral("/bilddaten-200");
        QDir().mkpath(ordner);
        QStringList fehlend;
        for (int i = 0; i < anzahl(); ++i) {
            dateien.append(ordner + QStringLiteral("/kamera%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            if (!QFileInfo::exists(dateien.back()))
                fehlend.append(dateien.back());
        }
        if (fehlend.isEmpty())
            return;
        QByteArray thumbnail;
        {
            QBuffer puffer(&thumbnail);
            puffer.open(QIODevice::WriteOnly);
            VerlaufsBild(QSize(160, 120), 0, { Qt::darkBlue, Qt::yellow }).save(&puffer, "JPEG", 75);
        }
        // Pixels on all cores into files beside their final names; the metadata go in
        // afterwards, so a file under its final name is always complete.
        QStringList roheDateien;
        for (const QString& datei : fehlend)
            roheDateien.append(datei + QStringLiteral(".roh"));
        if (!SchreibeJpegStapel(roheDateien, [&](int n) {
                return VerlaufsBild(
                    QSize(kBreite, kHoehe), n, { QColor(40, 90, 160), QColor(220, 200, 120) });
            })) {
            ok = false;
            fehler = "the pictures could not be written";
            return;
        }
        for (qsizetype n = 0; n < fehlend.size(); ++n) {
            QFile roh(roheDateien[n]);
            if (!roh.open(QIODevice::ReadOnly)) {
                ok = false;
                fehler = "a picture could not be read back";
                return;
            }
            QByteArray bytes = roh.readAll();
            roh.close();
            QList<quint32> ausgelassen;
            const int index = int(dateien.indexOf(fehlend[n]));
            if (!PropertyItems::writeEachToBuffer(bytes, kameraItems(index, thumbnail), ausgelassen)
                || !ausgelassen.isEmpty()) {
                ok = false;
                fehler = "the camera items could not be written (" + std::to_string(ausgelassen.size())
                    + " left out)";
                return;
            }
            QFile datei(fehlend[n]);
            if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes) != bytes.size()) {
                ok = false;
                fehler = "a picture could not be written";
                return;
            }
            QFile::remove(roheDateien[n]);
        }
    }
};

Stapel& stapel()
{
    static Stapel gemacht;
    return gemacht;
}

bool bereit(benchmark::State& state)
{
    if (!stapel().ok)
        state.SkipWithError(stapel().fehler.c_str());
    return stapel().ok;
}

void liste(benchmark::State& state)
{
    if (!bereit(state))
        return;
    const QStringList& dateien = stapel().dateien;
    qint64 zeilen = 0;
    qint64 items = 0;
    int blenden = 0;
    for (auto _ : state) {
        // A window opened afresh: nothing the list remembers of an earlier run helps.
        CNeuListCtrl list;
        zeilen = items = blenden = 0;
        for (const QString& datei : dateien) {
            const PropertyItemList gelesen = PropertyItems::read(datei);
            PropertyListe::FillPropertyList(list, &gelesen);
            items += gelesen.size();
            zeilen += list.GetItemCount();
            for (int row = 0; row < list.GetItemCount(); ++row) {
                if (list.GetItemText(row, 1) == u"ExifFNumber" && list.GetItemText(row, 4) == u"1 : 5.6")
                    ++blenden;
            }
        }
        PropertyListe::ClearPropertyList(list);
    }
    if (Planted("count"))
        --zeilen;
    state.counters["items_per_picture"] = double(items) / double(dateien.size());
    if (!CheckEqual(state, zeilen, items, "rows listed"))
        return;
    Check(state, items >= 60 * qint64(dateien.size()), "a picture lost items");
    CheckEqual(state, blenden, int(dateien.size()), "f-numbers listed as 1 : 5.6");
}

void exiv2(benchmark::State& state)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (programm.isEmpty()) {
        state.SkipWithError("exiv2 not found (package exiv2)");
        return;
    }
    if (!bereit(state))
        return;
    const QStringList argumente = QStringList { QStringLiteral("-pa") } + stapel().dateien;
    QByteArray ausgabe;
    bool fehlgeschlagen = false;
    for (auto _ : state) {
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(programm, argumente);
        // QProcess keeps reading the output into its buffer while it waits.
        const bool fertig = process.waitForFinished(300000);
        ausgabe = process.readAllStandardOutput();
        if (!fertig || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            fehlgeschlagen = true;
            break;
        }
    }
    if (!Check(state, !fehlgeschlagen, "exiv2 -pa failed"))
        return;
    int blenden = int(ausgabe.count("Exif.Photo.FNumber"));
    if (Planted("count"))
        --blenden;
    CheckEqual(state, blenden, int(stapel().dateien.size()), "f-numbers exiv2 printed");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("bilddaten_liste/ours", liste)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("bilddaten_liste/reference", exiv2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
