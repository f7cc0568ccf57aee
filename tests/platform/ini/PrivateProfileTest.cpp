/*
 * Checks the INI engine both through PrivateProfile, which works on a path, and through
 * IniDocument, which works on bytes in memory. A table of cases runs through one parameterised
 * test that puts a file on disk, may edit it, compares the resulting bytes and then reads a key
 * through the same object and through a fresh one. The single tests after it cover what does not
 * fit a table row, such as stray bytes, failing writes, two objects on one path and several edits
 * in one update. Expected files are given byte for byte, so a change of spelling, line ends or
 * encoding shows at once.
 */
#include "platform/ini/PrivateProfile.h"

#include "platform/ini/IniDocument.h"

#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// One case: a file as found on disk, an optional write, the file's bytes afterwards,
// and one read that must give `expected` (nullopt: the key is missing).
struct IniCase
{
    const char* name;
    QByteArray before;
    std::function<bool(PrivateProfile&)> write; // empty: read only
    // What the write must return; not looked at when `write` is empty.
    bool writeResult;
    std::optional<QByteArray> after; // nullopt: the file must not change
    QString section;
    QString key;
    // "" and nullopt are different demands: "" wants a key that is there with an empty value,
    // nullopt wants no such key.
    std::optional<QString> expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would show up as a dump of the struct's raw bytes.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the write step of a case. The closure runs long after the table was built, so it holds
// its own copy of `value`; `section` and `key` are captured as bare pointers and must therefore be
// string literals or live as long.
auto writeString(const char* section, const char* key, const QString& value)
{
    return [=](PrivateProfile& ini) {
        return ini.WriteString(QString::fromUtf8(section), QString::fromUtf8(key), value);
    };
}

// A UTF-16 file with its byte-order mark.
QByteArray utf16(bool littleEndian, const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    // The loop goes over UTF-16 code units, so a character beyond U+FFFF comes out as its
    // surrogate pair: 😀 is D83D DE00 and is written 3D D8 00 DE in little-endian, D8 3D DE 00 in
    // big-endian.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    return bytes;
}

class PrivateProfileCases : public ::testing::TestWithParam<IniCase>
{
};

// The edit has to come first, since both the byte comparison and the two reads describe the state
// after it. Reading through the object that wrote checks its cached state; reading through a new
// one checks that the file alone gives the same answer.
TEST_P(PrivateProfileCases, ReadsAndWritesAsWindowsDoes)
{
    const IniCase& c = GetParam();
    TempTree tree;
    const QString path = tree.write(QStringLiteral("test.ini"), c.before);
    PrivateProfile ini(path);
    if (c.write) {
        EXPECT_EQ(c.write(ini), c.writeResult);
    }
    // Without `after` the file must still equal `before`, which is how refused writes and deletes
    // of missing keys are held to leaving every byte alone.
    EXPECT_EQ(TempTree::read(path), c.after.value_or(c.before));

    // Used as the default value, this text tells a missing key from one whose value is empty; an
    // empty default would make the two look alike.
    const QString missing = QStringLiteral("<missing>");
    EXPECT_EQ(ini.GetString(c.section, c.key, missing), c.expected.value_or(missing));
    // A fresh object parses the bytes on disk, not the writer's cache.
    PrivateProfile fresh(path);
    EXPECT_EQ(fresh.GetString(c.section, c.key, missing), c.expected.value_or(missing));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. Byte escapes in the literals run on through every following hex digit: "\xB3"
// followed by the letter d has to be split into two literals, or the d would be taken into the
// escape. Text after a value counts as part of it, which is why replacing `4 ; alt` with 6 drops
// the remark, while the spacing around "=" stays. A new key goes behind the last non-blank line of
// its section, ahead of the blank lines that close it.
INSTANTIATE_TEST_SUITE_P(Engine, PrivateProfileCases,
    ::testing::Values(
        // Reads
        IniCase { "namesIgnoreCase", "[Allgemein]\r\nMaxAnzMRU=7\r\n", {}, true, {}, "ALLGEMEIN", "maxanzmru",
            "7" },
        IniCase { "firstKeyWins", "[A]\r\nk=1\r\nK=2\r\n", {}, true, {}, "A", "k", "1" },
        IniCase { "firstSectionWins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nj=3\r\n", {}, true, {}, "a", "k", "1" },
        IniCase { "laterDuplicateSectionUnseen", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", {}, true, {}, "A", "j", {} },
        IniCase { "blanksTrimmed", "  [ A ]  \r\n\t k  =  v  w \t\r\n", {}, true, {}, " A ", " K ", "v  w" },
        IniCase { "commaAndPipePlain", "[Thesaurus]\r\n17=Natur|B\xE4ume|Eiche, alt\r\n", {}, true, {},
            "Thesaurus", "17", QStringLiteral("Natur|Bäume|Eiche, alt") },
        IniCase {
            "quotesAndSemicolonKept", "[A]\r\nk=\"C:\\x\";y\r\n", {}, true, {}, "A", "k", "\"C:\\x\";y" },
        IniCase { "commentIsNoKey", "[A]\r\n;k=1\r\nk=2\r\n", {}, true, {}, "A", "k", "2" },
        IniCase { "lineWithoutEqualsIsNoKey", "[A]\r\nk\r\n", {}, true, {}, "A", "k", {} },
        IniCase { "headerWithComment", "[A] ; Hinweis\r\nk=1\r\n", {}, true, {}, "A", "k", "1" },
        IniCase { "emptyValueIsNotMissing", "[A]\r\nk=\r\n", {}, true, {}, "A", "k", "" },
        IniCase { "noBreakSpaceIsText", "[A]\r\nk=\xA0x\xA0\r\n", {}, true, {}, "A", "k",
            QStringLiteral("\u00A0x\u00A0") },
        IniCase { "keyBeforeFirstSectionUnreachable", "k=1\r\n[A]\r\n", {}, true, {}, "A", "k", {} },
        IniCase { "lfAndNoFinalNewline", "[A]\nk=1", {}, true, {}, "A", "k", "1" },
        IniCase { "windows1252FromWindows", "[Orte]\r\nStadt=K\xF6ln \x96 Dom \x80\r\n", {}, true, {}, "Orte",
            "Stadt", QStringLiteral("Köln – Dom €") },
        IniCase { "utf8WithByteOrderMark", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\n", {}, true, {}, "A", "k",
            QStringLiteral("ä") },

        // Writes
        IniCase { "replaceKeepsSpellingAndOtherLines",
            "; Kopf\r\n[Allgemein]\r\n; Kommentar\r\nMaxAnzMRU = 4 ; alt\r\nUnbekannte Zeile\r\n",
            writeString("allgemein", "maxanzmru", "6"), true,
            "; Kopf\r\n[Allgemein]\r\n; Kommentar\r\nMaxAnzMRU = 6\r\nUnbekannte Zeile\r\n", "Allgemein",
            "MaxAnzMRU", "6" },
        IniCase { "replaceOnlyFirstOccurrence", "[A]\nk=1\nk=2\n[a]\nk=3\n", writeString("a", "K", "9"), true,
            "[A]\nk=9\nk=2\n[a]\nk=3\n", "A", "k", "9" },
        IniCase { "newKeyEndsItsSection", "[A]\r\nx=1\r\n; Ende A\r\n\r\n[B]\r\ny=2\r\n",
            writeString("A", "z", "3"), true, "[A]\r\nx=1\r\n; Ende A\r\nz=3\r\n\r\n[B]\r\ny=2\r\n", "A", "z",
            "3" },
        IniCase { "newSectionEndsFile", "[A]\r\nx=1", writeString("B", "k", "v"), true,
            "[A]\r\nx=1\r\n[B]\r\nk=v\r\n", "B", "k", "v" },
        IniCase { "lfFileStaysLf", "[A]\nx=1\n", writeString("A", "y", "2"), true, "[A]\nx=1\ny=2\n", "A",
            "y", "2" },
        IniCase { "valueWithCommaAndPipe", "",
            writeString("Thesaurus", "17", QStringLiteral("Natur|Bäume|Eiche, alt")), true,
            "[Thesaurus]\r\n17=Natur|B\xE4ume|Eiche, alt\r\n", "thesaurus", "17",
            QStringLiteral("Natur|Bäume|Eiche, alt") },
        // A value Windows-1252 cannot hold is marked UTF-8 behind "=".
        IniCase { "polishLineWrittenAsUtf8", "[A]\r\nx=\xE4\r\n",
            writeString("A", "y", QStringLiteral("łódź")), true,
            "[A]\r\nx=\xE4\r\ny=\xEF\xBB\xBF\xC5\x82\xC3\xB3"
            "d\xC5\xBA\r\n",
            "A", "y", QStringLiteral("łódź") },
        IniCase { "windowsLineStaysReadable", "[A]\r\nx=\xE4\r\n",
            writeString("A", "y", QStringLiteral("łódź")), true,
            "[A]\r\nx=\xE4\r\ny=\xEF\xBB\xBF\xC5\x82\xC3\xB3"
            "d\xC5\xBA\r\n",
            "A", "x", QStringLiteral("ä") },
        IniCase { "germanWindowsLineThatLooksLikeUtf8", "[A]\r\nk=Viel Spa\xDF\x85\r\n",
            writeString("A", "j", QStringLiteral("Ελλάδα")), true,
            "[A]\r\nk=Viel Spa\xDF\x85\r\nj=\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\r\n",
            "A", "k", QStringLiteral("Viel Spaß…") },
        IniCase { "unmarkedUtf8LineOfAnotherWriter", "[A]\r\nk = \xD0\x9F\xD1\x80\xD0\xB8\r\n", {}, true, {},
            "A", "k", QStringLiteral("При") },
        // A key Windows-1252 cannot hold carries the mark at the start of its line.
        IniCase { "greekKeyWrittenAsUtf8", "[A]\r\n", writeString("A", "Ελλάδα", QStringLiteral("ja")), true,
            "[A]\r\n\xEF\xBB\xBF\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1=ja\r\n", "a", "ελλάδα",
            "ja" },
        // A file cannot begin with a marked line (the mark would announce UTF-8 for the
        // whole file): such a file is written as UTF-8 throughout.
        IniCase { "markedFirstLineMakesAUtf8File", "", writeString("Αθήνα", "k", QStringLiteral("Spaß…")),
            true, "\xEF\xBB\xBF[\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1]\r\nk=Spa\xC3\x9F\xE2\x80\xA6\r\n",
            "Αθήνα", "k", QStringLiteral("Spaß…") },
        IniCase { "markedLineMovingToTheTop",
            "[A]\r\nx=1\r\n\xEF\xBB\xBF[\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1]\r\nk=Spa\xDF\x85\r\n",
            [](PrivateProfile& ini) { return ini.DeleteSection(QStringLiteral("A")); }, true,
            "\xEF\xBB\xBF[\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1]\r\nk=Spa\xC3\x9F\xE2\x80\xA6\r\n",
            "Αθήνα", "k", QStringLiteral("Spaß…") },
        IniCase { "byteOrderMarkFileStaysUtf8", "\xEF\xBB\xBF[A]\r\n",
            writeString("A", "k", QStringLiteral("ä")), true, "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\n", "A", "k",
            QStringLiteral("ä") },
        // UTF-16 files, as the Windows profile functions write them: read, and written
        // back in UTF-16 with their mark.
        IniCase { "utf16LeRead", utf16(true, "; Kopf\r\n[Orte]\r\nStadt = Αθήνα\r\n"), {}, true, {}, "orte",
            "STADT", QStringLiteral("Αθήνα") },
        IniCase { "utf16BeRead", utf16(false, "[Orte]\nStadt=Köln – Dom €"), {}, true, {}, "Orte", "Stadt",
            QStringLiteral("Köln – Dom €") },
        IniCase { "utf16LeNewKey", utf16(true, "; Kopf\r\n[A]\r\nx=1\r\nUnbekannt\r\n\r\n[B]\r\n"),
            writeString("A", "y", QStringLiteral("łódź")), true,
            utf16(true, "; Kopf\r\n[A]\r\nx=1\r\nUnbekannt\r\ny=łódź\r\n\r\n[B]\r\n"), "A", "y",
            QStringLiteral("łódź") },
        IniCase { "utf16BeNewSection", utf16(false, "[A]\nx=1\n"),
            writeString("Neu", "k", QStringLiteral("ä")), true, utf16(false, "[A]\nx=1\n[Neu]\nk=ä\n"), "neu",
            "k", QStringLiteral("ä") },
        IniCase { "utf16ReplaceKeepsTheRest", utf16(true, "[A]\r\n; alt\r\nk = 1 ; x\r\nj=2"),
            writeString("A", "K", QStringLiteral("😀")), true, utf16(true, "[A]\r\n; alt\r\nk = 😀\r\nj=2"),
            "A", "k", QStringLiteral("😀") },
        IniCase { "utf16DeleteKey", utf16(true, "[A]\r\nx=1\r\ny=2\r\n"),
            [](PrivateProfile& ini) { return ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x")); }, true,
            utf16(true, "[A]\r\ny=2\r\n"), "A", "y", "2" },
        IniCase { "utf16OddLastByteKept", utf16(true, "[A]\r\nx=1\r\n") + 'Z',
            writeString("A", "y", QStringLiteral("2")), true, utf16(true, "[A]\r\nx=1\r\ny=2\r\n") + 'Z', "A",
            "y", "2" },
        IniCase { "writeIntInCLocale", "[A]\r\n",
            [](PrivateProfile&
                    ini) { return ini.WriteInt(QStringLiteral("A"), QStringLiteral("n"), -1234567); },
            true, "[A]\r\nn=-1234567\r\n", "A", "n", "-1234567" },
        IniCase { "deleteKey", "[A]\r\nx=1\r\n; bleibt\r\ny=2\r\n",
            [](PrivateProfile& ini) { return ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X")); }, true,
            "[A]\r\n; bleibt\r\ny=2\r\n", "A", "x", {} },
        IniCase { "deleteMissingKeyChangesNothing", "[A]\r\nx=1\r\n",
            [](PrivateProfile& ini) { return ini.DeleteKey(QStringLiteral("A"), QStringLiteral("nix")); },
            true, {}, "A", "x", "1" },
        IniCase { "deleteSectionWithItsLines", "; Kopf\r\n[A]\r\nx=1\r\n; zu A\r\n\r\n[B]\r\ny=2\r\n",
            [](PrivateProfile& ini) { return ini.DeleteSection(QStringLiteral("a")); }, true,
            "; Kopf\r\n[B]\r\ny=2\r\n", "B", "y", "2" },
        IniCase { "refuseKeyWithEquals", "[A]\r\n", writeString("A", "a=b", "c"), false, {}, "A", "a", {} },
        IniCase {
            "refuseKeyLookingLikeComment", "[A]\r\n", writeString("A", ";k", "c"), false, {}, "A", ";k", {} },
        IniCase { "refuseLineBreakInValue", "[A]\r\nk=1\r\n", writeString("A", "k", "1\r\n[B]"), false, {},
            "A", "k", "1" },
        IniCase { "refuseLineBreakInSection", "", writeString("A]\n[B", "k", "1"), false, {}, "B", "k", {} }),
    [](const ::testing::TestParamInfo<IniCase>& p) { return std::string(p.param.name); });

// A stray byte in a line of a UTF-16 file: only that line is lost to the reads, the lines
// after it read right in their new alignment, and the file's bytes come back unchanged, also
// around an edit elsewhere.
TEST(PrivateProfile, Utf16StrayByteCostsOnlyItsLine)
{
    const char* text = "; Kopf\r\n[A]\r\nx=1\r\ny=K\xC3\xB6ln \xE2\x80\x93 Dom\r\nz=3\r\n[B]\r\nw=4\r\n";
    const QStringList linesOfA
        = { QStringLiteral("x=1"), QStringLiteral("y=K\u00F6ln \u2013 Dom"), QStringLiteral("z=3") };
    struct Fall
    {
        const char* name;
        bool littleEndian;
        QList<const char*> marks; // the stray byte goes `offset` bytes into the first occurrence of each
        // Counted in bytes, not characters: 0 puts the stray byte before the mark, 1 splits its
        // first code unit, and 2 puts it between the first and the second.
        int offset;
        char stray;
        QList<qsizetype> damaged;
    };
    const Fall faelle[] = {
        { "LE, inside a value", true, { "=K" }, 1, '\x7F', { 4 } },
        { "BE, inside a value", false, { "=K" }, 1, '\x7F', { 4 } },
        { "LE, a stray line feed byte", true, { "x=" }, 1, '\n', { 3 } },
        { "BE, a stray NUL at the line's start", false, { "y=" }, 0, '\0', { 4 } },
        { "LE, right before the line end", true, { "m\r" }, 2, '\xFF', { 4 } },
        { "LE, two lines, the alignment comes back twice", true, { "x=", "=K" }, 1, 'Q', { 3, 4 } },
        { "BE, in a comment", false, { "Ko" }, 1, '\xD8', { 1 } },
    };
    for (const Fall& f : faelle) {
        QByteArray bytes = utf16(f.littleEndian, text);
        for (const char* mark : f.marks) {
            // mid(2) takes off the byte-order mark that utf16() puts in front, which occurs only
            // at the start of the file. The search runs on the bytes as already changed, so a
            // second mark is found at its shifted position.
            const qsizetype at = bytes.indexOf(utf16(f.littleEndian, mark).mid(2));
            ASSERT_GE(at, 0) << f.name;
            bytes.insert(at + f.offset, f.stray);
        }
        IniDocument doc(bytes);
        QList<qsizetype> damaged;
        for (const IniDocument::DamagedLine& line : doc.damagedLines())
            damaged.append(line.number);
        EXPECT_EQ(damaged, f.damaged) << f.name;
        QStringList expectedOfA;
        for (qsizetype i = 0; i < linesOfA.size(); ++i) {
            if (!f.damaged.contains(i + 3))
                expectedOfA.append(linesOfA[i]);
        }
        EXPECT_EQ(doc.sectionLines(u"A"), expectedOfA) << f.name;
        EXPECT_EQ(doc.value(u"B", u"w"), QStringLiteral("4")) << f.name;
        EXPECT_EQ(doc.sectionNames(), QStringList({ QStringLiteral("A"), QStringLiteral("B") })) << f.name;
        // Taken before the edit below: parsing and writing back must carry the stray bytes along,
        // not repair or drop them.
        EXPECT_EQ(doc.toBytes(), bytes) << f.name;

        // [B] is the last section and the text ends with a line break, so the new line lands at
        // the very end. The expected bytes are therefore the damaged input plus v=5 in the file's
        // own byte order, even where the stray byte leaves that end at an odd offset.
        ASSERT_EQ(doc.setValue(u"B", u"v", u"5"), IniDocument::Edit::Changed) << f.name;
        EXPECT_EQ(doc.toBytes(), bytes + utf16(f.littleEndian, "v=5\r\n").mid(2)) << f.name;
    }
}

// Reading stops at the first character that does not belong to the number, so 12abc gives 12 and
// 1.5 gives 1. Text without a leading number gives 0, not the default; the default 42 is for an
// empty value or a missing key.
TEST(PrivateProfile, IntegersReadAsTheLeadingNumber)
{
    struct
    {
        const char* value;
        // Large numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1, 2147483648 is 2^31
        // and gives the smallest int. That one is spelled -2147483647 - 1 because 2147483648 by
        // itself does not fit an int.
        int expected;
    } cases[] = {
        { "17", 17 },
        { "-5", -5 },
        { "+3", 3 },
        { " 8 ", 8 },
        { "12abc", 12 },
        { "abc", 0 },
        { "", 42 },
        { "0x1F", 31 },
        { "0b101", 5 },
        { "0o17", 15 },
        { "4294967297", 1 },
        { "2147483648", -2147483647 - 1 },
        { "-1", -1 },
        { "1.5", 1 },
    };
    TempTree tree;
    for (const auto& c : cases) {
        const QString path = tree.write(QStringLiteral("n.ini"), QByteArray("[N]\r\nv=") + c.value + "\r\n");
        PrivateProfile ini(path);
        EXPECT_EQ(ini.GetInt(QStringLiteral("N"), QStringLiteral("v"), 42), c.expected) << c.value;
    }
    // The file still holds the last case of the loop; what counts here is only that it has no key
    // `fehlt`.
    PrivateProfile ini(tree.file(QStringLiteral("n.ini")));
    EXPECT_EQ(ini.GetInt(QStringLiteral("N"), QStringLiteral("fehlt"), 42), 42);
}

TEST(PrivateProfile, ListsSectionsKeysAndRawLines)
{
    TempTree tree;
    PrivateProfile ini(tree.write(QStringLiteral("l.ini"),
        "[Eins]\r\nb=1\r\n  a = 2 ; x  \r\n; Kommentar=1\r\nohne\r\nB=3\r\n\r\n"
        "[Zwei]\r\n[eins]\r\nc=4\r\n"));
    EXPECT_EQ(ini.GetSectionNames(), (QStringList { "Eins", "Zwei" }));
    // B=3 repeats b in another case, so the key is listed once, in its first spelling. The line
    // with ; and the one without "=" are no keys.
    EXPECT_EQ(ini.GetKeyNames(QStringLiteral("EINS")), (QStringList { "b", "a" }));
    // Unlike the key names, the raw lines keep comments, text without "=" and repeated keys. Only
    // the outer blanks and the empty line go. c=4 is absent because [eins] repeats [Eins], and
    // lookups stop at the first section of a name.
    EXPECT_EQ(ini.GetSection(QStringLiteral("eins")),
        (QStringList { "b=1", "a = 2 ; x", "; Kommentar=1", "ohne", "B=3" }));
    EXPECT_TRUE(ini.GetSection(QStringLiteral("Zwei")).isEmpty());
    // A section that does not exist gives the same empty list as one without lines, so callers
    // cannot tell the two apart by this call.
    EXPECT_TRUE(ini.GetSection(QStringLiteral("Drei")).isEmpty());
}

TEST(PrivateProfile, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    TempTree tree;
    const QString path = tree.file(QStringLiteral("neu.ini"));
    PrivateProfile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_FALSE(ini.isReadOnly());
    EXPECT_EQ(
        ini.GetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini.GetSectionNames().isEmpty());
    // Deleting from a file that is not there counts as success, since the section is gone either
    // way.
    EXPECT_TRUE(ini.DeleteSection(QStringLiteral("A")));
    EXPECT_FALSE(QFile::exists(path)) << "a delete on a missing file creates nothing";

    EXPECT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // With no existing line to take the style from, a new file gets CRLF line ends.
    EXPECT_EQ(TempTree::read(path), QByteArray("[A]\r\nk=v\r\n"));

    // Windows creates no folders for a profile file, and neither do we.
    PrivateProfile nested(tree.file(QStringLiteral("fehlt/neu.ini")));
    EXPECT_FALSE(nested.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(QFileInfo::exists(tree.file(QStringLiteral("fehlt"))));
}

TEST(PrivateProfile, ReadOnlyFileIsNeverTouched)
{
    TempTree tree;
    const QByteArray content("[A]\r\nk=1\r\n[B]\r\nx=2\r\n");
    const QString path = tree.write(QStringLiteral("ro.ini"), content);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    struct stat before
    {
    };
    // Inode and modification time are kept because equal contents alone would not reveal a
    // rewrite: replacing the file would change the inode, writing in place would change the time.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    PrivateProfile ini(path);
    EXPECT_TRUE(ini.isReadOnly());
    EXPECT_EQ(ini.GetString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    // These succeed even for root, who ignores permissions: the engine checks the bit.
    EXPECT_FALSE(ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("9")));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("9")));
    EXPECT_FALSE(ini.WriteInt(QStringLiteral("A"), QStringLiteral("n"), 5));
    EXPECT_FALSE(ini.DeleteKey(QStringLiteral("A"), QStringLiteral("k")));
    EXPECT_FALSE(ini.DeleteSection(QStringLiteral("B")));
    // Update takes its own route to the file through a callback, so the refusal has to hold there
    // as well, even though the callback does change the document.
    EXPECT_FALSE(ini.Update([](IniDocument& doc) { doc.removeSection(u"A"); }));

    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(TempTree::read(path), content);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files), QStringList { "ro.ini" });
    // The refused edits must not linger in the object: it still answers 1, although it was asked
    // to write 9, to delete the key and to remove its section.
    EXPECT_EQ(ini.GetString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
}

// Lets the process hit a file-size limit as a full disk would hit the write:
// write() fails with EFBIG instead of the signal ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The order matters: the old limit is saved before it is changed, and SIGXFSZ is ignored
        // before the lower limit takes effect, because the signal's default action ends the
        // process.
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit goes down. A process without privileges cannot raise a lowered hard
        // limit again, so the destructor could not undo that.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order of the constructor: the limit is lifted while the signal is still
        // ignored, so no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Limit and signal handling belong to the whole process, not to this object. Any other file
    // written while an instance lives meets the same limit, so keep its scope narrow.
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(PrivateProfile, InterruptedWriteLeavesTheOldFileWhole)
{
    TempTree tree;
    QByteArray content("; Einstellungen\r\n[Allgemein]\r\n");
    // The 50 lines and the two above them come to 760 bytes. Neither the changed file nor the one
    // without the 13 bytes of Key0 can fit into the 64 bytes allowed below.
    for (int i = 0; i < 50; ++i)
        content += "Key" + QByteArray::number(i) + "=Wert " + QByteArray::number(i) + "\r\n";
    const QString path = tree.write(QStringLiteral("k.ini"), content);
    PrivateProfile ini(path);
    ASSERT_EQ(ini.GetString(QStringLiteral("Allgemein"), QStringLiteral("Key7")), QStringLiteral("Wert 7"));

    {
        FileSizeLimit limit(64); // the new file cannot grow past 64 bytes
        EXPECT_FALSE(
            ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Key7"), QStringLiteral("neu")));
        EXPECT_FALSE(ini.DeleteKey(QStringLiteral("Allgemein"), QStringLiteral("Key0")));
    }
    EXPECT_EQ(TempTree::read(path), content);
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files), QStringList { "k.ini" }) << "no temporary file left";
    // A failed write must not leave its value in the object either: "neu" never reached the disk,
    // so reading it back here would be wrong.
    EXPECT_EQ(ini.GetString(QStringLiteral("Allgemein"), QStringLiteral("Key7")), QStringLiteral("Wert 7"));

    // Once space is back, the same write goes through.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Key7"), QStringLiteral("neu")));
    // A fresh object is used so that the answer comes from the file and not from what `ini`
    // remembers.
    EXPECT_EQ(PrivateProfile(path).GetString(QStringLiteral("Allgemein"), QStringLiteral("Key7")),
        QStringLiteral("neu"));
}

TEST(PrivateProfile, SeesChangesMadeBehindItsBack)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("c.ini"), "[Debug]\r\nDebug=1\r\n");
    PrivateProfile reader(path);
    ASSERT_EQ(reader.GetInt(QStringLiteral("Debug"), QStringLiteral("Debug"), 0), 1);

