/*
 * Sets the raw section reader, CUtil::ReadIniSection, against the trimming one,
 * CIniFile::ReadSection. The raw reader splits a line at its first "=" and appends both parts
 * unchanged to the caller's lists. It takes a profile, a path or neither, and in the last case
 * reads the program INI registered in CoreServices.
 */
#include "core/Util.h"
#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// The section both readers are measured against: a comment holding "=", an entry
// with blanks and a trailing ";" remark, and a line without "=".
const QByteArray kSection = "[Liste]\r\n"
                            "; Kommentar = alt\r\n"
                            "Name = Wert ; alt\r\n"
                            "ohne Gleichheitszeichen\r\n"
                            "[Danach]\r\nx=1\r\n";

TEST(UtilIni, RawAndTrimmedSectionReadsDiffer)
{
    TempTree tree;
    PrivateProfile ini(tree.write(QStringLiteral("s.ini"), kSection));

    QStringList keys;
    QStringList values;
    CUtil::ReadIniSection(ini, QStringLiteral("liste"), keys, values);
    // The comment line counts as an entry here because it holds a "=", and its blanks and ";" are
    // kept. The line without "=" gives nothing.
    EXPECT_EQ(keys, (QStringList { "; Kommentar ", "Name " }));
    EXPECT_EQ(values, (QStringList { " alt", " Wert ; alt" }));

    QStringList trimmedKeys;
    QStringList trimmedValues;
    EXPECT_TRUE(CIniFile::ReadSection(ini, QStringLiteral("liste"), &trimmedKeys, &trimmedValues));
    EXPECT_EQ(trimmedKeys, QStringList { "Name" });
    // The same line loses its blanks and everything from the ";" on.
    EXPECT_EQ(trimmedValues, QStringList { "Wert" });
}

TEST(UtilIni, RawReadAppendsAndKeepsEverythingAfterTheFirstEquals)
{
    TempTree tree;
    const QString path
        = tree.write(QStringLiteral("r.ini"), "[DB_0001]\r\nDB=Urlaub\r\nPath=D:\\Fotos\\a=b;c\r\nLeer=\r\n");
    QStringList keys { "schon da" };
    QStringList values { "x" };
    CUtil::ReadIniSection(QStringLiteral("db_0001"), keys, values, path);
    EXPECT_EQ(keys, (QStringList { "schon da", "DB", "Path", "Leer" }));
    // The path holds a second "=" and a ";": the split at the first "=" leaves both in the value.
    EXPECT_EQ(values, (QStringList { "x", "Urlaub", "D:\\Fotos\\a=b;c", "" }));

    // Missing section and missing file leave the lists alone.
    CUtil::ReadIniSection(QStringLiteral("fehlt"), keys, values, path);
    CUtil::ReadIniSection(QStringLiteral("DB_0001"), keys, values, tree.file(QStringLiteral("nix.ini")));
    EXPECT_EQ(keys.size(), 4);
    EXPECT_EQ(values.size(), 4);
}

TEST(UtilIni, EmptyFileNameMeansTheProgramIni)
{
    TempTree tree;
    PrivateProfile program(tree.write(QStringLiteral("Korvinax.ini"), "[Datenbank_Alle]\r\nDB_1=1\r\n"));
    QStringList keys;
    QStringList values;

    {
        ScopedServicesChange ohne([](CoreServices& s) { s.document.programProfile = nullptr; });
        CUtil::ReadIniSection(QStringLiteral("Datenbank_Alle"), keys, values);
        EXPECT_TRUE(keys.isEmpty()) << "no program INI registered: nothing to read";
    }
    {
        ScopedServicesChange mit([&](CoreServices& s) { s.document.programProfile = &program; });
        CUtil::ReadIniSection(QStringLiteral("Datenbank_Alle"), keys, values);
    }
    // Exactly one key also shows that the call without a profile added nothing, since the reader
    // appends to what is there.
    EXPECT_EQ(keys, QStringList { "DB_1" });
    EXPECT_EQ(values, QStringList { "1" });
}

} // namespace
