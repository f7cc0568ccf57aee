/*
 * Drives the replacement of a program file against real files in a temporary tree: Ersetze puts
 * the source's bytes at the target and keeps the old program beside it, and the caller then
 * settles the matter with SetzeZurueck, which brings the old one back, or Behalte, which drops it.
 * Outcomes are judged by contents, mode bits and the full folder listing, so a leftover file fails
 * a test just as wrong bytes do. The failure cases share one folder, whose state is checked once
 * after all of them.
 */
#include "platform/files/ProgrammErsetzen.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Leaves out the file type bits, so the result compares directly with a chmod value. A failed stat
// gives 0, which cannot pass for the 0751 expected below.
mode_t modus(const QString& pfad)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList eintraege(const QString& ordner)
{
    // The kept old program starts with a dot, so without Hidden a leftover would go unseen. QDir
    // sorts by name unless told otherwise, and the list comparisons rely on that.
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(ProgrammErsetzen, NewFileTakesThePlaceAndTheModeAndTheOldOneCanComeBack)
{
    TempTree tree;
    const QString ordner = tree.mkdir(QStringLiteral("inst"));
    const QString ziel = tree.write(QStringLiteral("inst/korvinax"), "altes Programm");
    // Target and source get different modes: 0751 after the replacement can then only come from
    // the target, not from the source's 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(ziel).constData(), 0751), 0);
    const QString quelle = tree.write(QStringLiteral("dl/Korvinax.exe"), QByteArray(200000, 'n'));
    ASSERT_EQ(::chmod(QFile::encodeName(quelle).constData(), 0600), 0);

    QString fehler;
    const auto ersetzung = ProgrammErsetzen::Ersetze(quelle, ziel, &fehler);
    ASSERT_TRUE(ersetzung) << fehler.toStdString();
    EXPECT_EQ(TempTree::read(ziel), QByteArray(200000, 'n'));
    EXPECT_EQ(modus(ziel), mode_t(0751));
    EXPECT_TRUE(QFileInfo(ersetzung->strAlt).fileName().startsWith(QStringLiteral(".korvinax.alt-")));
    EXPECT_EQ(TempTree::read(ersetzung->strAlt), QByteArray("altes Programm"));
    EXPECT_EQ(eintraege(ordner).size(), 2); // the target and the hidden old one, no new file left
    EXPECT_TRUE(QFile::exists(quelle));

    // The start failed: the old program is back, nothing else remains.
    ASSERT_TRUE(ProgrammErsetzen::SetzeZurueck(*ersetzung));
    EXPECT_EQ(TempTree::read(ziel), QByteArray("altes Programm"));
    EXPECT_EQ(modus(ziel), mode_t(0751));
    EXPECT_EQ(eintraege(ordner), QStringList { QStringLiteral("korvinax") });

    // Again, and this time the new program runs.
    const auto zweite = ProgrammErsetzen::Ersetze(quelle, ziel);
    ASSERT_TRUE(zweite);
    ASSERT_TRUE(ProgrammErsetzen::Behalte(*zweite));
    EXPECT_EQ(TempTree::read(ziel), QByteArray(200000, 'n'));
    EXPECT_EQ(eintraege(ordner), QStringList { QStringLiteral("korvinax") });
}

TEST(ProgrammErsetzen, AFailureLeavesTheTargetAsItWas)
{
    TempTree tree;
    const QString ordner = tree.mkdir(QStringLiteral("inst"));
    const QString ziel = tree.write(QStringLiteral("inst/korvinax"), "altes Programm");
    const QString quelle = tree.write(QStringLiteral("neu"), "neues Programm");
    const QString unterordner = tree.mkdir(QStringLiteral("inst/ordner"));
    // The link leads to a valid program, so its refusal below must come from its being a link.
    ASSERT_TRUE(QFile::link(ziel, tree.file(QStringLiteral("inst/verweis"))));
    const struct
    {
        const char* what;
        QString quelle;
        QString ziel;
    } faelle[] = {
        { "missing source", tree.file(QStringLiteral("fehlt")), ziel },
        { "missing target", quelle, tree.file(QStringLiteral("inst/fehlt")) },
        { "target is a folder", quelle, unterordner },
        { "target is a link", quelle, tree.file(QStringLiteral("inst/verweis")) },
    };
    for (const auto& f : faelle) {
        QString fehler;
        EXPECT_FALSE(ProgrammErsetzen::Ersetze(f.quelle, f.ziel, &fehler)) << f.what;
        EXPECT_FALSE(fehler.isEmpty()) << f.what;
    }
    // A folder the user cannot write (root ignores the mode: then there is nothing to test).
    ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), 0555), 0);
    if (::access(QFile::encodeName(ordner).constData(), W_OK) != 0) {
        QString fehler;
        // EXPECT does not leave the test, so the folder gets its mode back even when a check here
        // fails.
        EXPECT_FALSE(ProgrammErsetzen::Ersetze(quelle, ziel, &fehler));
        EXPECT_FALSE(fehler.isEmpty());
    }
    ::chmod(QFile::encodeName(ordner).constData(), 0755);
    EXPECT_EQ(TempTree::read(ziel), QByteArray("altes Programm"));
    EXPECT_EQ(eintraege(ordner),
        (QStringList { QStringLiteral("korvinax"), QStringLiteral("ordner"), QStringLiteral("verweis") }));
}

} // namespace