    // Same size, rewritten in place.
    tree.write(QStringLiteral("c.ini"), "[Debug]\r\nDebug=0\r\n");
    // The size is no hint here, as Debug=1 and Debug=0 are equally long, so the reader must notice
    // the change in another way. The default differs from the expected value in each of these
    // reads; otherwise a key that was not found would pass unnoticed.
    EXPECT_EQ(reader.GetInt(QStringLiteral("Debug"), QStringLiteral("Debug"), 1), 0);

    // Another writer (atomic replace: a new inode).
    PrivateProfile writer(path);
    ASSERT_TRUE(writer.WriteInt(QStringLiteral("Debug"), QStringLiteral("Debug"), 2));
    EXPECT_EQ(reader.GetInt(QStringLiteral("Debug"), QStringLiteral("Debug"), 0), 2);

    // The reader's own write starts from the current file, so nothing of the other's is lost.
    ASSERT_TRUE(
        writer.WriteString(QStringLiteral("Debug"), QStringLiteral("REMOTE_COMPUTER"), QStringLiteral("pc")));
    ASSERT_TRUE(
        reader.WriteString(QStringLiteral("Debug"), QStringLiteral("REMOTE_KENNUNG"), QStringLiteral("k")));
    // REMOTE_COMPUTER stands before REMOTE_KENNUNG because the reader added its key to the file
    // the writer had just left. Had it written from its older copy, the first of the two would be
    // missing.
    EXPECT_EQ(
        TempTree::read(path), QByteArray("[Debug]\r\nDebug=2\r\nREMOTE_COMPUTER=pc\r\nREMOTE_KENNUNG=k\r\n"));

