/*
 * Runs the checks a downloaded program has to pass before it may replace the installed one, and
 * the texts the download page shows. The first test builds a real program with a version one above
 * that of the running test, spoils one thing at a time and compares what Pruefe answers. The next
 * ones read the hash out of a list entry and take SHA-256 sums in pieces and over whole files. The
 * sum then goes back into Pruefe in place of reading the file. Each test builds its own data, so
 * they can run in any order.
 */
#include "helpers/holvenar/DownloadPruefung.h"
#include "core/util/UtilPfad.h"
#include "tests/holvenar/HolvenarTestHilfen.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using DownloadPruefung::Befund;

namespace {

QString text(const std::array<quint32, 4>& v, QChar trenner)
{
    QStringList teile;
    for (quint32 n : v)
        teile << QString::number(n);
    return teile.join(trenner);
}

TEST(DownloadPruefungTest, OnlyAProgramOfThisComputerWithTheOfferedHigherVersionAndHash)
{
    quint32 ms = 0;
    quint32 ls = 0;
    ASSERT_TRUE(CUtilPfad::GetFileVersionNumbers(ms, ls, QCoreApplication::applicationFilePath()));
    // Each 32-bit word carries two parts of 16 bits: ms 0x00010002 gives 1 and 2.
    const std::array<quint32, 4> v { ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF };
    const std::array<quint32, 4> neu { v[0] + 1, v[1], v[2], v[3] };
    const std::array<quint32, 4> neuer { v[0] + 2, v[1], v[2], v[3] };
    const QByteArray programm = holvenartest::programmMitVersion(neu);
    ASSERT_FALSE(programm.isEmpty());
    QByteArray andereMaschine = programm;
    // XOR with a value other than zero changes the byte whatever it was, so this copy differs from
    // the good program in one byte only.
    andereMaschine[18] = char(andereMaschine[18] ^ 0x55);
    const QByteArray hash = QCryptographicHash::hash(programm, QCryptographicHash::Sha256);

    TempTree tree;
    // Each refused case breaks a single rule. For "note other than the list" both versions are
    // above the installed one, so only their difference can refuse the file; for "not higher than
    // installed" file and list agree, so only the comparison with the installed version can.
    const struct
    {
        const char* what;
        QByteArray inhalt;
        std::array<quint32, 4> liste;
        std::optional<QByteArray> hash;
        Befund erwartet;
    } faelle[] = {
        { "all correct", programm, neu, std::nullopt, Befund::Gut },
        { "all correct with its hash", programm, neu, hash, Befund::Gut },
        { "an HTML page", "<html><body>Nicht gefunden</body></html>", neu, std::nullopt,
            Befund::KeinProgramm },
        { "a cut program", programm.left(10), neu, std::nullopt, Befund::KeinProgramm },
        { "another machine", andereMaschine, neu, std::nullopt, Befund::KeinProgramm },
        { "not higher than installed", holvenartest::programmMitVersion(v), v, std::nullopt,
            Befund::FalscheVersion },
        { "note other than the list", programm, neuer, std::nullopt, Befund::FalscheVersion },
        { "hash mismatch", programm, neu, QByteArray(32, '\x11'), Befund::FalscherHash },
    };
    for (const auto& f : faelle) {
        const QString datei = tree.write(u"dl/"_s + QString::fromUtf8(f.what), f.inhalt);
        EXPECT_EQ(DownloadPruefung::Pruefe(datei, text(f.liste, u'.'), text(v, u','), f.hash), f.erwartet)
            << f.what;
    }
}

TEST(DownloadPruefungTest, HashFollowsTheVersionOfTheEntry)
{
    const QString hex = QString(64, u'a');
    struct Fall
    {
        QString inhalt;
        std::optional<QByteArray> hash;
    };
    // A hash counts only as "sha256:" right after the version's bar, 64 hex digits and a closing
    // bar. Case does not matter in name, prefix or digits. A space before it, 63 digits, a "g" or
    // a missing bar give no hash at all, and so does an entry whose name merely ends in the one
    // looked for.
    const Fall faelle[] = {
        { u"Korvinax.zip|1.4.0.2|sha256:"_s + hex + u"|"_s, QByteArray(32, '\xAA') },
        { u"KORVINAX.ZIP|1.4.0.2|SHA256:"_s + hex.toUpper() + u"|\r\n"_s, QByteArray(32, '\xAA') },
        { u"Korvinax.zip|1.4.0.2|"_s, std::nullopt },
        { u"Korvinax.zip|1.4.0.2| sha256:"_s + hex + u"|"_s, std::nullopt },
        { u"Korvinax.zip|1.4.0.2|sha256:"_s + hex.left(63) + u"|"_s, std::nullopt },
        { u"Korvinax.zip|1.4.0.2|sha256:"_s + hex.left(63) + u"g|"_s, std::nullopt },
        { u"Korvinax.zip|1.4.0.2|sha256:"_s + hex, std::nullopt },
        { u"AltKorvinax.zip|9.9.9.9|sha256:"_s + hex + u"|"_s, std::nullopt },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DownloadPruefung::SucheHash(f.inhalt, u"Korvinax.zip"_s), f.hash) << f.inhalt.toStdString();
}

// The running sum gives SHA-256 whatever the pieces, starts over after each result, and the sum of
// a file crossing the read block's size is that of its bytes.
TEST(DownloadPruefungTest, SumOverPiecesIsTheSha256OfTheWhole)
{
    QByteArray gross((1 << 20) + 1, Qt::Uninitialized);
    // The second term changes the pattern every 512 bytes: byte 0 is 0, byte 512 is 1. With the
    // first alone every 256 bytes would be equal, and swapped or repeated blocks could go
    // unnoticed.
    for (qsizetype i = 0; i < gross.size(); ++i)
        gross[i] = char((i * 131) ^ (i >> 9));
    const struct
    {
        const char* what;
        QByteArray daten;
        qsizetype nStueck;
    } faelle[] = {
        { "nothing", {}, 1 },
        { "abc", "abc", 1 },
        { "1 MiB and a byte in uneven pieces", gross, 65537 },
        { "1 MiB and a byte at once", gross, gross.size() },
    };
    TempTree tree;
    // One object serves all cases, so a rest left over from one case would spoil the next one's
    // sum.
    DownloadPruefung::CSumme summe;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.what);
        // The last piece is what remains: 1048577 bytes in steps of 65537 make 15 full pieces and
        // one of 65522. With no data the loop does not run and the result is asked for without any
        // Dazu.
        for (qsizetype n = 0; n < f.daten.size(); n += f.nStueck)
            summe.Dazu(f.daten.constData() + n, std::min(f.nStueck, f.daten.size() - n));
        const QByteArray erwartet = QCryptographicHash::hash(f.daten, QCryptographicHash::Sha256);
        EXPECT_EQ(summe.Ergebnis(), erwartet);
        EXPECT_EQ(DownloadPruefung::DateiSumme(tree.write(u"summe/"_s + QString::fromUtf8(f.what), f.daten)),
            erwartet);
    }
    EXPECT_EQ(summe.Ergebnis().toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A missing file has no sum, unlike the empty file of the case "nothing", which has one.
    EXPECT_FALSE(DownloadPruefung::DateiSumme(tree.file(u"fehlt"_s)).has_value());

    // A sum the download gives stands for the file: a wrong one refuses it, the right one takes it.
    quint32 ms = 0;
    quint32 ls = 0;
    ASSERT_TRUE(CUtilPfad::GetFileVersionNumbers(ms, ls, QCoreApplication::applicationFilePath()));
    const std::array<quint32, 4> v { ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF };
    const std::array<quint32, 4> neu { v[0] + 1, v[1], v[2], v[3] };
    const QByteArray programm = holvenartest::programmMitVersion(neu);
    ASSERT_FALSE(programm.isEmpty());
    const QString datei = tree.write(u"programm"_s, programm);
    const QByteArray hash = QCryptographicHash::hash(programm, QCryptographicHash::Sha256);
    // Both calls use the same good file and the same expected hash; only the sum handed over as
    // the last argument differs, so it alone decides the answer.
    EXPECT_EQ(
        DownloadPruefung::Pruefe(datei, text(neu, u'.'), text(v, u','), hash, u"/proc/self/exe"_s, hash),
        Befund::Gut);
    EXPECT_EQ(DownloadPruefung::Pruefe(
                  datei, text(neu, u'.'), text(v, u','), hash, u"/proc/self/exe"_s, QByteArray(32, '\x11')),
        Befund::FalscherHash);
}

