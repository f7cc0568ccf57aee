// The checked profile writers and the texts of several lines in one INI value.

#include "shell/services/ProfileDienste.h"

#include "platform/ini/PrivateProfile.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks how a text of several lines is kept in one INI value and how the checked writers report
// success. Breaks go into the file as a backslash followed by n and come back as LF, so the tests
// look at the raw bytes as well as at the text read again. The writers run against a writable and
// a read-only INI, and the last test covers an object built without a profile of its own.
const QString kSection = QStringLiteral("Texte");
const QString kEntry = QStringLiteral("Kommentar");

struct TextCase
{
    const char* name;
    QString text; // as the caller hands it in
    QByteArray stored; // the value's bytes in the INI line (a new INI is written in Windows-1252)
    QString back; // what GetProfileText returns
};

TEST(ProfileText, LineBreaksOfEveryKindRoundTripAsLF)
{
    // A CR LF pair has to count as one break before single CRs and LFs are looked at: the mixed
    // row holds three breaks, not four. The order inside the pair matters, so LF CR gives two.
    const QList<TextCase> cases = {
        { "crlf", QStringLiteral("Zeile 1\r\nZeile 2"), "Zeile 1\\nZeile 2",
            QStringLiteral("Zeile 1\nZeile 2") },
        { "lf", QStringLiteral("Zeile 1\nZeile 2"), "Zeile 1\\nZeile 2", QStringLiteral("Zeile 1\nZeile 2") },
        { "cr", QStringLiteral("Zeile 1\rZeile 2"), "Zeile 1\\nZeile 2", QStringLiteral("Zeile 1\nZeile 2") },
        { "mixed", QStringLiteral("a\r\nb\nc\rd"), "a\\nb\\nc\\nd", QStringLiteral("a\nb\nc\nd") },
        { "lf cr is two breaks", QStringLiteral("a\n\rb"), "a\\n\\nb", QStringLiteral("a\n\nb") },
        { "empty lines", QStringLiteral("a\r\n\r\nb\n\nc"), "a\\n\\nb\\n\\nc",
            QStringLiteral("a\n\nb\n\nc") },
        { "break at the end", QStringLiteral("a\r\n"), "a\\n", QStringLiteral("a\n") },
        { "one line", QStringLiteral("Ostsee 2024, Rügen"),
            "Ostsee 2024, R\xfc"
            "gen",
            QStringLiteral("Ostsee 2024, Rügen") },
        { "empty", QString(), "", QString() },
        // The stored form has no escape for itself: a backslash-n the user typed comes back
        // as a break, as INIs of older versions store their breaks that way.
        { "typed backslash n", QStringLiteral("C:\\neu\\bilder"), "C:\\neu\\bilder",
            QStringLiteral("C:\neu\\bilder") },
        { "other backslashes stay", QStringLiteral("a\\tb\\\\c"), "a\\tb\\\\c",
            QStringLiteral("a\\tb\\\\c") },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const QString path = tree.file(QStringLiteral("Korvinax.ini"));
        PrivateProfile ini(path);
        const ProfileDienste dienste(ini);
        ASSERT_TRUE(dienste.WriteProfileText(kSection, kEntry, c.text));
        const QByteArray bytes = TempTree::read(path);
        EXPECT_TRUE(bytes.contains("\r\nKommentar=" + c.stored + "\r\n")) << bytes.toStdString();
        // One LF ends the section header and one ends the entry. This holds because each row
        // starts with a new INI; an LF written unconverted would raise the count.
        EXPECT_EQ(bytes.count('\n'), 2) << "the text fits one INI line";
        EXPECT_EQ(dienste.GetProfileText(kSection, kEntry), c.back);
        // Decoding as Latin-1 fits because the one non-ASCII byte, 0xFC for ü, means the same in
        // Windows-1252.
        EXPECT_EQ(ProfileDienste::ZuProfilText(c.text), QString::fromLatin1(c.stored));
    }
}

TEST(ProfileText, MissingEntryReadsEmpty)
{
    TempTree tree;
    PrivateProfile ini(tree.write(QStringLiteral("Korvinax.ini"), "[Texte]\r\nAnders=1\r\n"));
    EXPECT_EQ(ProfileDienste(ini).GetProfileText(kSection, kEntry), QString());
}

