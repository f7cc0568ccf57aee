// Feeds arbitrary bytes, as a Jet file, to the read-only Jet layer: open, read the
// catalog, open every user table and the catalog table, walk every row reading every
// column in every form, and look rows up by key. The promises checked:
// - nothing crashes, reads outside its buffers or hangs (the sanitizers and libFuzzer's
//   timeout watch);
// - no value is longer than the file (long-value chains stop at their declared length,
//   which may not exceed the file);
// - a row found by key holds that key.
// The bytes go to a memory file, so libmdb reads them through its own stream as it
// reads a real file.

#include "platform/jet/MdbDatei.h"

#include <QtCore/QString>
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

void walk(MdbTabelle& t, qint64 dateiGroesse)
{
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
    return 0;
}
