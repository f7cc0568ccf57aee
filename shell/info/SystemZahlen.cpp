/*
 * Reads memory and processor figures out of the kernel's text files and turns the memory figures
 * into display texts. A file is loaded as a list of lines, from which values are picked by name; a
 * value that cannot be found ends as 0 or an empty string, without an error. The limit from
 * Adressraum goes into LiesSpeicher, and SpeicherTexte formats its result.
 */
#include "shell/info/SystemZahlen.h"

#include "core/util/UtilDatum.h"

#include <QtCore/QFile>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

QString pfad(const QString& root, const QString& relativ)
{
    // An empty root leads to "/proc/meminfo", and "/tmp/t" to "/tmp/t/proc/meminfo".
    QString basis = root.isEmpty() ? u"/"_s : root;
    if (!basis.endsWith(u'/'))
        basis += u'/';
    return basis + relativ;
}

QList<QByteArray> zeilen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report size 0: read until the end instead of by size.
    return f.readAll().split('\n');
}

// The value of "name:" in a "name: value" file, the text after the colon trimmed.
QByteArray wert(const QList<QByteArray>& zeilen, const QByteArray& name)
{
    for (const QByteArray& z : zeilen) {
        const qsizetype doppelpunkt = z.indexOf(':');
        // Names in cpuinfo are padded with tabs before the colon, hence the trimming. A line
        // without a colon gives -1 and is skipped; the first match wins.
        if (doppelpunkt > 0 && z.left(doppelpunkt).trimmed() == name)
            return z.mid(doppelpunkt + 1).trimmed();
    }
    return {};
}

// "16318412 kB" in bytes; 0 when missing or unreadable.
quint64 kiloBytes(const QList<QByteArray>& zeilen, const QByteArray& name)
{
    const QByteArray text = wert(zeilen, name);
    const qsizetype leer = text.indexOf(' ');
    bool ok = false;
    // "16318412 kB" becomes 16318412 * 1024 = 16710053888; an empty text fails the conversion.
    const quint64 kb = (leer < 0 ? text : text.left(leer)).toULongLong(&ok);
    return ok ? kb * 1024 : 0;
}

quint64 abzueglich(quint64 a, quint64 b)
{
    // Both numbers are unsigned, so a plain a - b would wrap to a huge value when b is larger.
    return a > b ? a - b : 0;
}

} // namespace

CSystemZahlen::SPEICHERSTATUS CSystemZahlen::LiesSpeicher(const QString& root, quint64 adressraum)
{
    const QList<QByteArray> mem = zeilen(pfad(root, u"proc/meminfo"_s));
    const QList<QByteArray> status = zeilen(pfad(root, u"proc/self/status"_s));
    SPEICHERSTATUS s;
    s.ullTotalPhys = kiloBytes(mem, "MemTotal");
    // Capped so that total minus available cannot wrap in the load calculation below.
    s.ullAvailPhys = qMin(kiloBytes(mem, "MemAvailable"), s.ullTotalPhys);
    s.ullTotalPageFile = s.ullTotalPhys + kiloBytes(mem, "SwapTotal");
    s.ullAvailPageFile = qMin(s.ullAvailPhys + kiloBytes(mem, "SwapFree"), s.ullTotalPageFile);
    s.ullTotalVirtual = adressraum;
    s.ullAvailVirtual = abzueglich(adressraum, kiloBytes(status, "VmSize"));
    // Guards the division; 16 GiB with 12 GiB available gives 25, and fractions are dropped.
    if (s.ullTotalPhys > 0) {
        // In 64 bits: (total - available) * 100 stays far below 2^64 for any real machine.
        s.dwMemoryLoad = quint32((s.ullTotalPhys - s.ullAvailPhys) * 100 / s.ullTotalPhys);
    }
    return s;
}

quint64 CSystemZahlen::Adressraum()
{
    rlimit grenze {};
    // rlim_cur is the soft limit, the one the kernel enforces.
    if (::getrlimit(RLIMIT_AS, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY)
        return quint64(grenze.rlim_cur);
    return quint64(1) << 47;
}

CSystemZahlen::PROZESSOR CSystemZahlen::LiesProzessor(const QString& root)
{
    QList<QByteArray> erster;
    for (const QByteArray& z : zeilen(pfad(root, u"proc/cpuinfo"_s))) {
        if (z.trimmed().isEmpty() && !erster.isEmpty())
            break; // a blank line ends the first processor's block
        erster.append(z);
    }
    return { QString::fromUtf8(wert(erster, "vendor_id")), QString::fromUtf8(wert(erster, "model name")) };
}

QStringList CSystemZahlen::SpeicherTexte(const SPEICHERSTATUS& s)
{
    const auto kb = [](quint64 bytes) { return CUtilDatum::FormatNumber(bytes / 1024); };
    return { kb(abzueglich(s.ullTotalPageFile, s.ullAvailPageFile)), kb(s.ullTotalPhys), kb(s.ullAvailPhys),
        CUtilDatum::FormatNumber(s.dwMemoryLoad) + u" %"_s, kb(s.ullTotalPageFile), kb(s.ullAvailPageFile),
        kb(s.ullTotalVirtual), kb(s.ullAvailVirtual) };
}
