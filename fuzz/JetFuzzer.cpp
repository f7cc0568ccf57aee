// Feeds arbitrary bytes, as a Jet file, to the read-only Jet layer: open, read the
// catalog, open every user table and the catalog table, walk every row reading every
// column in every form, and look rows up by key. Then the same bytes, as the
// "Korvinax.mdb" of a database folder, go through the database access object: open the
// folder and read all pictures (CKuvo::ReadAll). The promises checked:
// - nothing crashes, reads outside its buffers or hangs (the sanitizers and libFuzzer's
//   timeout watch), and nothing allocates what the file cannot justify (libFuzzer's
//   malloc limit: a row count read from the file reserves no more than the file holds);
// - no value is longer than the file (long-value chains stop at their declared length,
//   which may not exceed the file);
// - a row found by key holds that key;
// - no table counts, and no walk lists, more rows than the file has room for.
// The bytes go to a memory file, so libmdb reads them through its own stream as it
// reads a real file; the database folder is a private temporary folder.

#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/services/CoreServices.h"
#include "platform/jet/MdbDatei.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Rows a file of `dateiGroesse` bytes has room for: 256 per page of the smaller size.
qint64 hoechstensZeilen(qint64 dateiGroesse)
{
    return dateiGroesse / 2048 * 256;
}

void walk(MdbTabelle& t, qint64 dateiGroesse)
{
    require(t.rowCount() <= hoechstensZeilen(dateiGroesse));
    QList<qint64> keys;
    while (t.next()) {
        for (int c = 0; c < t.columnCount(); ++c) {
            bool ok = false;
            const qint64 wert = t.integer64(c, &ok);
            if (c == 0 && ok && keys.size() < 4)
                keys.append(wert);
            (void)t.isNull(c);
            (void)t.date(c);
            require(t.text(c).size() <= dateiGroesse);
            require(t.blob(c).size() <= dateiGroesse);
        }
    }
    for (qint64 key : keys) {
        if (t.findKey(0, key)) {
            bool ok = false;
            require(t.integer64(0, &ok) == key && ok);
            (void)t.text(t.columnCount() - 1);
            (void)t.blob(t.columnCount() - 1);
        }
    }
    (void)t.next(); // the walk resumes (at its end) after the lookups
}

// A database folder holding the bytes as its Jet file, with an info file that names it a
// Jet database; opened by path and read whole. Messages go nowhere (no feedback installed).
void leseAlsDatenbank(const uint8_t* data, size_t size)
{
    static QTemporaryDir ordner;
    static const bool bereit = [] {
        if (!ordner.isValid())
            return false;
        DB_INFO info;
        info.m_strVerzeichnis = ordner.path() + QLatin1Char('/');
        info.m_strName = QStringLiteral("Fuzz");
        info.m_cDaoVersion = 35;
        return CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false);
    }();
    if (!bereit)
        return;
    QFile datei(ordner.path() + QStringLiteral("/Korvinax.mdb"));
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || datei.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return;
    datei.close();

    static CoreServices::Scope dienste { CoreServices {} };
    CKuvo kuvo;
    if (!kuvo.OpenExtern(ordner.path() + QLatin1Char('/'), true))
        return;
    require(kuvo.GetAnzahl() <= hoechstensZeilen(qint64(size)));
    CBildArray liste;
    (void)kuvo.ReadAll(liste, 0);
    require(liste.GetSize() <= hoechstensZeilen(qint64(size)));
    liste.DeleteAll(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("korvinax-jet-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return 0;
    size_t geschrieben = 0;
    while (geschrieben < size) {
        const ssize_t n = pwrite(fd, data + geschrieben, size - geschrieben, off_t(geschrieben));
        if (n <= 0)
            return 0;
        geschrieben += size_t(n);
    }

    MdbDatei datei;
    if (!datei.open(QStringLiteral("/proc/self/fd/%1").arg(fd)))
        return 0;
    QStringList namen = datei.tableNames();
    namen.append(QStringLiteral("MSysObjects"));
    for (const QString& name : namen)
        if (auto t = datei.openTable(name))
            walk(*t, qint64(size));
    leseAlsDatenbank(data, size);
    return 0;
}
