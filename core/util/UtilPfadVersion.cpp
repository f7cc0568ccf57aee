// CUtilPfad's version and time queries of a file.

#include "core/util/UtilPfad.h"
#include "core/util/VersionNote.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open file descriptor, closed when it goes out of scope.
class OffeneDatei
{
public:
    // Every failure ends in the same state, m_fd at -1 and m_size at 0, so a caller needs to test
    // fd() only once.
    explicit OffeneDatei(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        // O_NONBLOCK: opening a FIFO must not wait for a writer; only regular files are read.
        if (!native.isEmpty())
            m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st
        {
        };
        // The type is checked on the open descriptor, so the file that was checked is the one read
        // later. A folder can be opened with O_RDONLY and is turned away here.
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            m_size = quint64(st.st_size);
    }
    ~OffeneDatei()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    OffeneDatei(const OffeneDatei&) = delete;
    OffeneDatei& operator=(const OffeneDatei&) = delete;

    int fd() const { return m_fd; }
    quint64 size() const { return m_size; }

    /// `len` bytes at `offset`; false when they do not lie wholly inside the file or
    /// cannot be read.
    bool read(quint64 offset, quint64 len, QByteArray& out) const
    {
        // The offset is compared first, so m_size - offset cannot wrap below zero; testing offset
        // + len instead could overflow with numbers from a damaged file. The 1 GiB limit bounds
        // the buffer.
        if (m_fd < 0 || offset > m_size || len > m_size - offset || len > quint64(1) << 30)
            return false;
        out.resize(qsizetype(len));
        quint64 done = 0;
        // pread may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
        // A result of 0 before the end means the file has shrunk since its size was taken, and
        // counts as a failure.
        while (done < len) {
            const ssize_t n = ::pread(m_fd, out.data() + done, size_t(len - done), off_t(offset + done));
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                return false;
            }
            done += quint64(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    quint64 m_size = 0;
};

// Numbers of an ELF file in its own byte order.
class ElfZahlen
{
public:
    explicit ElfZahlen(bool littleEndian)
        : m_little(littleEndian)
    {
    }
    // Puts the number together from its most significant byte down. The bytes 34 12 give 0x1234 in
    // a little-endian file and 0x3412 in a big-endian one. The caller makes sure that at + width
    // lies inside the bytes; there is no check here.
    quint64 get(const QByteArray& bytes, qsizetype at, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const quint64 b = uchar(bytes[at + (m_little ? width - 1 - i : i)]);
            value = (value << 8) | b;
        }
        return value;
    }

private:
    bool m_little;
};

constexpr quint32 SHT_NOTE_TYP = 7;
// Notes are a few dozen bytes; a larger section is not one we look into.
constexpr quint64 kMaxNoteSection = 64 * 1024;
// Section headers are read this many at a time.
constexpr quint64 kHeaderBlock = 64;

// The alignment must not be 0. With 4, a value of 5 becomes 8 and 8 stays 8.
quint64 aufgerundet(quint64 value, quint64 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Looks for our note among the notes of one section.
bool suchNotiz(const QByteArray& section, const ElfZahlen& zahl, quint64 alignment, quint32 numbers[4])
{
    const quint64 size = quint64(section.size());
    quint64 pos = 0;
    // A note starts with three 4-byte numbers, hence 12. pos never passes size, because a note
    // reaching beyond the section ends the search below, so the subtraction cannot wrap; each
    // round moves on by at least 12 bytes.
    while (size - pos >= 12) {
        const quint64 nameSize = zahl.get(section, qsizetype(pos), 4);
        const quint64 descSize = zahl.get(section, qsizetype(pos + 4), 4);
        const quint64 type = zahl.get(section, qsizetype(pos + 8), 4);
        const quint64 nameAt = pos + 12;
        const quint64 descAt = nameAt + aufgerundet(nameSize, alignment);
        const quint64 next = descAt + aufgerundet(descSize, alignment);
        if (descAt > size || next > size)
            return false;
        // The sizes are compared before memcmp, which therefore reads only bytes already known to
        // lie inside the section.
        if (type == VersionNote::kType && nameSize == sizeof(VersionNote::kName)
            && descSize == 4 * VersionNote::kNumbers
            && std::memcmp(section.constData() + nameAt, VersionNote::kName, sizeof(VersionNote::kName))
                == 0) {
            for (quint32 i = 0; i < VersionNote::kNumbers; ++i)
                numbers[i] = quint32(zahl.get(section, qsizetype(descAt + 4 * i), 4));
            return true;
        }
        pos = next;
    }
    return false;
}

// The version note of an ELF file, read through its section headers. Every offset, size and
// count comes from the file and is checked against it; no more than one header block or one
// note section is held at a time.
bool leseVersionsNotiz(const OffeneDatei& datei, quint32 numbers[4])
{
    QByteArray kopf;
    // An ELF header has 52 bytes in a 32-bit file and 64 in a 64-bit one. The shorter length is
    // enough to get this far; the 64-bit case is tested again once the class is known.
    const quint64 kopfGroesse = qMin<quint64>(64, datei.size());
    if (kopfGroesse < 52 || !datei.read(0, kopfGroesse, kopf))
        return false;
    // The literal is split because the E would otherwise be read as another digit of the hex
    // escape.
    if (!kopf.startsWith("\x7F"
                         "ELF"))
        return false;
    // Class 1 is 32-bit and 2 is 64-bit; data 1 is little-endian and 2 big-endian.
    const char klasse = kopf[4];
    const char daten = kopf[5];
    if ((klasse != 1 && klasse != 2) || (daten != 1 && daten != 2))
        return false;
    const bool elf64 = klasse == 2;
    if (elf64 && kopf.size() < 64)
        return false;
    const ElfZahlen zahl(daten == 1);

    const quint64 tabelle = elf64 ? zahl.get(kopf, 0x28, 8) : zahl.get(kopf, 0x20, 4);
    const quint64 eintragGroesse = elf64 ? zahl.get(kopf, 0x3A, 2) : zahl.get(kopf, 0x2E, 2);
    const quint64 anzahl = elf64 ? zahl.get(kopf, 0x3C, 2) : zahl.get(kopf, 0x30, 2);
    const quint64 mindestens = elf64 ? 64 : 40;
    // Count and entry size are 2-byte values, so their product cannot overflow 64 bits. Entries
    // may be longer than the standard header, but the 4096 limit keeps one block at 64 * 4096
    // bytes, 256 KiB, at most.
    if (anzahl == 0 || eintragGroesse < mindestens || eintragGroesse > 4096 || tabelle > datei.size()
        || anzahl * eintragGroesse > datei.size() - tabelle)
        return false;

    QByteArray block;
    QByteArray section;
    // A table of 130 headers is read as 64, 64 and 2.
    for (quint64 erster = 0; erster < anzahl; erster += kHeaderBlock) {
        const quint64 imBlock = qMin(kHeaderBlock, anzahl - erster);
        if (!datei.read(tabelle + erster * eintragGroesse, imBlock * eintragGroesse, block))
            return false;
        for (quint64 i = 0; i < imBlock; ++i) {
            const qsizetype at = qsizetype(i * eintragGroesse);
            if (zahl.get(block, at + 4, 4) != SHT_NOTE_TYP)
                continue;
            const quint64 offset = elf64 ? zahl.get(block, at + 0x18, 8) : zahl.get(block, at + 0x10, 4);
            const quint64 size = elf64 ? zahl.get(block, at + 0x20, 8) : zahl.get(block, at + 0x14, 4);
            const quint64 alignment = elf64 ? zahl.get(block, at + 0x30, 8) : zahl.get(block, at + 0x20, 4);
            // A note section that is too large or lies outside the file is passed over and the
            // later ones are still tried, whereas an unreadable header block ends the whole
            // search.
            if (size > kMaxNoteSection || !datei.read(offset, size, section))
                continue;
            if (suchNotiz(section, zahl, alignment == 8 ? 8 : 4, numbers))
                return true;
        }
    }
    return false;
}

QDateTime zeitpunkt(const struct statx_timestamp& t)
{
    // Fractions below a millisecond are dropped: 2 s and 345678901 ns become 2345 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

bool CUtilPfad::GetFileVersionNumbers(quint32& dwMS, quint32& dwLS, const QString& path)
{
    dwMS = 0;
    dwLS = 0;
    const QString datei = path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
    if (datei.isEmpty() || IsWindowsPath(datei))
        return false;
    const OffeneDatei offen(datei);
    quint32 numbers[VersionNote::kNumbers] = {};
    if (offen.fd() < 0 || !leseVersionsNotiz(offen, numbers))
        return false;
    dwMS = (numbers[0] << 16) | (numbers[1] & 0xFFFF);
    dwLS = (numbers[2] << 16) | (numbers[3] & 0xFFFF);
    return true;
}

bool CUtilPfad::GetFileTimes(
    const QString& path, QDateTime& creation, QDateTime& lastAccess, QDateTime& lastWrite)
{
    if (path.isEmpty() || IsWindowsPath(path))
        return false;
    // Opening the file is what demands read permission; asking for the times by path would also
    // succeed for a file that cannot be read.
    const OffeneDatei offen(path);
    if (offen.fd() < 0)
        return false;
    struct statx st
    {
    };
    // The empty name with AT_EMPTY_PATH queries the descriptor itself. The outs are written only
    // after this call has succeeded, so they change together or not at all.
    if (::statx(offen.fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    creation = zeitpunkt((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    lastAccess = zeitpunkt(st.stx_atime);
    lastWrite = zeitpunkt(st.stx_mtime);
    return true;
}