TEST(DownloadPruefungTest, TextsOfTheDownloadPage)
{
    // Sizes are cut to whole KB, not rounded: 1536 / 1024 gives 1 and 1023 / 1024 gives 0.
    EXPECT_EQ(DownloadPruefung::Dateigroesse(1536), u"Dateigröße: 1 KB"_s);
    EXPECT_EQ(DownloadPruefung::Dateigroesse(1023), u"Dateigröße: 0 KB"_s);
    EXPECT_EQ(DownloadPruefung::Prozent(512, 1536), u"33 %"_s);
    EXPECT_EQ(DownloadPruefung::Prozent(1536, 1536), u"100 %"_s);
    // A total of zero must give 0 % and not a division by zero.
    EXPECT_EQ(DownloadPruefung::Prozent(0, 0), u"0 %"_s);
    // Time counts in full seconds: 999 ms is none yet and shows 0.0, while 2500 ms counts as 2, so
    // 3072 KB give 1536.0 and not 1228.8.
    EXPECT_EQ(DownloadPruefung::Geschwindigkeit(1536, 999), u"Geschwindigkeit: 0.0 KB/Sec"_s);
    EXPECT_EQ(DownloadPruefung::Geschwindigkeit(3 * 1024 * 1024, 2500), u"Geschwindigkeit: 1536.0 KB/Sec"_s);
    EXPECT_EQ(DownloadPruefung::Geschwindigkeit(1536, 1000), u"Geschwindigkeit: 1.5 KB/Sec"_s);
}

} // namespace
