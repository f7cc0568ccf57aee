#pragma once
// The figures of the system sheet, read from the kernel's files under a root folder (the
// real "/" in the program, a folder of fake files in tests):
// - processor: "vendor_id" and "model name" of the first processor in proc/cpuinfo;
// - memory, as the Windows memory status counted it: physical = MemTotal and MemAvailable
//   of proc/meminfo; page file = RAM and swap together (MemTotal + SwapTotal, MemAvailable
//   + SwapFree); virtual = the process's address-space limit and what of it the process does
//   not use (VmSize of proc/self/status). Load = the percentage of physical memory in use.
//
// All byte counts are 64 bits: machines have more than 4 GB, and a figure must neither wrap
// nor stop there. An available value is never negative (a limit below the use gives 0).
// Pure apart from reading the files; any thread.

#include <QtCore/QString>
#include <QtCore/QStringList>

class CSystemZahlen
{
public:
    CSystemZahlen() = delete;

    struct SPEICHERSTATUS
    {
        quint32 dwMemoryLoad = 0; ///< percent of physical memory in use
        quint64 ullTotalPhys = 0; ///< bytes
        quint64 ullAvailPhys = 0;
        quint64 ullTotalPageFile = 0;
        quint64 ullAvailPageFile = 0;
        quint64 ullTotalVirtual = 0;
        quint64 ullAvailVirtual = 0;
    };

    struct PROZESSOR
    {
        QString hersteller; ///< empty when the file or the line is missing
        QString bezeichner;
    };

    /// The memory status from the files under `root` ("" or "/" for the real system);
    /// `adressraum` is the address-space limit in bytes. Missing files or lines count as 0.
    static SPEICHERSTATUS LiesSpeicher(const QString& root, quint64 adressraum);
    /// The process's address-space limit: RLIMIT_AS when one is set, else the user part of a
    /// 64-bit address space (128 TiB).
    static quint64 Adressraum();
    /// Vendor and model name of the first processor under `root`.
    static PROZESSOR LiesProzessor(const QString& root);

    /// The eight texts of the memory page, in the order of its edits 2560, 2553 to 2559:
    /// usage, physical total and free, load with " %", page file total and free, virtual
    /// total and free; byte counts in KBytes (divided by 1024, remainder dropped).
    static QStringList SpeicherTexte(const SPEICHERSTATUS& status);
};
