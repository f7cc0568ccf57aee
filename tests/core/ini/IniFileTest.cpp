/*
 * Runs the INI helpers against real files in a temporary folder and compares the lists they return
 * and the bytes left on disk. A helper is given a path or a PrivateProfile; with neither it works
 * on the profile registered as document.programProfile in CoreServices. Tests that need this
 * registration make it with a ScopedServicesChange declared after the profile, so that the
 * registration ends before the profile is destroyed.
 */
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/ini/UtilIni.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadSectionTrimsAndCutsAtTheLastSemicolon)
{
    TempTree tree;
    // The file is written as single-byte ANSI text without a byte order mark, so \xE4 has to come
    // back as "ä".
    const QString path = tree.write(QStringLiteral("KeyWort.ini"),
        "[BILDTYP]\r\n"
        "  1 =  Landschaft  \r\n"
        "2=Portr\xE4t; alt ; sehr alt\r\n"
        ";3=auskommentiert\r\n"
        "4=\r\n"
        "[Thesaurus]\r\n"
        "17=Natur|B\xE4ume|Eiche\r\n");
    // An entry already in the list shows that ReadSection appends instead of clearing first.
    QStringList keys { "vorher" };
    QStringList values;
    EXPECT_TRUE(CIniFile::ReadSection(QStringLiteral("bildtyp"), &keys, &values, path));
    EXPECT_EQ(keys, (QStringList { "vorher", "1", "2", "4" }));
    // For key 2 the cut at the last ";" leaves "Porträt; alt " and trimming then removes the
    // blank. The commented-out key 3 gives no entry, while "4=" gives an empty value, so both
    // lists grow by the same three places.
    EXPECT_EQ(values, (QStringList { "Landschaft", QStringLiteral("Porträt; alt"), "" }));

    // Either list may be left out.
    QStringList onlyValues;
    EXPECT_TRUE(CIniFile::ReadSection(QStringLiteral("Thesaurus"), nullptr, &onlyValues, path));
    EXPECT_EQ(onlyValues, QStringList { QStringLiteral("Natur|Bäume|Eiche") });
    QStringList onlyKeys;
    EXPECT_TRUE(CIniFile::ReadSection(QStringLiteral("Thesaurus"), &onlyKeys, nullptr, path));
    EXPECT_EQ(onlyKeys, QStringList { "17" });

    // Missing section or file: lists unchanged, still true.
    EXPECT_TRUE(CIniFile::ReadSection(QStringLiteral("FEHLT"), &keys, &values, path));
    EXPECT_TRUE(
        CIniFile::ReadSection(QStringLiteral("BILDTYP"), &keys, &values, tree.file(QStringLiteral("x"))));
    EXPECT_EQ(keys.size(), 4);
}

TEST(IniFile, ReadSectionIsNotCutAtSixtyFourKilobytes)
{
    // A thesaurus rewrites its whole section from what it read: a cut read would
    // drop every term past the cut.
    QByteArray content = "[Thesaurus]\r\n";
    for (int id = 1; id <= 3000; ++id)
        content += QByteArray::number(id) + "=Natur|Pflanzen|Baum Nummer " + QByteArray::number(id) + "\r\n";
    // Guards the test itself: a line has 30 bytes plus the id twice, so 3000 lines make about
    // 111,800 bytes. With a file below the limit the test would pass without proving anything.
    ASSERT_GT(content.size(), 65535);
    TempTree tree;
    PrivateProfile ini(tree.write(QStringLiteral("Thesaurus.txt"), content));
    QStringList keys;
    QStringList values;
    CIniFile::ReadSection(ini, QStringLiteral("Thesaurus"), &keys, &values);
    ASSERT_EQ(keys.size(), 3000);
    EXPECT_EQ(keys.last(), QStringLiteral("3000"));
    EXPECT_EQ(values.last(), QStringLiteral("Natur|Pflanzen|Baum Nummer 3000"));
}