    QFile::remove(path);
    // Once the file is gone, the cached content no longer counts and the default comes back.
    EXPECT_EQ(reader.GetInt(QStringLiteral("Debug"), QStringLiteral("Debug"), 7), 7);
}

TEST(PrivateProfile, KeepsPermissionsAndWritesThroughSymbolicLinks)
{
    TempTree tree;
    const QString target = tree.write(QStringLiteral("echt/p.ini"), "[A]\r\nk=1\r\n");
    const QFileDevice::Permissions perms
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, perms));
    const QString link = tree.file(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(target, link));

    PrivateProfile ini(link);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    // Replacing the file at the link's own path would leave a regular file here and the old text
    // in the target. The write has to resolve the link first.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TempTree::read(target), QByteArray("[A]\r\nk=2\r\n"));
    // The mask keeps the owner, group and other digits and leaves out 0x0700, the rights of the
    // current user, which Qt reports in addition and which depend on who runs the test. What
    // remains must be 0x6040.
    EXPECT_EQ(int(QFile::permissions(target)) & 0x7077, int(perms));
}

TEST(PrivateProfile, WhatCannotBeReadIsNeverOverwritten)
{
    TempTree tree;
    // A folder and a FIFO in place of the file: reads give the defaults without
    // blocking, writes refuse rather than replace something they could not read.
    const QString folder = tree.mkdir(QStringLiteral("ordner.ini"));
    PrivateProfile onFolder(folder);
    EXPECT_EQ(onFolder.GetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_FALSE(onFolder.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QString fifo = tree.file(QStringLiteral("fifo.ini"));
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does so
    // here, so an engine that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrivateProfile onFifo(fifo);
    EXPECT_EQ(
        onFifo.GetString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(onFifo.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // A replace would have put a regular file in the FIFO's place.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(PrivateProfile, UpdateWritesSeveralChangesOnceAndSkipsNoOps)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("u.ini"), "[MRU]\r\nFile1=a\r\nFile2=b\r\n[X]\r\ny=1\r\n");
    PrivateProfile ini(path);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    // Writing what is already there does not rewrite the file.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("X"), QStringLiteral("y"), QStringLiteral("1")));
    // A callback that changes nothing is still a success, but it must not lead to a write.
    EXPECT_TRUE(ini.Update([](IniDocument&) {}));
    struct stat same
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &same), 0);
    // A write puts a new file in place of the old one, so an unchanged inode shows that neither
    // call above wrote.
    EXPECT_EQ(same.st_ino, before.st_ino);

    // Removing the section takes File1 and File2 with it, matched without regard to case. Setting
    // File1 then finds no [MRU] and creates it at the end of the file, which is why [X] comes
    // first in the result and File2 is gone.
    EXPECT_TRUE(ini.Update([](IniDocument& doc) {
        doc.removeSection(u"mru");
        doc.setValue(u"MRU", u"File1", u"c");
    }));
    EXPECT_EQ(TempTree::read(path), QByteArray("[X]\r\ny=1\r\n[MRU]\r\nFile1=c\r\n"));
}

} // namespace