TEST(ProfileText, OldCrLfValuesReadWithLF)
{
    TempTree tree;
    // The INI is written by hand, so reading is checked without the writer's help. Two stored
    // breaks in a row must leave an empty line before "drei".
    PrivateProfile ini(
        tree.write(QStringLiteral("Korvinax.ini"), "[Texte]\r\nKommentar=eins\\nzwei\\n\\ndrei\r\n"));
    EXPECT_EQ(ProfileDienste(ini).GetProfileText(kSection, kEntry), QStringLiteral("eins\nzwei\n\ndrei"));
}

TEST(ProfileWriters, WritableIniTakesEachWrite)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("Korvinax.ini"), "[Allgemein]\r\nAlt=1\r\n");
    PrivateProfile ini(path);
    const ProfileDienste dienste(ini);
    EXPECT_TRUE(dienste.WriteProfileStringChecked(
        QStringLiteral("Allgemein"), QStringLiteral("Text"), QStringLiteral("x y")));
    EXPECT_TRUE(dienste.WriteProfileIntChecked(QStringLiteral("Allgemein"), QStringLiteral("Zahl"), -42));
    EXPECT_EQ(TempTree::read(path), QByteArray("[Allgemein]\r\nAlt=1\r\nText=x y\r\nZahl=-42\r\n"));
}

TEST(ProfileWriters, ReadOnlyIniKeepsItsBytesAndTime)
{
    TempTree tree;
    const QByteArray original = "[Allgemein]\r\nText=alt\r\nZahl=1\r\n";
    const QString path = tree.write(QStringLiteral("Korvinax.ini"), original);
    // A time well in the past, in whole seconds: even a rewrite with the same bytes would move the
    // file's time to now and be noticed.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'500'000'000);
    {
        // Qt sets the time only through an open file, so this comes before the write permission is
        // taken away; the block closes the file first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    PrivateProfile ini(path);
    const ProfileDienste dienste(ini);
    const QString s = QStringLiteral("Allgemein");
    EXPECT_FALSE(dienste.WriteProfileStringChecked(s, QStringLiteral("Text"), QStringLiteral("neu")));
    EXPECT_FALSE(dienste.WriteProfileStringChecked(s, QStringLiteral("Neu"), QStringLiteral("neu")));
    EXPECT_FALSE(dienste.WriteProfileIntChecked(s, QStringLiteral("Zahl"), 2));
    EXPECT_FALSE(dienste.WriteProfileText(s, QStringLiteral("Text"), QStringLiteral("a\nb")));

    EXPECT_EQ(TempTree::read(path), original);
    EXPECT_EQ(QFileInfo(path).lastModified(), past);
    // The refused values must not linger in the profile object either: reading still gives the
    // file's text.
    EXPECT_EQ(dienste.GetProfileText(s, QStringLiteral("Text")), QStringLiteral("alt"));
    // Gives the owner write access back before the tree goes out of scope. The checks above are
    // not fatal, so a failed one does not skip this line.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

class ProgramProfileTest : public CoreServicesFixture
{
};

TEST_F(ProgramProfileTest, DefaultObjectWorksOnTheInstalledProgramIni)
{
    // Built before any program INI is installed and used unchanged afterwards, which shows that
    // the object looks up the profile at each call and does not keep the one it found when
    // constructed.
    const ProfileDienste dienste;
    EXPECT_FALSE(dienste.WriteProfileText(kSection, kEntry, QStringLiteral("a")))
        << "no program INI installed";
    EXPECT_EQ(dienste.GetProfileText(kSection, kEntry), QString());

    TempTree tree;
    PrivateProfile ini(tree.file(QStringLiteral("Korvinax.ini")));
    changeServices([&ini](CoreServices& s) { s.document.programProfile = &ini; });
    EXPECT_TRUE(dienste.WriteProfileText(kSection, kEntry, QStringLiteral("a\nb")));
    EXPECT_EQ(ini.GetString(kSection, kEntry), QStringLiteral("a\\nb"));
    EXPECT_EQ(dienste.GetProfileText(kSection, kEntry), QStringLiteral("a\nb"));
}

} // namespace