TEST(IniFile, DeleteSectionRemovesItAndRespectsReadOnlyFiles)
{
    TempTree tree;
    const QString path
        = tree.write(QStringLiteral("d.ini"), "[Datenbank_Alle]\r\nDB_2=1\r\n[DB_2]\r\nDB=x\r\n");
    // The name has to match a section header, ignoring case; the key DB_2 inside [Datenbank_Alle]
    // stays.
    EXPECT_TRUE(CIniFile::DeleteSection(QStringLiteral("db_2"), path));
    EXPECT_EQ(TempTree::read(path), QByteArray("[Datenbank_Alle]\r\nDB_2=1\r\n"));

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_FALSE(CIniFile::DeleteSection(QStringLiteral("Datenbank_Alle"), path));
    EXPECT_EQ(TempTree::read(path), QByteArray("[Datenbank_Alle]\r\nDB_2=1\r\n"));

    // Empty name: the program INI, when one is registered.
    PrivateProfile program(tree.write(QStringLiteral("Korvinax.ini"), "[A]\r\nk=1\r\n[B]\r\n"));
    {
        // With no profile registered there is no file to fall back to, so the call reports
        // failure. The braces end this change before the next one is made.
        ScopedServicesChange ohne([](CoreServices& s) { s.document.programProfile = nullptr; });
        EXPECT_FALSE(CIniFile::DeleteSection(QStringLiteral("A")));
    }
    {
        ScopedServicesChange mit([&](CoreServices& s) { s.document.programProfile = &program; });
        EXPECT_TRUE(CIniFile::DeleteSection(QStringLiteral("A")));
    }
    EXPECT_EQ(TempTree::read(program.filePath()), QByteArray("[B]\r\n"));
}

// A program INI in UTF-16 little-endian, as the Windows profile functions write it once a
// value needed more than the ANSI code page.
QByteArray utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // The low byte goes first: U+0391 becomes 91 03. A character beyond U+FFFF is two QChar
    // surrogates and so takes four bytes.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEST(IniFile, Utf16ProgramIniWorksThroughEveryHelper)
{
    TempTree tree;
    // The comment before the first section and the line without "=" are there to show that later
    // writes carry them over.
    const QString text = QStringLiteral("; Kopf ; bleibt\r\n"
                                        "[SeiteEinrichten]\r\n"
                                        "UnterschriftText=Αθήνα\r\n"
                                        "Unbekannte Zeile\r\n"
                                        "[BILDTYP]\r\n"
                                        "1 = Landschaft ; alt\r\n"
                                        "2=Porträt\r\n");
    PrivateProfile program(tree.write(QStringLiteral("Korvinax.ini"), utf16Le(text)));
    ScopedServicesChange mit([&](CoreServices& s) { s.document.programProfile = &program; });

    EXPECT_EQ(
        CIniFile::GetProgramString(SettingsKeys::SeiteEinrichten::UnterschriftText), QStringLiteral("Αθήνα"));
    QStringList keys;
    QStringList values;
    CIniFile::ReadSection(QStringLiteral("bildtyp"), &keys, &values);
    EXPECT_EQ(keys, (QStringList { "1", "2" }));
    EXPECT_EQ(values, (QStringList { "Landschaft", QStringLiteral("Porträt") }));
    QStringList rawKeys;
    QStringList rawValues;
    CUtilIni::ReadIniSection(QStringLiteral("BILDTYP"), rawKeys, rawValues);
    // The raw reader keeps the leading blank and the remark that ReadSection removed above.
    EXPECT_EQ(rawValues, (QStringList { " Landschaft ; alt", QStringLiteral("Porträt") }));

    EXPECT_TRUE(CIniFile::WriteProgramString(
        SettingsKeys::SeiteEinrichten::UnterschriftText, QStringLiteral("Łódź 😀")));
    EXPECT_TRUE(CIniFile::DeleteSection(QStringLiteral("BILDTYP")));
    // Comparing whole files shows that the byte order mark and the encoding survive both the write
    // and the delete.
    EXPECT_EQ(TempTree::read(program.filePath()),
        utf16Le(QStringLiteral("; Kopf ; bleibt\r\n"
                               "[SeiteEinrichten]\r\n"
                               "UnterschriftText=Łódź 😀\r\n"
                               "Unbekannte Zeile\r\n")));
    // A second profile on the same path reads the value back from disk, independent of anything
    // the first object holds.
    PrivateProfile fresh(program.filePath());
    EXPECT_EQ(CIniFile::GetString(fresh, SettingsKeys::SeiteEinrichten::UnterschriftText),
        QStringLiteral("Łódź 😀"));
}

} // namespace
