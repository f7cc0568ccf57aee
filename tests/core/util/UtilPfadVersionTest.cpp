/*
 * Checks how version numbers are read from an ELF note and how file times are read. elfDatei lays
 * out a tiny ELF file from an ElfBauplan, whose defaults give a valid file and whose fields can be
 * changed to vary or spoil it. TempTree puts the bytes on disk, and versionOf turns the result
 * into text such as "3,14,15,926", or into nothing on failure. Other cases alter a copy of the
 * running test program, which has to carry a version note of its own.
 */
#include "core/util/UtilPfad.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Each argument packs two 16-bit numbers, the first in the high half: ms = 0x0003000E makes the
// text start with "3,14".
QString versionText(quint32 ms, quint32 ls)
{
    return QStringLiteral("%1,%2,%3,%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

// Failure has a contract of its own: both numbers must come back as 0, not merely untouched. The
// start values differ from 0 so that a call which leaves them alone is noticed.
std::optional<QString> versionOf(const QString& path)
{
    quint32 ms = 0xDEAD;
    quint32 ls = 0xBEEF;
    if (!CUtilPfad::GetFileVersionNumbers(ms, ls, path)) {
        EXPECT_EQ(ms, 0u);
        EXPECT_EQ(ls, 0u);
        return std::nullopt;
    }
    return versionText(ms, ls);
}

// A small ELF file made by hand: the header, one note section and its section headers (a null
// entry first, as linkers write them).
struct ElfBauplan
{
    bool elf64 = true;
    bool little = true;
    QByteArray noteName = QByteArray("Korvinax", 9);
    quint32 noteType = 1;
    quint32 numbers[4] = { 3, 14, 15, 926 };
    quint32 descriptionSize = 16;
    qint64 sectionOffsetDelta = 0; // moves the section's offset (out of the file)
    quint64 sectionHeaderOffsetDelta = 0; // moves the section header table
    quint16 sectionCount = 2;
};

// Writes the low width bytes of value at the given place and lengthens the array with zeros when
// it is too short, so calling it with at equal to size() appends.
void put(QByteArray& b, qsizetype at, quint64 value, int width, bool little)
{
    if (b.size() < at + width)
        b.resize(at + width, '\0');
    for (int i = 0; i < width; ++i) {
        // With width 4, big-endian order starts with shift 24 and little-endian with 0, whatever
        // the byte order of the machine.
        const int shift = 8 * (little ? i : width - 1 - i);
        b[at + i] = char((value >> shift) & 0xFF);
    }
}

// Lays out header, note, padding and section header table in that order. For the default plan the
// note takes 40 bytes at offset 64, the table starts at 104 and the file ends at 232. The deltas
// and the section count change only what the headers claim, not where the bytes really lie.
QByteArray elfDatei(const ElfBauplan& p)
{
    const int headerSize = p.elf64 ? 64 : 52;
    const int entrySize = p.elf64 ? 64 : 40;
    QByteArray note;
    put(note, 0, quint64(p.noteName.size()), 4, p.little);
    put(note, 4, p.descriptionSize, 4, p.little);
    put(note, 8, p.noteType, 4, p.little);
    note += p.noteName;
    // The description starts on a 4-byte boundary: 12 bytes of fixed fields plus a 9-byte name
    // give 21, padded to 24.
    while (note.size() % 4)
        note += '\0';
    for (quint32 n : p.numbers)
        put(note, note.size(), n, 4, p.little);

    // Fields that are not set below, such as file type and machine, stay zero, so these cases also
    // show that reading the version does not depend on them.
    QByteArray elf(headerSize, '\0');
    elf[0] = '\x7F';
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    elf[4] = char(p.elf64 ? 2 : 1);
    elf[5] = char(p.little ? 1 : 2);
    elf[6] = 1;
    const qsizetype noteAt = elf.size();
    elf += note;
    while (elf.size() % 8)
        elf += '\0';
    const qsizetype table = elf.size();
    QByteArray entries(2 * entrySize, '\0');
    const int typeAt = entrySize + 4;
    put(entries, typeAt, 7, 4, p.little); // SHT_NOTE
    const quint64 offset = quint64(noteAt + p.sectionOffsetDelta);
    if (p.elf64) {
        put(entries, entrySize + 0x18, offset, 8, p.little);
        put(entries, entrySize + 0x20, quint64(note.size()), 8, p.little);
        put(entries, entrySize + 0x30, 4, 8, p.little);
        put(elf, 0x28, quint64(table) + p.sectionHeaderOffsetDelta, 8, p.little);
        put(elf, 0x3A, quint64(entrySize), 2, p.little);
        put(elf, 0x3C, p.sectionCount, 2, p.little);
    } else {
        put(entries, entrySize + 0x10, offset, 4, p.little);
        put(entries, entrySize + 0x14, quint64(note.size()), 4, p.little);
        put(entries, entrySize + 0x20, 4, 4, p.little);
        put(elf, 0x20, quint64(table) + p.sectionHeaderOffsetDelta, 4, p.little);
        put(elf, 0x2E, quint64(entrySize), 2, p.little);
        put(elf, 0x30, p.sectionCount, 2, p.little);
    }
    return elf + entries;
}

QString ownProgram()
{
    return QCoreApplication::applicationFilePath();
}

} // namespace

TEST(GetFileVersionNumbers, OwnProgramCarriesTheBuildVersion)
{
    const QString expected = QStringLiteral(KORVINAX_TEST_VERSION);
    EXPECT_EQ(versionOf(QString()), expected); // empty path: the running program
    EXPECT_EQ(versionOf(ownProgram()), expected);

    // A copy elsewhere is still the same program.
    TempTree tree;
    const QString copy = tree.file(QStringLiteral("kopie"));
    ASSERT_TRUE(QFile::copy(ownProgram(), copy));
    EXPECT_EQ(versionOf(copy), expected);
}

TEST(GetFileVersionNumbers, ReadsTheNoteInEveryElfForm)
{
    // Fields not named in an entry keep the defaults of ElfBauplan. 0x12345 is 74565, and its low
    // 16 bits give 9029. Offset delta 160 puts the 40-byte note at 224 in a file of 232 bytes, so
    // it starts inside and ends outside.
    const struct
    {
        const char* what;
        ElfBauplan plan;
        std::optional<QString> version;
    } cases[] = {
        { "64-bit little-endian", {}, QStringLiteral("3,14,15,926") },
        { "64-bit big-endian", { .little = false }, QStringLiteral("3,14,15,926") },
        { "32-bit little-endian", { .elf64 = false }, QStringLiteral("3,14,15,926") },
        { "32-bit big-endian", { .elf64 = false, .little = false }, QStringLiteral("3,14,15,926") },
        { "large numbers keep 16 bits each", { .numbers = { 0x12345, 2, 0xFFFF, 4 } },
            QStringLiteral("9029,2,65535,4") },
        { "another program's note", { .noteName = QByteArray("GNU", 4) }, std::nullopt },
        { "a name that only starts like ours", { .noteName = QByteArray("Korvinax2", 10) }, std::nullopt },
        { "another note type", { .noteType = 3 }, std::nullopt },
        { "a description of another size", { .descriptionSize = 12 }, std::nullopt },
        { "a description running past its section", { .descriptionSize = 400 }, std::nullopt },
        { "a section outside the file", { .sectionOffsetDelta = 1 << 20 }, std::nullopt },
        { "a section overlapping the end", { .sectionOffsetDelta = 160 }, std::nullopt },
        { "section headers outside the file", { .sectionHeaderOffsetDelta = quint64(1) << 40 },
            std::nullopt },
        { "section headers wrapping around", { .sectionHeaderOffsetDelta = ~quint64(0) - 100 },
            std::nullopt },
        { "more section headers than the file holds", { .sectionCount = 0xFFFF }, std::nullopt },
        { "no section headers", { .sectionCount = 0 }, std::nullopt },
    };
    TempTree tree;
    for (const auto& c : cases) {
        const QString path = tree.write(QStringLiteral("datei"), elfDatei(c.plan));
        EXPECT_EQ(versionOf(path), c.version) << c.what;
    }
}

TEST(GetFileVersionNumbers, OtherFilesHaveNoVersion)
{
    TempTree tree;
    const QByteArray own = TempTree::read(ownProgram());
    ASSERT_GT(own.size(), 4096);

    // The note's bytes alone, outside an ELF file, are no version.
    // (Put together at run time, so the test program holds these bytes only in its note.)
    QByteArray noteBytes;
    put(noteBytes, 0, 9, 4, true);
    put(noteBytes, 4, 16, 4, true);
    put(noteBytes, 8, 1, 4, true);
    noteBytes += QByteArray("Korvi") + QByteArray("nax") + QByteArray(4, '\0');
    for (quint32 n : { 1, 2, 3, 4 })
        put(noteBytes, noteBytes.size(), n, 4, true);

    // The test program with its section header offset pointing past the end.
    QByteArray badTable = own;
    // 0x28 is where a 64-bit header keeps the table's offset, so this relies on the test program
    // being 64-bit little-endian.
    qToLittleEndian<quint64>(quint64(own.size()) + 10, badTable.data() + 0x28);

    // The test program with its note's type changed (the debugging information may hold a
    // copy of the note's bytes as well; every copy is changed).
    QByteArray otherType = own;
    // The first 20 bytes are the three fields and the 8 letters of the name. The version numbers
    // are left out, because the program carries its own and not necessarily the 1, 2, 3, 4 used
    // above.
    qsizetype at = otherType.indexOf(noteBytes.left(20));
    // Without a hit the loop would change nothing, and the case would test an ordinary program.
    ASSERT_GE(at, 0);
    // Byte 8 is the low byte of the note type. The search resumes one byte further on to get past
    // the copy just changed.
    for (; at >= 0; at = otherType.indexOf(noteBytes.left(20), at + 1))
        otherType[at + 8] = 2;

    const struct
    {
        const char* what;
        QString path;
    } cases[] = {
        { "missing file", tree.file(QStringLiteral("fehlt")) },
        { "folder", tree.mkdir(QStringLiteral("ordner")) },
        { "empty file", tree.write(QStringLiteral("leer")) },
        { "text holding the note's bytes", tree.write(QStringLiteral("text.txt"), "Version " + noteBytes) },
        { "picture", tree.write(QStringLiteral("bild.jpg"), QByteArray("\xFF\xD8\xFF\xE0") + noteBytes) },
        { "program cut short", tree.write(QStringLiteral("kurz"), own.left(4096)) },
        { "program with a damaged header", tree.write(QStringLiteral("kaputt"), badTable) },
        { "program whose note is of another type", tree.write(QStringLiteral("anders"), otherType) },
        { "system program", QStringLiteral("/bin/true") },
        { "Windows path", QStringLiteral("C:\\Programme\\Korvinax\\Korvinax.exe") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionOf(c.path), std::nullopt) << c.what;

    // A FIFO is neither waited for nor read.
    const QString fifo = tree.file(QStringLiteral("fifo"));
    // Opening a FIFO for reading normally blocks until a writer comes. None does here, so a
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(versionOf(fifo), std::nullopt);
}

TEST(GetFileTimes, GivesCreationAccessAndWriteTimes)
{
    TempTree tree;
    // Two seconds of slack on either side allow for file times that are coarser than the clock.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    const QString path = tree.write(QStringLiteral("bild.jpg"), "x");
    const QDateTime access = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    const QDateTime write = QDateTime(QDate(2002, 3, 4), QTime(5, 6, 7, 891), Qt::UTC);
    const struct timespec times[2]
        = { { access.toSecsSinceEpoch(), 789000000 }, { write.toSecsSinceEpoch(), 891000000 } };
    // utimensat takes the access time first, then the write time, and sets the status-change time
    // to now. The two times differ in every part, so swapped results would show.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

    QDateTime creation;
    QDateTime lastAccess;
    QDateTime lastWrite;
    ASSERT_TRUE(CUtilPfad::GetFileTimes(path, creation, lastAccess, lastWrite));
    EXPECT_EQ(lastAccess, access);
    EXPECT_EQ(lastWrite, write);
    // Birth or status-change time: both lie in this test's run, never at the set times.
    EXPECT_GE(creation, before);
    EXPECT_LE(creation, QDateTime::currentDateTimeUtc().addSecs(2));
}

TEST(GetFileTimes, FailsForWhatIsNoReadableFile)
{
    TempTree tree;
    const QString fifo = tree.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString locked = tree.write(QStringLiteral("gesperrt"), "x");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const bool root = ::geteuid() == 0;

    const QDateTime unchanged = QDateTime(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC);
    // The empty path is a failure here, while GetFileVersionNumbers takes it for the running
    // program. Failure also leaves the three times alone instead of clearing them.
    for (const QString& path : { tree.file(QStringLiteral("fehlt")), tree.mkdir(QStringLiteral("ordner")),
             fifo, locked, QStringLiteral("D:\\Fotos\\a.jpg"), QString() }) {
        if (path == locked && root)
            continue; // root reads it anyway
        QDateTime creation = unchanged;
        QDateTime lastAccess = unchanged;
        QDateTime lastWrite = unchanged;
        EXPECT_FALSE(CUtilPfad::GetFileTimes(path, creation, lastAccess, lastWrite)) << path.toStdString();
        EXPECT_EQ(creation, unchanged);
        EXPECT_EQ(lastAccess, unchanged);
        EXPECT_EQ(lastWrite, unchanged);
    }
}
